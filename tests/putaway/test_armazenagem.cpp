// Put-away services against the scripted application server, without a display.
#include <gtest/gtest.h>

#include "core/addressing/Enderecos.h"
#include "core/addressing/PalletEnderecos.h"
#include "core/db/TDMConn.h"
#include "putaway/ArmazenagemDados.h"
#include "putaway/Armazenagem.h"
#include "core/data/GetReply.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using namespace putaway;
using namespace armazenagemtest;

namespace {

// Returns the first column of the first row as text. The marker for a missing row keeps an empty
// table distinct from a row that holds an empty text.
std::string one(TDMConn& db, const char* sql)
{
    SqlQuery q(db, sql);
    return q.next() ? q.asString(0) : std::string("<none>");
}

// Appears as the segment 12 in the request paths and as CODUSU "12" in the posted body.
constexpr int kOperador = 12;

// Each test gets its own client, set to the grouped address mode: INTEIRO 2 selects the third line
// of TEXTO, counted from 0. The replies set here are defaults, and a test replaces one by
// registering another for the same method.
struct Armazenagem : ::testing::Test {
    ConnectedClient c;

    void SetUp() override
    {
        // The session's operator differs from the one passed: what is sent must be the one passed.
        c.db().execute(
            "INSERT INTO TBPARAMETROS (CHAVE, TIPO, TEXTO, INTEIRO) VALUES ('UTILIZAENDERECAMENTO', 'C', "
            "'NÃO UTILIZA' || char(10) || 'UTILIZA' || char(10) || 'UTILIZA AGRUPADO POR CLIENTE x PRODUTO', 2)");
        c.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta()}));
        // The suggestion carries the same note, partner and pallet as the default label, so it
        // reads as that pallet's own address.
        c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR",
                       dados({sugestao(41, "E", 4, "A-01-02", "RUA 01", "EDR-A0102",
                                       {{"NUNOTA", 9001}, {"CODPARC", 40}, {"IDPALLET", "5501"}})}));
        // Drops whatever was received up to here, so that a test counts only its own requests.
        c.server.clearRequests();
    }

    // Lists the full paths of one method in the order of arrival. Comparing the result with a
    // vector of one element therefore checks the path and also that the method was called exactly
    // once.
    std::vector<std::string> targets(const char* method)
    {
        std::vector<std::string> out;
        for (const auto& r : c.server.requests(method))
            out.push_back(r.target);
        return out;
    }
};

}  // namespace

// CodigoDaLeitura returns the code and fills the label values as a side effect. One TQrCodeBipado
// is reused through the whole test, so a value left over from an earlier read would show up.
TEST(QrCodeBipado, ReadsTheLabelValuesAndRefusesWhatIsNoLabel)
{
    TQrCodeBipado qr;
    EXPECT_EQ(CodigoDaLeitura(R"({"CODBARRAS":"ETQ-77","DESCPROD":"AÇÚCAR","CODPROD":"10","QTDE":"2,5"})", qr),
              "ETQ-77");
    EXPECT_EQ(qr.DESCPROD, "A??CAR");  // two letters outside ASCII, each one "?"
    EXPECT_EQ(qr.CODPROD, 10);
    // The quantity was sent as "2,5": a comma is accepted as the decimal mark.
    EXPECT_DOUBLE_EQ(qr.QTDE, 2.5);
    // A label without CODBARRAS has an empty code and its other values reset.
    EXPECT_EQ(CodigoDaLeitura(R"({"PALLET":3})", qr), "");
    EXPECT_EQ(qr.PALLET, 3);
    EXPECT_EQ(qr.DESCPROD, "");
    // Text without a brace is a plain code: the outer spaces go, the inner one stays.
    EXPECT_EQ(CodigoDaLeitura("  ETQ 1/2  ", qr), "ETQ 1/2");

    // Three kinds of refusal: text that does not parse, JSON that parses but is no object, and a
    // member that does not convert. Only the last names the offending text and the member.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"{CODBARRAS", "QrCode Inválido"},
        {R"(ETQ{"PALLET":3})", "QrCode Inválido"},  // "{" anywhere makes it a label
        {"[{}]", "QrCode Inválido: o conteúdo não é um objeto."},
        {R"({"CODPROD":"12a"})", "'12a' não é um valor inteiro válido (CODPROD)"},
        {R"({"CODPROD":1.5})", "'1.5' não é um valor inteiro válido (CODPROD)"},
        {R"({"QTDE":"2x"})", "'2x' não é um valor decimal válido (QTDE)"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(errorOf([&] { CodigoDaLeitura(r.text, qr); }), r.error) << r.text;
}

// The forms a label's values come in, as the row reader takes them.
TEST(QrCodeBipado, TheFormsOfEachValue)
{
    // A whole number may come as a number, as padded text or with a zero fraction, so "7.0" and
    // "7,0" both give 7, whereas 1.5 is refused in the test above. An empty quantity gives 0 and a
    // null code gives an empty text. 3000000000 does not fit 32 bits, hence the 64-bit fields.
    const struct {
        const char* text;
        std::int64_t codprod;
        std::int64_t pallet;
        double qtde;
        const char* codbarras;
    } forms[] = {
        {R"({"CODPROD":10,"PALLET":"7","QTDE":2.5,"CODBARRAS":"E1"})", 10, 7, 2.5, "E1"},
        {R"({"CODPROD":" 10 ","PALLET":"7.0","QTDE":"2,5","CODBARRAS":789})", 10, 7, 2.5, "789"},
        {R"({"CODPROD":10.0,"PALLET":"7,0","QTDE":"1e3","CODBARRAS":null})", 10, 7, 1000, ""},
        {R"({"CODPROD":3000000000,"QTDE":"","CODBARRAS":"E 2"})", 3000000000, 0, 0, "E 2"},
    };
    for (const auto& f : forms) {
        // A fresh object for each row, so the 0 expected for the missing PALLET of the last row
        // cannot come from an earlier one.
        TQrCodeBipado qr;
        EXPECT_EQ(CodigoDaLeitura(f.text, qr), f.codbarras) << f.text;
        EXPECT_EQ(qr.CODPROD, f.codprod) << f.text;
        EXPECT_EQ(qr.PALLET, f.pallet) << f.text;
        EXPECT_DOUBLE_EQ(qr.QTDE, f.qtde) << f.text;
    }
    // The first value has 25 digits and overflows 64 bits, a boolean is not taken as 1, and a
    // thousands separator is refused even though a lone comma is accepted.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {R"({"CODPROD":"1234567890123456789012345"})",
         "'1234567890123456789012345' não é um valor inteiro válido (CODPROD)"},
        {R"({"PALLET":true})", "'true' não é um valor inteiro válido (PALLET)"},
        {R"({"QTDEUNDCOMPRA":"1.234,5"})", "'1.234,5' não é um valor decimal válido (QTDEUNDCOMPRA)"},
    };
    for (const auto& r : refused) {
        TQrCodeBipado qr;
        EXPECT_EQ(errorOf([&] { CodigoDaLeitura(r.text, qr); }), r.error) << r.text;
    }
}

// The scanned code is part of the path, so its slash must be escaped or it would split into two
// segments: "ETQ 1/2" travels as ETQ%201%2F2. An empty code still sends its empty segment, leaving
// two slashes in a row.
TEST_F(Armazenagem, TheLabelLookupSendsEachCodeAsOneSegment)
{
    for (const std::string code : {"ETQ123", "ETQ 1/2", ""}) {
        c.server.clearRequests();
        BuscaEtiqueta(c.db(), *c.conn, kOperador, code);
        const std::string seg = code == "ETQ 1/2" ? "ETQ%201%2F2" : code;
        EXPECT_EQ(targets("ARMAZENAGEMCODETQ"),
                  std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMCODETQ/12/" + seg + "/"});
        // The same call also asks for the suggestions, with the code that was scanned and not the
        // pallet number from the label reply.
        EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR"),
                  std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMSUGEREAGRUPADOR/12/" + seg + "/0/N/"});
    }
    // The reply's day-first 10/07/2024 is stored as 2024-07-10, and SEQPED 2 is kept as
    // SEQUENCIAORIG.
    EXPECT_EQ(
        one(c.db(), "SELECT IDPALLET || '|' || SEQUENCIAORIG || '|' || QUANTIDADE || '|' || DTFAB FROM TBVOACOLETANDO"),
        "5501|2|10.0|2024-07-10");
}

// Replacing the label rows is all or nothing. A lookup that throws while storing must leave pallet
// 5501 in the table, so that what is stored always comes from one complete reply.
TEST_F(Armazenagem, AFailedLabelWriteKeepsTheRowsOfTheLastLabel)
{
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
    // This row follows a good one in the first reply, so the failure comes only after a row that
    // could already have been written. In the second reply the row is an array instead of an
    // object.
    json semChave = etiqueta({{"IDPALLET", "6600"}});
    semChave.erase("CODEMP");
    for (const ScriptedReply& reply :
         {dados({etiqueta({{"IDPALLET", "6600"}}), semChave}), dados({json::array({1})})}) {
        c.server.onGet("ARMAZENAGEMCODETQ", reply);
        EXPECT_THROW(BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ2"), std::exception);
        // Joining all pallets exposes a partial write too: a leaked row would make this
        // "5501,6600".
        EXPECT_EQ(one(c.db(), "SELECT group_concat(IDPALLET) FROM TBVOACOLETANDO"), "5501");
    }
    // Only the status record: the label has no rows, and the panel says so.
    c.server.onGet("ARMAZENAGEMCODETQ", ScriptedReply::rows());
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ3");
    EXPECT_EQ(errorOf([&] { CompoeLote(c.db(), 3, {}); }), "Produto/Etiqueta não localizado!");
}

// The suggestions of a label: a reply of the status record alone suggests nothing and empties the table;
// only a reply that is no array, or an empty array, fails the lookup and leaves the last suggestions.
TEST_F(Armazenagem, ALabelWithoutSuggestedAddressIsComposedWithoutSuggestion)
{
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
    // The one row stored here is what the cases below measure against: 1 means it was kept, 0 that
    // the table was emptied.
    ASSERT_EQ(c.db().rowCount("TBENDXPALLET"), 1);
    // The order of the cases matters. The two failures expect the row of the first lookup to
    // survive, so the case that empties the table has to come last.
    const struct {
        const char* nome;
        ScriptedReply reply;
        const char* erro;  // empty: the lookup succeeds
        std::int64_t sugestoes;
    } casos[] = {
        {"an empty array", ScriptedReply::json(json::array()), "Nenhum dado encontrado.", 1},
        {"no array", ScriptedReply::json({{"STATUS", "OK"}}), GetReply::kUnreadableReply, 1},
        {"the status record alone", ScriptedReply::rows(), "", 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", k.reply);
        std::string erro;
        // Only AppError is caught, so an exception of another type fails the test instead of
        // passing as a message.
        try {
            BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
        } catch (const AppError& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, k.erro);
        EXPECT_EQ(c.db().rowCount("TBENDXPALLET"), k.sugestoes);
    }
    // The label itself was stored by the last case, so the pallet composes normally and only the
    // suggestion is empty.
    const TLeituraArmazenagem l = CompoeLote(c.db(), 3, {});
    EXPECT_EQ(l.IdPallet, "5501");
    EXPECT_EQ(l.Sugestao, "");
}

// A factor no double holds to its last whole digit is refused with the label, naming the reply's member.
TEST_F(Armazenagem, AnAbsurdFactorRefusesTheLabelNamingTheReplyMember)
{
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
    // The forms are a 25-digit number, a 16-digit text and an exponent. 1e15 is itself refused, so
    // the largest accepted factor lies below it.
    for (const char* fator : {"1234567890123456789012345", "\"1234567890123456\"", "1e15"}) {
        // The factor is patched into the dumped text because a JSON value built in code would turn
        // the 25 digits into a double and lose them. If the default row no longer contains this
        // exact key and value, find returns npos and replace throws.
        std::string texto = etiqueta().dump();
        const std::string chave = R"("QUANTIDADEVOA":10)";
        texto.replace(texto.find(chave), chave.size(), std::string(R"("QUANTIDADEVOA":)") + fator);
        c.server.onGet("ARMAZENAGEMCODETQ", ScriptedReply::text("[" + texto + R"(,{"STATUS":"OK"}])"));
        const std::string erro = errorOf([&] { BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ2"); });
        EXPECT_NE(erro.find("não é um valor decimal válido (QUANTIDADEVOA)"), std::string::npos)
            << fator << ": " << erro;
        EXPECT_EQ(one(c.db(), "SELECT QUANTIDADE FROM TBVOACOLETANDO"), "10.0") << "the last label's rows stay";
    }
}

TEST_F(Armazenagem, TheControlTypeOfTheLabelDecidesTheControlRow)
{
    // The stored text keeps its spaces, but the decision ignores them: " P " shows the row just as
    // a bare P would. L and N hide it.
    const struct {
        json extra;
        const char* stored;
        EstadoLinhaControle row;
    } cases[] = {
        {{{"TIPCONTEST", "L"}}, "L", EstadoLinhaControle::Oculta},
        {{{"TIPCONTEST", " P "}}, " P ", EstadoLinhaControle::Mostra},
        {{{"TIPCONTEST", "N"}}, "N", EstadoLinhaControle::Oculta},
        // A server that sends no control type: the label is still read, the row kept as it is.
        {json::object(), "", EstadoLinhaControle::Mantem},
    };
    for (const auto& k : cases) {
        c.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta(k.extra)}));
        BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
        // IFNULL makes a missing control type compare as an empty text, which is what the last
        // case expects.
        EXPECT_EQ(one(c.db(), "SELECT IFNULL(TIPCONTEST, '') FROM TBVOACOLETANDO"), k.stored) << k.extra.dump();
        const TLeituraArmazenagem l = CompoeLote(c.db(), 3, {});
        EXPECT_EQ(l.RowControle, k.row) << k.extra.dump();
        EXPECT_EQ(l.Controle, "L-2024") << k.extra.dump();  // posted whatever the row shows
    }
}

TEST_F(Armazenagem, ComposesAPalletWithItsCurrentAddressAndSuggestion)
{
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
    const TLeituraArmazenagem l = CompoeLote(c.db(), 3, {});
    EXPECT_EQ(l.Cabecalho, "5501");
    // Both addresses put the parent's description first; the current one joins the two with a
    // space, the suggestion with a bar.
    EXPECT_EQ(l.EnderecoAtual, "RECEBIMENTO DOCA 02");
    EXPECT_EQ(l.Sugestao, "RUA 01|A-01-02");
    EXPECT_EQ(l.TextoUnidade, "10 x 5");  // LASTRO then " x " CAMADAS, nothing for PECAAMAR 0
    EXPECT_EQ(l.TextoQtde, "12");
    // The panel shows the 12 volumes, but the 120 base units of QTDE are posted. The typed "99" is
    // ignored because a pallet's quantity cannot be edited.
    EXPECT_DOUBLE_EQ(QuantidadeAPostar(l, "99"), 120);  // a pallet posts its QTD
    EXPECT_EQ(l.TextoPedidoItem, "9001 / 2");
    EXPECT_EQ(l.Controle, "L-2024");
    EXPECT_FALSE(l.QtdeEditavel);
    EXPECT_TRUE(l.Enderecamento);

    // A label with a barcode and no pallet: the barcode heads the panel, no addresses, quantity typed.
    c.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"IDPALLET", "0"}, {"CODBARRA", "789100"}})}));
    // An IDPALLET of "0" counts as no pallet, which switches the whole panel to the product form
    // checked below.
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "789100");
    const TLeituraArmazenagem v = CompoeLote(c.db(), 3, {});
    EXPECT_EQ(v.Cabecalho, "789100");
    EXPECT_EQ(v.EnderecoAtual, "");
    EXPECT_EQ(v.Sugestao, "");
    EXPECT_TRUE(v.QtdeEditavel);
    // Blank text, with or without spaces, stands for 1. A typed number is posted as it is, so 40
    // passes although the label has 12 volumes.
    const struct {
        const char* typed;
        double posted;
    } quantities[] = {{"", 1}, {"  ", 1}, {"3", 3}, {"40", 40}};
    for (const auto& q : quantities)
        EXPECT_DOUBLE_EQ(QuantidadeAPostar(v, q.typed), q.posted) << q.typed;
    // Decimals are refused here, although "2,5" is a valid quantity inside a scanned label.
    for (const char* bad : {"0", "-2", "2,5", "abc"})
        EXPECT_EQ(errorOf([&] { QuantidadeAPostar(v, bad); }),
                  "Quantidade inválida: informe um número inteiro maior que zero.")
            << bad;
}

// Two steps guard an address: BuscaEndereco returns one only if the server's rows contain the code
// asked for, and ValidaEnderecoConfirmacao then compares that result with the text now in the
// field.
TEST_F(Armazenagem, TheAddressMustBeOneTheServerKnows)
{
    c.server.onGet("ENDERECOARMAZEM", dados({enderecoArmazem("EDR 01/02", "A-01-02", "RUA 01")}));
    const auto found = BuscaEndereco(c.db(), *c.conn, kOperador, "EDR 01/02");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Descricao, "RUA 01 | A-01-02");
    EXPECT_EQ(targets("ENDERECOARMAZEM"),
              std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/EDR%2001%2F02/"});
    // The spaces around the typed code are ignored in the comparison.
    EXPECT_NO_THROW(ValidaEnderecoConfirmacao(found, " EDR 01/02 "));

    // Downloaded, but not the code asked for; and a server that has none.
    EXPECT_FALSE(BuscaEndereco(c.db(), *c.conn, kOperador, "OUTRO"));
    c.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows());
    EXPECT_FALSE(BuscaEndereco(c.db(), *c.conn, kOperador, "EDR 01/02"));

    // Cleared so that the check below proves a blank code is refused before any request leaves.
    c.server.clearRequests();
    EXPECT_EQ(errorOf([&] { BuscaEndereco(c.db(), *c.conn, kOperador, "  "); }), "Informe o endereço de armazenagem.");
    EXPECT_TRUE(c.server.requests().empty());
    const std::string naoLocalizado = "Endereço não localizado! Leia ou escolha um endereço cadastrado.";
    EXPECT_EQ(errorOf([&] { ValidaEnderecoConfirmacao(std::nullopt, "EDR 01/02"); }), naoLocalizado);
    // The address found belongs to another code, so a field changed after its lookup cannot be
    // confirmed with the old result.
    EXPECT_EQ(errorOf([&] { ValidaEnderecoConfirmacao(found, "EDR 9"); }), naoLocalizado);
    // A blank field is reported as missing, not as unknown, even when an earlier lookup succeeded.
    EXPECT_EQ(errorOf([&] { ValidaEnderecoConfirmacao(found, ""); }), "Informe o endereço de armazenagem.");
}

TEST_F(Armazenagem, APutAwayWhoseProductivityRefreshFailsIsStillRecorded)
{
    BuscaEtiqueta(c.db(), *c.conn, kOperador, "ETQ1");
    const TLeituraArmazenagem l = CompoeLote(c.db(), 3, {});
    c.server.onPost("ENDERECAMENTOPALLET", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    // The refresh runs after the post was accepted. Its failure comes back as text in
    // FalhaProdutividade instead of an exception, because throwing would present a recorded
    // put-away as failed and invite a second one.
    c.server.onGet("ArmazenagemPRODUTIVIDADE", ScriptedReply::withStatus(500, "falhou"));
    const TResultadoArmazenagem r = ConfirmarLote(c.db(), *c.conn, kOperador, l, "EDR-A0102", 120, "20240715");
    EXPECT_FALSE(r.FalhaProdutividade.empty());
    const auto posts = c.server.requests("ENDERECAMENTOPALLET");
    ASSERT_EQ(posts.size(), 1u);
    // The comparison is on the exact text, so key order and types count: CODPROD and CODUSU travel
    // as text, QTDNEG as a decimal number.
    EXPECT_EQ(
        posts[0].body,
        R"([{"IDPALLET":"5501","EDRCODBARRAS":"EDR-A0102","CODPROD":"10","CONTROLE":"L-2024","QTDNEG":120.0,"CODUSU":"12"}])");
    EXPECT_EQ(targets("ArmazenagemPRODUTIVIDADE"),
              std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ArmazenagemPRODUTIVIDADE/12/20240715//"});

    // When the server refuses the put-away itself, the call throws, with the reply's STATUS as the
    // message.
    c.server.onPost("ENDERECAMENTOPALLET", ScriptedReply::json({{"STATUS", "Endereço lotado"}, {"CODSTATUS", 1}}));
    EXPECT_EQ(errorOf([&] { ConfirmarLote(c.db(), *c.conn, kOperador, l, "EDR-A0102", 120, "20240715"); }),
              "Endereço lotado");
}

TEST_F(Armazenagem, TasksAreReplacedWholeAndSummarisedByTheLargestGroup)
{
    // Pallets 1, 2 and 4 share product and address and form the largest group, giving "3 PALETES".
    // Pallet 3 stands between them, so the count cannot rely on equal rows being neighbours.
    c.server.onGet("ARMAZENAGEMTAREFADISPONIVEL",
                   dados({tarefa("1", 10, "ARROZ", 41, "A-01"), tarefa("2", 10, "ARROZ", 41, "A-01"),
                          tarefa("3", 20, "FEIJAO", 42, "A-02"), tarefa("4", 10, "ARROZ", 41, "A-01")}));
    BuscaTarefas(c.db(), *c.conn, kOperador);
    EXPECT_EQ(targets("ARMAZENAGEMTAREFADISPONIVEL"),
              std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMTAREFADISPONIVEL/12/"});
    auto resumo = ResumoTarefas(c.db());
    ASSERT_TRUE(resumo);
    EXPECT_EQ(resumo->TextoQtd(), "3 PALETES");
    EXPECT_EQ(resumo->DescrProd, "ARROZ");
    EXPECT_EQ(resumo->DescrEnd, "A-01");
    EXPECT_EQ(one(c.db(), "SELECT QTDNEG FROM TBARMAZENTAREFA LIMIT 1"), "12.5");

    // As with the labels, the incomplete row comes after a good one, and the failed download must
    // leave the four earlier tasks in place.
    json semChave = tarefa("5", 10, "ARROZ", 41, "A-01");
    semChave.erase("DESCREND");
    c.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", dados({tarefa("5", 10, "ARROZ", 41, "A-01"), semChave}));
    EXPECT_THROW(BuscaTarefas(c.db(), *c.conn, kOperador), std::exception);
    EXPECT_EQ(one(c.db(), "SELECT COUNT(1) FROM TBARMAZENTAREFA"), "4");

    // A reply without tasks is a success: it empties the table, and there is then no summary to
    // show.
    c.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", ScriptedReply::rows());
    BuscaTarefas(c.db(), *c.conn, kOperador);
    EXPECT_FALSE(ResumoTarefas(c.db()));
}

TEST_F(Armazenagem, ProductivityCardsShowTheAddressEnteredAndLeft)
{
    c.server.onGet(
        "ArmazenagemPRODUTIVIDADE",
        dados({movimento("5501", 1, "2024-07-15 10:00:00", "A-01-02", "RUA 01"),
               movimento("5501", -1, "2024-07-15 10:00:00", "DOCA 02", "RECEBIMENTO"),
               movimento("0", 1, "2024-07-15 11:00:00", "B-01", "RUA 02", {{"NUNOTA", ""}, {"CONTROLE", ""}})}));
    BaixaProdutividade(c.db(), *c.conn, kOperador, "20240715", "");
    const auto rows = ConsultaProdutividade(c.db());
    // Three movements make two cards: the entry and the exit of pallet 5501 at 10:00 are joined
    // into one. The newest comes first, so rows[0] is the 11:00 movement.
    ASSERT_EQ(rows.size(), 2u);
    const TCartaoProdutividade novo = CartaoProdutividade(rows[0], {});
    // Pallet "0" is shown as none, and without a note the order text stays empty although SEQPED
    // is still 2.
    EXPECT_EQ(novo.Pallet, "");
    EXPECT_EQ(novo.PedidoItem, "");
    EXPECT_EQ(novo.Produto, "ARROZ TIPO 1 5KG");
    EXPECT_TRUE(novo.Entrou);
    EXPECT_FALSE(novo.Saiu);
    const TCartaoProdutividade c1 = CartaoProdutividade(rows[1], {});
    EXPECT_EQ(c1.Pallet, "PALETE 5501");
    EXPECT_EQ(c1.Produto, "ARROZ TIPO 1 5KG L-2024");
    EXPECT_EQ(c1.PedidoItem, "9001/2");
    EXPECT_EQ(c1.EnderecoEntrada, "RUA 01\nA-01-02");
    EXPECT_EQ(c1.EnderecoSaida, "RECEBIMENTO\nDOCA 02");
    // The text "1234.5" of the reply is formatted with a dot for thousands and a comma for
    // decimals, with the unit on its own line.
    EXPECT_EQ(c1.Quantidade, "1.234,5\nFD");
}

// The rows form a tree through CODENDPAI: street 11 lies in warehouse 1, level 12 and address 13
// lie in the street, and address 121 lies in the level. Address 121 is sent twice, and address 14
// hangs from a parent 99 that has no row.
TEST_F(Armazenagem, TheBrowserListsWarehousesStreetsAndTheirAddresses)
{
    c.server.onGet(
        "ARMAZENAGEMSUGEREAGRUPADOR",
        dados({sugestao(1, "A", 0, "ARMAZÉM 1", "", "ARM1"),
               sugestao(2, "A", 0, "ARMAZÉM 2", "", "ARM2", {{"CODEMP", 5}}),
               sugestao(3, "A", 0, "ARMAZÉM 0", "", "ARM0", {{"CODEMP", 0}}),
               sugestao(11, "R", 1, "RUA 01", "ARMAZÉM 1", "R01"), sugestao(12, "P", 11, "NÍVEL 1", "RUA 01", "P1"),
               sugestao(121, "E", 12, "A-01-01", "NÍVEL 1", "EDR-1", {{"NUNOTA", 9001}}),
               sugestao(121, "E", 12, "A-01-01", "NÍVEL 1", "EDR-1", {{"NUNOTA", 9001}}),
               sugestao(13, "E", 11, "A-01-09", "RUA 01", "EDR-9", {{"CODPARC", 40}}),
               sugestao(14, "E", 99, "Z-99", "RUA 99", "EDR-Z")}));
    const auto names = [](const std::vector<Linha>& rows, const char* key = "DESCRENDRESUMIDA") {
        std::string out;
        for (const auto& r : rows)
            out += (out.empty() ? "" : ",") + TextoDaLinha(r, key);
        return out;
    };
    BaixaSugestaoEnderecos(c.db(), *c.conn, kOperador, "", 0, "S");
    // Company 3 sees its own warehouse and the one with CODEMP 0, but not the one of company 5.
    // The result is ordered by description, since ARMAZÉM 0 was sent last of the three.
    EXPECT_EQ(names(ArmazensSugeridos(c.db(), 3)), "ARMAZÉM 0,ARMAZÉM 1");
    EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR").back(),
              "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMSUGEREAGRUPADOR/12//0/S/");
    // Company 0 lifts the filter, so all three warehouses are listed.
    EXPECT_EQ(names(ArmazensSugeridos(c.db(), 0)), "ARMAZÉM 0,ARMAZÉM 1,ARMAZÉM 2");
    EXPECT_EQ(names(RuasSugeridas(c.db(), "1")), "RUA 01");
    // Children and grandchildren of the street, with the counts of the note and the partner.
    const auto rua = EnderecosSugeridos(c.db(), {3, 9001, 40, "11", "", ""});
    EXPECT_EQ(names(rua, "EDRCODBARRAS"), "EDR-1,EDR-9,P1");
    // The two rows of address 121 become one line, and both carry note 9001, hence the count of 2.
    EXPECT_EQ(LinhaEndereco(rua[0]).QtdPedido, 2);
    EXPECT_EQ(LinhaEndereco(rua[0]).Texto, "NÍVEL 1 | A-01-01");
    EXPECT_EQ(LinhaEndereco(rua[1]).QtdParceiro, 1);
    // The level is a heading and not a place to store: it shows its own name without its parent's.
    EXPECT_TRUE(LinhaEndereco(rua[2]).Grupo);
    EXPECT_EQ(LinhaEndereco(rua[2]).Texto, "NÍVEL 1");
    // With an empty street the list is no longer limited to one street and grows from three lines
    // to six.
    EXPECT_EQ(EnderecosSugeridos(c.db(), {3, 0, 0, "", "", ""}).size(), 6u);
}
