// The loading services against a temporary database and the scripted application server.
#include <gtest/gtest.h>

#include "DispatchFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/Embarque.h"
#include "support/ErrorText.h"

using namespace dispatch;
using namespace dispatchtest;
using testsupport::ConnectedClient;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

// A zero in ORDEMCARGA or NUNOTA stands for no number: (1, 88, 0) is a load, (1, 0, 88) a loose
// order, and a row with both is an order inside a load.
json embarque(int codemp, int ordemcarga, int nunota)
{
    return {{"CODEMP", codemp}, {"EMP_RAZAOABREV", "MATRIZ"}, {"ORDEMCARGA", ordemcarga}, {"NUNOTA", nunota}};
}

json itemEmbarcado(const std::string& etiqueta, const std::string& codprod, const std::string& volume)
{
    // The load is fixed at 88 of company 1 with NUNOTA 0, so a test must use TEmbarque(1, 88, 0)
    // to find these rows again. The values are all text, as CorpoFinalizaEmbarque has to turn some
    // of them into numbers.
    return {{"CODEMP", "1"},        {"NUNOTA", "0"},       {"ORDEMCARGA", "88"}, {"CODPROD", codprod},
            {"DESCRPROD", "ARROZ"}, {"CONTROLE", ""},      {"CODVOL", "CX"},     {"IDPALLET", "0"},
            {"QTDNEG", "24"},       {"QTDNEGTELA", "2.5"}, {"NUVOLUME", volume}, {"ETQVOLUME", etiqueta}};
}

}  // namespace

TEST(Embarque, TheShipmentListFindsALoadAndAnOrderOfTheSameNumberAndChoosesWhatOpens)
{
    ConnectedClient c;
    c.server.onGet("EMBARQUECAB", ScriptedReply::rows({embarque(1, 88, 0), embarque(1, 0, 88), embarque(1, 0, 345),
                                                       embarque(2, 90, 500)}));
    GetEmbarqueCab(*c.conn, c.db(), kOperador);
    EXPECT_EQ(c.server.requests("EMBARQUECAB").at(0).target, "/Kelm/rest/TSMCOLETORKELM/EMBARQUECAB/12");
    std::vector<std::string> titulos;
    // The number is matched against both the load and the order column, so 88 brings two rows and
    // the title has to tell them apart.
    for (const Linha& l : ConsultaEmbarques(c.db(), 88))
        titulos.push_back(TituloEmbarque(l));
    EXPECT_EQ(titulos, (std::vector<std::string>{"CARGA 88", "PEDIDO 88"}));
    // Zero means no filter here, so all four rows return.
    EXPECT_EQ(ConsultaEmbarques(c.db(), 0).size(), 4u);
    // What opens depends on the stored header rows, not just on the key: load 88 has a row with
    // NUNOTA 0 and opens its products, while the single row of load 90 carries order 500.
    EXPECT_TRUE(AbreProdutos(c.db(), TEmbarque(1, 88, 0)));
    EXPECT_FALSE(AbreProdutos(c.db(), TEmbarque(2, 90, 0)));  // its header rows carry an order
    EXPECT_TRUE(AbreProdutos(c.db(), TEmbarque(1, 0, 345)));
    EXPECT_EQ(TituloProdutos(TEmbarque(1, 88, 0)), "   EMPRESA 1   CARGA 88");
}

TEST(Embarque, AScannedLabelIsAskedOnceAndItsRowsKept)
{
    ConnectedClient c;
    const TEmbarque carga(1, 88, 0);
    // One label may cover several products, so two rows with the same ETQVOLUME in a single reply
    // are both kept.
    c.server.onGet("EMBARQUECODBARRAS",
                   ScriptedReply::rows({itemEmbarcado("1 0/88", "10", "2"), itemEmbarcado("1 0/88", "11", "2")}));
    EnviarCodBarrasEmbarque(*c.conn, c.db(), kOperador, carga, "1 0/88");
    ASSERT_EQ(c.server.requests("EMBARQUECODBARRAS").size(), 1u);
    // The path runs operator, company, load, order, label. The label must be percent-encoded,
    // since the slash in "1 0/88" would otherwise split it into two segments.
    EXPECT_EQ(c.server.requests("EMBARQUECODBARRAS")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/EMBARQUECODBARRAS/12/1/88/0/1%200%2F88/");
    const auto itens = ConsultaItensEmbarcados(c.db(), carga);
    ASSERT_EQ(itens.size(), 2u);
    // The text shown takes QTDNEGTELA, 2.5 with a decimal comma, and the unit CODVOL; the 24 in
    // QTDNEG is not displayed.
    EXPECT_EQ(QuantidadeEmbarcada(itens[0]), "2,5 CX");

    // The same label again: refused before any request, nothing added.
    EXPECT_EQ(testsupport::errorOf([&] { EnviarCodBarrasEmbarque(*c.conn, c.db(), kOperador, carga, "1 0/88"); }),
              "Etiqueta já bipada!");
    EXPECT_EQ(c.server.requests("EMBARQUECODBARRAS").size(), 1u);
    EXPECT_EQ(c.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);

    // A reply that fails leaves the rows as they were.
    c.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows({itemEmbarcado("77", "10", "1"), "sem objeto"}));
    // The good row comes before the string that is no object, so the failure can surface midway
    // through the reply. The count must stay at 2: the rows of a reply are stored together or not
    // at all.
    EXPECT_ANY_THROW(EnviarCodBarrasEmbarque(*c.conn, c.db(), kOperador, carga, "77"));
    EXPECT_EQ(c.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);
}

TEST(Embarque, TheFinishSendsEveryScannedRowWithTheOperatorAndTheStatusElement)
{
    ConnectedClient c;
    const TEmbarque carga(1, 88, 0);
    // With no scanned row the body is refused while it is being built, so there is nothing to
    // post.
    EXPECT_EQ(testsupport::errorOf([&] { CorpoFinalizaEmbarque(c.db(), carga, kOperador); }),
              "Não consta Etiqueta bipada!");
    // The explicit json::array keeps a single row wrapped in an array; a braced list of one json
    // value may be taken as a plain copy of that object.
    c.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array({itemEmbarcado("2000088", "10", "0")})));
    EnviarCodBarrasEmbarque(*c.conn, c.db(), kOperador, carga, "2000088");
    const json body = CorpoFinalizaEmbarque(c.db(), carga, kOperador);
    // The text columns CODEMP, NUNOTA, ORDEMCARGA and both quantities become numbers, while
    // CODPROD, IDPALLET and NUVOLUME stay text. CODOPERADOR comes from the argument, not from the
    // stored row, and the STATUS element follows the last item.
    EXPECT_EQ(body, json::parse(R"([{"CODEMP":1,"NUNOTA":0,"ORDEMCARGA":88,"CODPROD":"10","DESCRPROD":"ARROZ",
        "CODOPERADOR":12,"CONTROLE":"","CODVOL":"CX","IDPALLET":"0","QTDNEG":24.0,"QTDNEGTELA":2.5,"NUVOLUME":"0",
        "ETQVOLUME":"2000088"},{"STATUS":"OK"}])"));

    // This close accepts STATUS "OK" even without CODSTATUS, unlike EXPEDICAOFINALIZA, where a
    // missing code counts as not sent. An empty text means that no exception is expected.
    const std::pair<ScriptedReply, std::string> respostas[] = {
        {ScriptedReply::json({{"STATUS", "OK"}}), ""},
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}), ""},
        {ScriptedReply::json({{"STATUS", "Carga já embarcada"}, {"CODSTATUS", "300"}}), "Carga já embarcada"},
    };
    for (const auto& [resposta, texto] : respostas) {
        c.server.onPost("EMBARQUEFINALIZA", resposta);
        std::string erro;
        try {
            PostEmbarqueFinaliza(*c.conn, body);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, texto);
    }
    EXPECT_EQ(json::parse(c.server.requests("EMBARQUEFINALIZA").at(0).body), body);
}
