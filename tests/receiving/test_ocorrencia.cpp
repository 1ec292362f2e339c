/*
 * Checks how an occurrence, a recorded shortage or surplus of a received product, is built,
 * validated, saved, listed and deleted. The model is filled step by step: product, then unit, then
 * typed quantity, then reason and action, and for some actions a partner; saving writes one row to
 * TBENTRADASOCO. The divergence is worked out from the ordered and counted quantities together
 * with the occurrences already saved, so the tests recalculate it after each save. Product and
 * unit are read from the scratch table TBVOACOLETANDO, which the last test fills through the
 * server lookup.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ConferenciaFixture.h"
#include "core/server/TConnWS.h"
#include "receiving/Ocorrencia.h"
#include "core/data/RegraUnidade.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

namespace {

// These are the same four values the tests pass to the TOcorrencia constructor, so the order and
// count rows stored under this key belong to that occurrence.
const ChaveDocumento kNota{3, 500, 9001, 2};

// The reasons, actions and the product rows of TBVOACOLETANDO an occurrence reads.
void cadastros(TDMConn& db)
{
    // Each row is there for a rule: reason 6 has another TIPMOV, action 2 requires a partner and
    // action 3 does not. Of the units, CX multiplies by 12, MC divides by 4, and ZR divides by 0.
    db.execute(
        "INSERT INTO TBMOTIVOOCORRENCIA (CODOCO, DESCOCO, ATIVO, TIPMOV, USADOQUANDO) VALUES "
        "(4, 'FALTA NA ENTREGA', 'S', 'C', 'F'), (5, 'SOBRA NA ENTREGA', 'S', 'C', 'S'), "
        "(6, 'AVARIA NA VENDA', 'S', 'V', 'F');"
        "INSERT INTO TBACAOOCORRENCIA (CODACAO, DESCACAO, ATIVO, TIPMOV, EXIGEPARC, USADOQUANDO, CODTIPOPER) "
        "VALUES (2, 'DEVOLVER AO FORNECEDOR', 'S', 'C', 'S', 'F', 1200), (3, 'ACEITAR', 'S', 'C', 'N', 'F', NULL);"
        "INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, CODVOLPADRAO, DESCRVOLPADRAO, TIPCONTEST, CODVOL, "
        "DESCRVOLVOA, DIVIDEMULTIPLICA, QUANTIDADE, IDPALLET) VALUES "
        "('10', 'ARROZ TIPO 1 5KG', 'UN', 'UNIDADE', 'N', 'CX', 'CAIXA', 'M', 12, 'PLT-7'), "
        "('10', 'ARROZ TIPO 1 5KG', 'UN', 'UNIDADE', 'N', 'MC', 'MEIA CAIXA', 'D', 4, 'PLT-7'), "
        "('10', 'ARROZ TIPO 1 5KG', 'UN', 'UNIDADE', 'N', 'ZR', 'SEM FATOR', 'D', 0, 'PLT-7')");
}

}  // namespace

TEST(Ocorrencia, TheKeyIsTheTimeApTheOperatorAndARandomNumber)
{
    struct Caso {
        DateTime agora;
        int operador, aleatorio;
        const char* chave;
    };
    // The key is the two-digit year, month, day, hour, minute and second, then "ap", the operator
    // and the random number. The time parts are padded with zeros but the last two are not, so
    // operator 7 with random number 1 ends in "ap71".
    for (const Caso& c : {Caso{{2025, 3, 1, 10, 5, 9}, 12, 99999, "250301100509ap1299999"},
                          Caso{{2009, 12, 31, 23, 59, 58}, 7, 1, "091231235958ap71"}})
        EXPECT_EQ(FormataNuoco(c.agora, c.operador, c.aleatorio), c.chave);
    // The generated random number has one to five digits and does not start with 0.
    EXPECT_TRUE(std::regex_match(GeraNuoco(12), std::regex(R"(\d{12}ap12[1-9]\d{0,4})")));
    EXPECT_TRUE(std::regex_match(TOcorrencia(3, 500, 9001, 2, "", 12).FNuoco, std::regex(R"(\d{12}ap12\d+)")));
    // An empty key asks for a new one, while a given key is kept, as when an existing occurrence
    // is opened.
    EXPECT_EQ(TOcorrencia(3, 500, 9001, 2, "X1", 12).FNuoco, "X1");
}

TEST(Ocorrencia, TheQuantityInTheChosenUnitAndTheStandardUnit)
{
    TestDatabase database;
    cadastros(*database.db);
    struct Caso {
        const char* unidade;
        const char* digitado;
        double tela, padrao;
    };
    // The typed amount is multiplied or divided by the factor: 3 CX is 3 * 12 = 36, 2 MC is 2 / 4
    // = 0.5, and "1,5" MC is 0.375. An empty entry counts as 1.
    for (const Caso& c :
         {Caso{"CX", "3", 3, 36}, Caso{"MC", "2", 2, 0.5}, Caso{"CX", "", 1, 12}, Caso{"MC", "1,5", 1.5, 0.375}}) {
        SCOPED_TRACE(c.unidade + std::string(" ") + c.digitado);
        TOcorrencia o(3, 500, 9001, 2, "", 12);
        o.CarregaProduto(*database.db, "10");
        o.CarregaUnidade(*database.db, c.unidade);
        o.InformaQuantidade(c.digitado);
        EXPECT_DOUBLE_EQ(o.FQtdContadaTela, c.tela);
        EXPECT_DOUBLE_EQ(o.FQtdContada, c.padrao);
    }
    // A divide unit of factor 0 is refused, when typing and when saving.
    TOcorrencia o(3, 500, 9001, 2, "", 12);
    o.CarregaProduto(*database.db, "10");
    o.CarregaUnidade(*database.db, "ZR");
    const std::string recusa =
        "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.";
    EXPECT_EQ(errorOf([&] { o.InformaQuantidade("2"); }), recusa);
    // Reason and action are checked before the factor, so both are set here, with an action that
    // needs no partner.
    o.CarregaMotivoModel(*database.db, "4");
    o.CarregaAcaoModel(*database.db, "3");
    EXPECT_EQ(errorOf([&] { o.VerificaCamposOcorrencia(); }), recusa);
}

TEST(Ocorrencia, RequiredChoicesAndTheReasonAndActionRows)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    cadastros(db);
    TOcorrencia o(3, 500, 9001, 2, "", 12);
    // The checks run in the order reason, action, partner, and the first missing one gives the
    // message. The test fills them one at a time to see each text.
    EXPECT_EQ(errorOf([&] { o.VerificaCamposOcorrencia(); }), "Motivo da Ocorrência não informado!");
    // Reason 6 is in the table and active, but its TIPMOV is 'V', so it is treated as not found.
    // Action 9 does not exist at all.
    EXPECT_EQ(errorOf([&] { o.CarregaMotivoModel(db, "6"); }), "Motivo de Ocorrência não localizado!");
    EXPECT_EQ(errorOf([&] { o.CarregaAcaoModel(db, "9"); }), "Acão de Ocorrência não localizado!");
    o.CarregaMotivoModel(db, "4");
    EXPECT_EQ(o.FMotivoOco->TAGSTRING,
              R"({"CODOCO":4,"DESCOCO":"FALTA NA ENTREGA","ATIVO":"S","TIPMOV":"C","USADOQUANDO":"F"})");
    EXPECT_EQ(errorOf([&] { o.VerificaCamposOcorrencia(); }), "Ação da Ocorrência não informado!");
    o.CarregaAcaoModel(db, "2");
    EXPECT_EQ(o.FAcaoOco->FCODTIPOPER, 1200);
    EXPECT_TRUE(o.MostraParceiro());
    EXPECT_EQ(errorOf([&] { o.VerificaCamposOcorrencia(); }), "Parceiro não informado!");
    o.CarregaAcaoModel(db, "3");
    EXPECT_FALSE(o.MostraParceiro());
    EXPECT_NO_THROW(o.VerificaCamposOcorrencia());
    // An empty code still selects an action: "ACEITAR" sorts before "DEVOLVER AO FORNECEDOR",
    // although its code is the higher one.
    o.CarregaAcaoModel(db, "");  // the first by description
    EXPECT_EQ(o.FAcaoOco->FDESCACAO, "ACEITAR");

    // A new occurrence of the same visit starts without the choices of the last one.
    const std::string chave = o.FNuoco;
    o.NovaOcorrencia();
    EXPECT_NE(o.FNuoco, chave);
    EXPECT_FALSE(o.FMotivoOco || o.FAcaoOco || o.FParc);
    EXPECT_EQ(errorOf([&] { o.VerificaCamposOcorrencia(); }), "Motivo da Ocorrência não informado!");
}

TEST(Ocorrencia, AShortageOccurrenceBringsTheDivergenceToZeroAndTotalsCountWithoutSign)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    cadastros(db);
    // 12 are ordered and 10 counted, which leaves a shortage of 2, reported as the amount 2 with
    // the letter F.
    pedido(db, kNota, 10, 12);
    conferido(db, kNota, 1, 10, 10);

    TOcorrencia o(3, 500, 9001, 2, "", 12);
    o.FProduto.FCodprod = "10";
    // The argument is a field of the very object being loaded, so the code must survive the load
    // overwriting FProduto.
    o.CarregaProduto(db, o.FProduto.FCodprod);  // reloading the model's own product
    EXPECT_EQ(o.FProduto.FDescrprod, "ARROZ TIPO 1 5KG");
    o.CarregaUnidade(db, "");
    EXPECT_EQ(o.FUnidade.Codvol, "CX");
    o.CalculaDivergenciaModel(db);
    EXPECT_DOUBLE_EQ(o.FQTDEDivergencia, 2);
    EXPECT_EQ(o.LetraSinal(), "F");

    // Starting a new occurrence keeps the product, which is why just the unit, quantity, reason
    // and action are set again before saving.
    o.NovaOcorrencia();
    o.CarregaUnidade(db, "MC");
    o.InformaQuantidade("8");  // 8 / 4 = 2
    o.CarregaMotivoModel(db, "4");
    o.CarregaAcaoModel(db, "3");
    o.GravarOcorrencia(db);
    // Both quantities are stored: 8.0 as typed in MC and 2.0 in the standard unit. Without a
    // partner the row holds 0 and an empty name, not NULL, which would make the joined text NULL.
    EXPECT_EQ(firstColumn(db, "SELECT NUOCO || '|' || CODEMP || '|' || ORDEMCARGA || '|' || NUNOTA || '|' || IDPALLET "
                              "|| '|' || CODPROD || '|' || QTDOCOTELA || '|' || QTDOCO || '|' || CODVOL || '|' || "
                              "QTDMULTIPLICAVOA || '|' || CODVOLPADRAO || '|' || CODOCO || '|' || CODACAO || '|' || "
                              "CODPARC || '|' || NOMEPARC || '|' || USADOQUANDO FROM TBENTRADASOCO"),
              std::vector<std::string>{o.FNuoco + "|3|500|9001|PLT-7|10|8.0|2.0|MC|4.0|UN|4|3|0||F"});
    // The recorded shortage of 2 offsets the missing 2, so the divergence is 0 and there is no
    // letter to show.
    o.CalculaDivergenciaModel(db);
    EXPECT_DOUBLE_EQ(o.FQTDEDivergencia, 0);
    EXPECT_EQ(o.LetraSinal(), "");

    // A surplus of 2 besides: the occurrence total is 4.
    o.NovaOcorrencia();
    o.CarregaUnidade(db, "MC");
    o.InformaQuantidade("8");
    o.CarregaMotivoModel(db, "5");
    o.CarregaAcaoModel(db, "2");
    // Action 2 requires a partner, so saving would be refused without this assignment.
    o.FParc = TOcorrencia::TParceiro{40, "DISTRIBUIDORA VALE"};
    o.GravarOcorrencia(db);
    o.CalculaOcorrenciaModel(db);
    EXPECT_DOUBLE_EQ(o.FQTDEOcorrencia, 4);
    // The surplus of 2 works against the shortage of 2 in the divergence, so the original 2 is
    // open again, while the total above adds both amounts.
    o.CalculaDivergenciaModel(db);
    EXPECT_DOUBLE_EQ(o.FQTDEDivergencia, 2);

    // The rows come in the order they were saved. The first has no partner and gets the
    // placeholder text, and an empty product code lists the occurrences of all products.
    const auto linhas = o.ListaOcorrencias(db, "10", "");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(TextoParceiroOcorrencia(linhas[0]), "<Nenhum parceiro vinculado>");
    EXPECT_EQ(TextoParceiroOcorrencia(linhas[1]), "40   DISTRIBUIDORA VALE");
    EXPECT_TRUE(o.ListaOcorrencias(db, "11", "").empty());
    EXPECT_EQ(o.ListaOcorrencias(db, "", "").size(), 2u);

    ExcluirOcorrencia(db, 3, 500, 9001, TextoDaLinha(linhas[1], "NUOCO"));
    // Deleting the same key again finds no row and is reported as an error instead of passing
    // silently. The other occurrence stays.
    EXPECT_EQ(errorOf([&] { ExcluirOcorrencia(db, 3, 500, 9001, TextoDaLinha(linhas[1], "NUOCO")); }),
              "Ocorrência não encontrada");
    EXPECT_EQ(o.ListaOcorrencias(db, "", "").size(), 1u);
}

TEST(Ocorrencia, TheProductLookupAsksWithAnEmptyCodeAndReplacesTheScratchRows)
{
    ConnectedClient c;
    cadastros(c.db());
    // The reply leaves out many columns that a scan reply carries, and the row must still be
    // stored.
    c.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({{{"CODPROD", "10"},
                                                                          {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                                                                          {"CODVOL", "FD"},
                                                                          {"DIVIDEMULTIPLICA", "M"},
                                                                          {"QUANTIDADE", 6},
                                                                          {"CODPRODMATRIZ", 0}}})));
    c.server.clearRequests();
    BaixaProdutoOcorrencia(*c.conn, c.db(), 7, kNota, "10");
    // The lookup is the single request, so unlike EnviarCodBarras this path does not test the
    // connection first.
    ASSERT_EQ(c.server.requests().size(), 1u);
    EXPECT_EQ(c.server.requests()[0].target, "/Kelm/rest/TSMCOLETORKELM/ENTRADASCODBARRAS/7/3/500/9001/2//10/");
    // The three unit rows inserted by cadastros are gone, and the one row of the reply is left.
    EXPECT_EQ(firstColumn(c.db(), "SELECT CODVOL || ' ' || QUANTIDADE FROM TBVOACOLETANDO"),
              std::vector<std::string>{"FD 6.0"});
}
