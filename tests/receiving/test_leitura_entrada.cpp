// The scan path: the lookup's path, the scratch rows it stores, the failures that keep the last rows, and
// the product search by name; against the scripted application server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReceivingFixture.h"
#include "core/server/TConnWS.h"
#include "receiving/LeituraEntrada.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

namespace {

// The fields are CODEMP, ORDEMCARGA, NUNOTA and SEQUENCIACOL in that order, and the lookup path
// carries them in the same order, as 1/55/900/2.
const ChaveDocumento kNota{1, 55, 900, 2};

// Builds a full lookup row, so a test names just the columns it is about. Most numbers are sent as
// text here, which makes the storing code convert them.
json volume(int codprod, const json& extra = json::object())
{
    json row = {{"CODPROD", codprod},
                {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                {"CODVOLPADRAO", "UN"},
                {"ATIVOPRO", "S"},
                {"USALOCAL", "N"},
                {"TIPCONTEST", "N"},
                {"USALOTEDTVAL", "N"},
                {"CODPRODMATRIZ", "0"},
                {"CONTROLE", ""},
                {"CODVOL", "CX"},
                {"DIVIDEMULTIPLICA", "M"},
                {"QUANTIDADE", "12"},
                {"CODBARRA", "7891234567890"},
                {"ATIVOVOA", "S"},
                {"FORADELINHA", "N"},
                {"DESCRVOLPADRAO", "UNIDADE"},
                {"DESCRVOLVOA", "CAIXA"},
                {"LASTRO", "10"},
                {"CAMADAS", "5"},
                {"IDPALLET", "0"},
                {"QTD", "0"},
                {"QTDVOA", "0"},
                {"DTVAL", "31/03/2024"},
                {"SHELFLIFE", "180"},
                {"FLGSOLICITADO", "S"}};
    // A key already in the row is overwritten, which lets a case send a number where the default
    // is text.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

std::vector<std::string> volumes(TDMConn& db)
{
    // In SQLite a NULL in one joined column makes the whole string NULL, so a matching text also
    // shows that each of these columns was filled. Ordering by rowid follows the order of
    // insertion.
    return firstColumn(db, "SELECT CODPROD || '|' || CODVOL || '|' || QUANTIDADE || '|' || CODEMP || '|' || ESTOQUE "
                           "|| '|' || SOLICITADO || '|' || DTVAL || '|' || LASTRO FROM TBVOACOLETANDO ORDER BY rowid");
}

}  // namespace

TEST(LeituraEntrada, EachCodeIsOneSegmentOfThePathAfterItsSlashesBecomeUnderscores)
{
    struct Caso {
        std::string codigo;
        int codprod;
        std::string caminho;
    };
    // The code is trimmed, its slashes are replaced, and then it is percent-encoded. " a/b c%/ "
    // becomes "a/b c%/", then "a_b c%_", then "a_b%20c%25_". The dots of ".." are encoded as well,
    // because a bare ".." segment means the parent directory in a URL. An empty code leaves an
    // empty segment, and the product number after it identifies the product.
    const std::vector<Caso> casos = {
        {"ABC/12/3", 0, "7/1/55/900/2/ABC_12_3/0/"},   {"  7891234567890  ", 0, "7/1/55/900/2/7891234567890/0/"},
        {"50% OFF", 0, "7/1/55/900/2/50%25%20OFF/0/"}, {" a/b c%/ ", 0, "7/1/55/900/2/a_b%20c%25_/0/"},
        {"..", 0, "7/1/55/900/2/%2E%2E/0/"},           {"", 123, "7/1/55/900/2//123/"},  // a product picked by name
    };
    ConnectedClient c;
    c.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume(10)})));
    for (const Caso& caso : casos) {
        // One client serves all the cases, so the log is emptied to make index 0 the request of
        // the current case.
        c.server.clearRequests();
        EnviarCodBarras(*c.conn, c.db(), 7, kNota, caso.codigo, caso.codprod);
        ASSERT_EQ(c.server.requests("ENTRADASCODBARRAS").size(), 1u) << caso.codigo;
        EXPECT_EQ(c.server.requests("ENTRADASCODBARRAS")[0].target,
                  "/Kelm/rest/TSMCOLETORKELM/ENTRADASCODBARRAS/" + caso.caminho)
            << caso.codigo;
    }
}

TEST(LeituraEntrada, TheReplyRowsReplaceTheScratchRowsInReplyOrder)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBVOACOLETANDO (CODPROD) VALUES ('99')");
    // The products come as 30, 10, 20, so rows stored in sorted order would fail. The quantities
    // cover a decimal comma, a JSON number and plain text.
    c.server.onGet("ENTRADASCODBARRAS",
                   ScriptedReply::rows(json::array(
                       {volume(30, {{"QUANTIDADE", "1,5"}, {"FLGSOLICITADO", "N"}}), volume(10, {{"QUANTIDADE", 12}}),
                        volume(20, {{"CODVOL", "UN"}, {"QUANTIDADE", "1"}, {"DTVAL", ""}, {"LASTRO", ""}})})));
    EnviarCodBarras(*c.conn, c.db(), 7, kNota, "789", 0);
    // CODEMP and ESTOQUE are not in the reply and are stored as 0. "1,5" becomes 1.5, 31/03/2024
    // becomes 2024-03-31, and an empty LASTRO becomes 0. Row 99 is gone.
    EXPECT_EQ(volumes(c.db()), (std::vector<std::string>{"30|CX|1.5|0|0.0|N|2024-03-31|10",
                                                         "10|CX|12.0|0|0.0|S|2024-03-31|10", "20|UN|1.0|0|0.0|S||0"}))
        << "an absent validity stays empty, never 1899-12-30";
}

TEST(LeituraEntrada, AFailedLookupKeepsTheLastRowsAndSaysWhy)
{
    struct Caso {
        const char* nome;
        ScriptedReply resposta;
        std::string texto;
    };
    // Two of the conversion cases put the bad value in the second row, after a good product 10. A
    // store that wrote row by row without undoing it would leave that 10 behind. The error text
    // quotes the value and names its column.
    const std::vector<Caso> casos = {
        {"status only, OK", ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "0"}}})),
         "Nenhum dado encontrado."},
        {"refused", ScriptedReply::json(json::array({{{"STATUS", "Produto não pertence à nota"}, {"CODSTATUS", "3"}}})),
         "Produto não pertence à nota"},
        {"quantity no number", ScriptedReply::rows(json::array({volume(10), volume(11, {{"QUANTIDADE", "doze"}})})),
         "'doze' não é um valor decimal válido (QUANTIDADE)"},
        {"layer no number", ScriptedReply::rows(json::array({volume(10), volume(11, {{"LASTRO", "x"}})})),
         "'x' não é um valor inteiro válido (LASTRO)"},
        {"matrix no number", ScriptedReply::rows(json::array({volume(10, {{"CODPRODMATRIZ", "A1"}})})),
         "'A1' não é um valor inteiro válido (CODPRODMATRIZ)"},
        {"server error", ScriptedReply::withStatus(500, "falhou"), "O servidor respondeu com o erro 500."},
    };
    for (const Caso& caso : casos) {
        ConnectedClient c;
        c.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume(77)})));
        // A first lookup that succeeds leaves product 77 as the last good row, and the reply
        // scripted after it replaces the first one for the same method.
        EnviarCodBarras(*c.conn, c.db(), 7, kNota, "789", 0);
        c.server.onGet("ENTRADASCODBARRAS", caso.resposta);
        EXPECT_EQ(errorOf([&] { EnviarCodBarras(*c.conn, c.db(), 7, kNota, "789", 0); }), caso.texto) << caso.nome;
        EXPECT_EQ(firstColumn(c.db(), "SELECT CODPROD FROM TBVOACOLETANDO"), std::vector<std::string>{"77"})
            << caso.nome;
    }
}

TEST(LeituraEntrada, NoServerFailsBeforeAnyLookup)
{
    ConnectedClient c;
    // EnviarCodBarras tries the connection before it asks for the code, so a failing test call is
    // enough to stop it with the connection message.
    c.server.onGet(TConnWS::kConnectionTest, ScriptedReply::withStatus(500));
    EXPECT_EQ(errorOf([&] { EnviarCodBarras(*c.conn, c.db(), 7, kNota, "789", 0); }),
              "Não foi possível realizar conexão");
    EXPECT_TRUE(c.server.requests("ENTRADASCODBARRAS").empty());
}

TEST(BuscaProdutos, ANameNeedsFiveCharactersAndGoesAsOneSegment)
{
    EXPECT_FALSE(NomeProdutoSuficiente("  ARRO  "));
    // Length is counted in characters after trimming. "AÇÚC" has four characters but six bytes in
    // UTF-8, so a byte count would wrongly accept it.
    EXPECT_FALSE(NomeProdutoSuficiente("AÇÚC"));
    EXPECT_TRUE(NomeProdutoSuficiente("AÇÚCA"));
    EXPECT_TRUE(NomeProdutoSuficiente(" ARROZ "));

    ConnectedClient c;
    // The product code comes once as text and once as a number, and both must be read. The closing
    // record with CODSTATUS 100 marks success and is not listed as a product, hence two results
    // from three records.
    c.server.onGet("ENTRADASPESQUISAPROD",
                   ScriptedReply::json(json::array({{{"CODPROD", "123"}, {"DESCRPROD", "ARROZ/INTEGRAL 1KG"}},
                                                    {{"CODPROD", 124}, {"DESCRPROD", "ARROZ PARBO"}},
                                                    {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    // Here the slash is kept and sent as %2F, unlike in a scanned code, where it turns into an
    // underscore.
    const Linha reply = PesquisaProdutos(*c.conn, c.db(), " ARROZ 1/2 ");
    EXPECT_EQ(c.server.requests("ENTRADASPESQUISAPROD").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/ENTRADASPESQUISAPROD/ARROZ%201%2F2");
    const auto produtos = ListaBuscaProdutos(reply);
    ASSERT_EQ(produtos.size(), 2u);
    EXPECT_EQ(CodprodDaBusca(produtos[0]), 123);
    EXPECT_EQ(CodprodDaBusca(produtos[1]), 124);
}

TEST(BuscaProdutos, AStatusOtherThan100ListsNothingAndGivesItsText)
{
    EXPECT_EQ(errorOf([] {
                  ListaBuscaProdutos(json::array({{{"STATUS", "Nenhum produto com esse nome"}, {"CODSTATUS", "0"}}}));
              }),
              "Nenhum produto com esse nome");
    // An empty reply has no status record to take a text from, so a fixed message is used.
    EXPECT_EQ(errorOf([] { ListaBuscaProdutos(json::array()); }), "Nenhum dado encontrado");
}
