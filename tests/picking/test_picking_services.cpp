// The picking and requisition services against the scripted server and a temporary database: the
// downloads and their writers, the work list, the orders of a load, the product rows and their badges,
// the stored pallets.
#include <gtest/gtest.h>

#include <map>

#include "PickingFixture.h"
#include "core/server/TConnWS.h"
#include "picking/ListaSepara.h"
#include "picking/ListaSeparaProdutos.h"
#include "picking/TabelasSeparacao.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace picking;
using namespace pickingtest;
using testsupport::ConnectedClient;
using testsupport::firstColumn;
using testsupport::ScriptedReply;

namespace {

struct Servicos : ConnectedClient {
    std::vector<std::string> col(const std::string& sql) { return firstColumn(db(), sql); }
};

TPedido pick(int carga, int nunota, int seq = 7)
{
    TPedido p;
    p.SetIDPedido(carga, nunota, 40, "P", 3, seq);
    return p;
}

}  // namespace

TEST(PickingTables, HeadersAndItemsAreReplacedAndABadRowKeepsWhatWasThere)
{
    Servicos c;
    c.server.onGet("SEPARACAOCAB", ScriptedReply::rows({cabSeparacao(500, 9001, "1"), cabSeparacao(0, 7002, "2")}));
    GetSeparaOCxNUNOTA(kSeparacao, c.db(), *c.conn, 12);
    EXPECT_EQ(c.server.requests("SEPARACAOCAB").at(0).target, "/Kelm/rest/TSMCOLETORKELM/SEPARACAOCAB/12");
    EXPECT_EQ(c.col("SELECT NUNOTA || '/' || DOCA || '/' || DESCRENDDOCA FROM TBSEPARAIDPCAB ORDER BY NUNOTA"),
              (std::vector<std::string>{"7002/55/DOCA 03", "9001/55/DOCA 03"}));

    // A header without TIPOPEDIDODESC fails the whole download, and the headers stay.
    json sem = cabSeparacao(600, 0, "1");
    sem.erase("TIPOPEDIDODESC");
    c.server.onGet("SEPARACAOCAB", ScriptedReply::rows({cabSeparacao(600, 1, "1"), sem}));
    EXPECT_THROW(GetSeparaOCxNUNOTA(kSeparacao, c.db(), *c.conn, 12), std::exception);
    EXPECT_EQ(c.db().rowCount("TBSEPARAIDPCAB"), 2);

    // An order number that is no number (or of 25 digits) is refused, never stored as order 0.
    for (const char* nunota : {"abc", "1234567890123456789012345"}) {
        json ruim = cabSeparacao(600, 1, "1");
        ruim["NUNOTA"] = nunota;
        c.server.onGet("SEPARACAOCAB", ScriptedReply::rows({cabSeparacao(600, 2, "1"), ruim}));
        EXPECT_EQ(testsupport::errorOf([&] { GetSeparaOCxNUNOTA(kSeparacao, c.db(), *c.conn, 12); }),
                  std::string("'") + nunota + "' não é um valor inteiro válido (NUNOTA)");
        EXPECT_EQ(c.col("SELECT NUNOTA FROM TBSEPARAIDPCAB ORDER BY NUNOTA"),
                  (std::vector<std::string>{"7002", "9001"}));
    }

    // Only the status record empties the table.
    c.server.onGet("SEPARACAOCAB", ScriptedReply::rows());
    GetSeparaOCxNUNOTA(kSeparacao, c.db(), *c.conn, 12);
    EXPECT_EQ(c.db().rowCount("TBSEPARAIDPCAB"), 0);

    // Items: the request of each screen, decimals read the same with a point, a comma or as numbers.
    struct Caso {
        const DefinicaoSeparacao* def;
        const char* metodo;
        const char* caminho;
    };
    for (const Caso& k :
         {Caso{&kSeparacao, "SEPARACAOITE", "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITE/12/3/7/500/9001"},
          Caso{&kRequisicao, "ATENDEREQUISICAOITE", "/Kelm/rest/TSMCOLETORKELM/ATENDEREQUISICAOITE/12/3/7/9001"}}) {
        c.server.onGet(k.metodo, ScriptedReply::rows({item(*k.def, 500, 9001, 10, "ARROZ", 12.5,
                                                           {{"QTDMISTURA", "1.5"}, {"QTDPALLET", "48"}}),
                                                      item(*k.def, 500, 9001, 11, "FEIJÃO", "2,25")}));
        GetSeparaITE(*k.def, c.db(), *c.conn, 12, 3, 9001, 500, 7);
        EXPECT_EQ(c.server.requests(k.metodo).back().target, k.caminho);
        EXPECT_EQ(c.col("SELECT QTDNEG || '|' || QTDMISTURA || '|' || QTDPALLET || '|' || QUANTIDADE FROM " +
                        std::string(k.def->tabelaIte) + " ORDER BY CODPROD"),
                  (std::vector<std::string>{"12.5|1.5|48.0|1.0", "2.25|0.0|0.0|1.0"}))
            << k.metodo;
    }
}

TEST(PickingTables, TheServersPicksNeverTouchAnUnsentRow)
{
    Servicos c;
    journal(c.db(), kSeparacao, 500, 9001, 10, 3, 3, "N", "N", "u12dh1");  // recorded here, not sent
    journal(c.db(), kSeparacao, 500, 9001, 10, 4, 4, "", "N", "u12dh2");   // refused before, still waiting
    journal(c.db(), kSeparacao, 500, 9001, 10, 5, 5, "S", "N", "u12dh3");  // sent
    SqlQuery(c.db(), "UPDATE TBSEPARAITENSEPARADOS SET MOTIVONAOENVIO = 'Não Enviado' WHERE IDMOBILE = 'u12dh2'")
        .exec();

    // The server knows the sent pick, the first unsent one (its reply was lost) and one of another device.
    c.server.onGet("SEPARACAOITENSSEPARADOS",
                   ScriptedReply::rows({separado(500, 9001, 10, 5, "u12dh3"), separado(500, 9001, 10, 3, "u12dh1"),
                                        separado(500, 9001, 10, 8.5, "u44dh9")}));
    GetSeparaItensSeparados(c.db(), *c.conn, 12, 3, "", 9001, 500, 7);
    EXPECT_EQ(c.server.requests("SEPARACAOITENSSEPARADOS").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITENSSEPARADOS/12/3/7/500/9001//");
    EXPECT_EQ(c.col("SELECT IDMOBILE || '|' || QTDNEG || '|' || IFNULL(ENVIADO,'') || '|' || IFNULL(MOTIVONAOENVIO,'') "
                    "FROM TBSEPARAITENSEPARADOS ORDER BY IDMOBILE"),
              (std::vector<std::string>{"u12dh1|3.0|N|", "u12dh2|4.0||Não Enviado", "u12dh3|5.0|S|", "u44dh9|8.5|S|"}));

    // A reply with a bad row changes nothing.
    json ruim = separado(500, 9001, 10, 1, "u44dh10");
    ruim.erase("OCORRENCIA");
    c.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows(json::array({ruim})));
    EXPECT_THROW(GetSeparaItensSeparados(c.db(), *c.conn, 12, 3, "", 9001, 500, 7), std::exception);
    EXPECT_EQ(c.db().rowCount("TBSEPARAITENSEPARADOS"), 4);

    // A load picked as a whole asks with an empty path.
    c.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows());
    GetSeparaItensSeparados(c.db(), *c.conn, 12, 3, "", 0, 500, 7);
    EXPECT_EQ(c.server.requests("SEPARACAOITENSSEPARADOS").back().target,
              "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITENSSEPARADOS/");
    EXPECT_EQ(c.col("SELECT IDMOBILE FROM TBSEPARAITENSEPARADOS ORDER BY IDMOBILE"),
              (std::vector<std::string>{"u12dh1", "u12dh2"}));
}

TEST(PickingWorkList, LinesOfTheOperatorByStatusAndReleaseAndTheSearchedNumber)
{
    Servicos c;
    c.server.onGet("SEPARACAOCAB",
                   ScriptedReply::rows({cabSeparacao(500, 9001, "1", {{"NOMEPARC", "BETA"}}),
                                        cabSeparacao(500, 9002, "1", {{"NOMEPARC", "ALFA"}, {"CODOPERADOR", 99}}),
                                        cabSeparacao(500, 9003, "2", {{"NOMEPARC", "GAMA"}}),
                                        cabSeparacao(0, 500, "4", {{"DHENVIO", "2024-05-01 08:00:00"}}),
                                        cabSeparacao(0, 7002, "1", {{"DHENVIO", "2024-05-03 08:00:00"}}),
                                        cabSeparacao(0, 7003, "1", {{"CODOPERADOR", 99}}), cabSeparacao(123, 0, "3")}));
    GetSeparaOCxNUNOTA(kSeparacao, c.db(), *c.conn, 12);
    const auto linhas = AbreConsultaOCSeparacao(kSeparacao, c.db(), 12, 0);
    const auto parceiros = ParceirosDasCargas(c.db());
    std::vector<std::string> vistos;
    for (const auto& l : linhas) {
        const auto t = TextosSepara(kSeparacao, l, parceiros);
        vistos.push_back(t.numero + "|" + t.status + "|" + t.parceiros + "|" + t.data + "|" + t.hora);
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{
                          "PEDIDO\r500||MERCADO BOA VISTA LTDA|Data: 01/05/2024|Hora: 08:00:00",
                          "CARGA\r123||MERCADO BOA VISTA LTDA\r|Data: 02/05/2024|Hora: 09:15:00",
                          "CARGA\r500| EM SEPARAÇÃO |ALFA\rBETA\rGAMA\r|Data: 02/05/2024|Hora: 09:15:00",
                          "PEDIDO\r7002||MERCADO BOA VISTA LTDA|Data: 03/05/2024|Hora: 08:00:00",
                          "CARGA\r500||ALFA\rBETA\rGAMA\r|Data: 02/05/2024|Hora: 09:15:00",
                      }));
    // The number searches the load 500 and the order 500 without a load.
    EXPECT_EQ(AbreConsultaOCSeparacao(kSeparacao, c.db(), 12, 500).size(), 3u);
    EXPECT_EQ(AbreConsultaOCSeparacao(kSeparacao, c.db(), 12, 123).size(), 1u);

    // The choice: a load with orders lists them, a whole load and an order open the products.
    struct Caso {
        int carga, nunota;
        AcaoLinha acao;
    };
    for (const Caso& k : {Caso{500, 0, AcaoLinha::ListaPedidos}, Caso{123, 0, AcaoLinha::AbrePedido},
                          Caso{0, 7002, AcaoLinha::AbrePedido}}) {
        TOcNunotaLocalizacao e;
        EXPECT_EQ(TOcNunotaLocalizacao::GetStatus(kSeparacao, c.db(), 12, k.carga, k.nunota, 7).empty(), false);
        e.SetOCPedido(kSeparacao, c.db(), 12, k.carga, k.nunota, 7, 3, "55", "DOCA 03");
        EXPECT_EQ(AcaoDaEscolha(kSeparacao, e), k.acao) << k.carga << "/" << k.nunota;
    }
    EXPECT_EQ(testsupport::errorOf([&] { TOcNunotaLocalizacao::GetStatus(kSeparacao, c.db(), 12, 0, 7003, 7); }),
              "Nenhum dado de Carga/Pedido Localizado");

    // Orders of the load: sequence descending, then order.
    SqlQuery(c.db(),
             "UPDATE TBSEPARAIDPCAB SET SEQCARGA = CASE NUNOTA WHEN 9001 THEN 2 ELSE 5 END WHERE ORDEMCARGA = 500")
        .exec();
    std::vector<std::string> pedidos;
    for (const auto& l : AbreConsultaPedidos(c.db(), 3, 7, 500)) {
        const auto t = TextosPedido(l);
        pedidos.push_back(t.numero + "|" + t.sequencia);
    }
    EXPECT_EQ(pedidos, (std::vector<std::string>{"Pedido\r9002|Sequência: 5", "Pedido\r9003|Sequência: 5",
                                                 "Pedido\r9001|Sequência: 2"}));
    EXPECT_EQ(TextoIdePedido(kSeparacao, 500, 9001), "Ordem de Carga: 500 - Pedido: 9001");
    EXPECT_EQ(TextoIdePedido(kSeparacao, 123, 0), "Ordem de Carga: 123");
    EXPECT_EQ(TextoIdePedido(kRequisicao, 0, 41), "Pedido: 41");
}

TEST(PickingWorkList, RequisitionsOfTheOperator)
{
    Servicos c;
    c.server.onGet("ATENDEREQUISICAOCAB",
                   ScriptedReply::rows({cabRequisicao(41, "1"), cabRequisicao(42, "2", {{"CODOPERADOR", 0}}),
                                        cabRequisicao(43, "1", {{"CODOPERADOR", 77}})}));
    GetSeparaOCxNUNOTA(kRequisicao, c.db(), *c.conn, 12);
    std::vector<std::string> vistos;
    for (const auto& l : AbreConsultaOCSeparacao(kRequisicao, c.db(), 12, 0))
        vistos.push_back(TextosSepara(kRequisicao, l, {}).numero + "|" + TextosSepara(kRequisicao, l, {}).status);
    EXPECT_EQ(vistos, (std::vector<std::string>{"REQUISIÇÃO\r42| EM SEPARAÇÃO ", "REQUISIÇÃO\r41|"}));
    EXPECT_EQ(AbreConsultaOCSeparacao(kRequisicao, c.db(), 12, 41).size(), 1u);
    TOcNunotaLocalizacao e;
    e.SetOCPedido(kRequisicao, c.db(), 12, 0, 41, 9, 3, "", "");
    EXPECT_EQ(AcaoDaEscolha(kRequisicao, e), AcaoLinha::AbrePedido);
}

TEST(PickingProducts, BadgesOfPickedPendingAndCutQuantities)
{
    Servicos c;
    c.server.onGet("SEPARACAOITE",
                   ScriptedReply::rows({item(kSeparacao, 500, 9001, 10, "ARROZ", 10),
                                        item(kSeparacao, 500, 9001, 20, "BISCOITO", 200, {{"QTDPALLET", 48}}),
                                        item(kSeparacao, 500, 9001, 30, "CAFÉ", 5),
                                        item(kSeparacao, 500, 9001, 40, "DOCE", 30, {{"QTDPALLET", 48}}),
                                        item(kSeparacao, 500, 9001, 50, std::string(100, 'X'), 1,
                                             {{"NUNOTAORIG", 8000}, {"SEQUENCIAORIG", 2}, {"QTDMISTURA", 2.5}})}));
    GetSeparaITE(kSeparacao, c.db(), *c.conn, 12, 3, 9001, 500, 7);
    journal(c.db(), kSeparacao, 500, 9001, 10, 4, 4, "N");
    journal(c.db(), kSeparacao, 500, 9001, 10, 2, 2, "N", "S");
    for (double q : {48.0, 48.0, 10.0})
        journal(c.db(), kSeparacao, 500, 9001, 20, q, q, "S");
    journal(c.db(), kSeparacao, 500, 9001, 30, 5, 5, "S");
    journal(c.db(), kSeparacao, 500, 9001, 40, 3, 3, "N", "S");
    journal(c.db(), kSeparacao, 500, 9002, 10, 9, 9, "N");  // another order of the load

    const TPedido p = pick(500, 9001);
    const auto linhas = AbreConsultaProdutos(kSeparacao, c.db(), p);
    const auto contagens = TContagensPallets::Ler(kSeparacao, c.db(), p);
    std::vector<std::string> vistos;
    for (const auto& l : linhas) {
        const auto t = TextosDoProduto(l, contagens, {});
        vistos.push_back(t.descricao.substr(0, 12) + "|" + t.separados + "|" + t.pendentes + "|" +
                         (t.mostraCorte ? "corte:" + t.corte : "") + "|" + t.mistura +
                         (t.descricaoLonga ? "|longa" : ""));
    }
    // Still to pick with something picked, still to pick, then fully picked.
    EXPECT_EQ(vistos, (std::vector<std::string>{
                          "ARROZ|4\rUNIDADE|4\rUNIDADE|corte:2\rUNIDADE|",
                          "BISCOITO|1 x 10\r + 2 x 48|1 x 48\r + 1 x 46||",
                          "DOCE||\r + 1 x 27|corte:3|",
                          "XXXXXXXXXXXX||1\rUNIDADE||2,5|longa",
                          "CAFÉ|5\rUNIDADE|||",
                      }));

    // With 100 pending of pallets of 48: two pallets and one of 4.
    SqlQuery(c.db(), "DELETE FROM TBSEPARAITENSEPARADOS WHERE CODPROD = 20").exec();
    journal(c.db(), kSeparacao, 500, 9001, 20, 100, 100, "N");
    for (const auto& l : AbreConsultaProdutos(kSeparacao, c.db(), p)) {
        if (::InteiroDaLinha(l, "CODPROD") == 20) {
            EXPECT_EQ(TextosDoProduto(l, TContagensPallets::Ler(kSeparacao, c.db(), p), {}).pendentes,
                      "2 x 48\r + 1 x 4");
        }
    }
}

TEST(PickingProducts, GroupedModeDownloadsAddressesAndPicksFirstAndSuggestsTheAddress)
{
    struct Caso {
        const DefinicaoSeparacao* def;
        std::vector<std::string> metodos;
        const char* enderecos;
    };
    for (const Caso& k : {Caso{&kSeparacao,
                               {"ARMAZENAGEMENDXPALLET", "SEPARACAOITENSSEPARADOS", "SEPARACAOITE"},
                               "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMENDXPALLET/12/P/0//0/0/500/9001/9001/"},
                          Caso{&kRequisicao,
                               {"ARMAZENAGEMENDXPALLET", "ATENDEREQUISICAOITE"},
                               "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMENDXPALLET/12/P/0//0/0/0/0/9001/"}}) {
        Servicos c;
        c.server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows({enderecoPallet(10, "", "P0002", "B2", 10, 9001),
                                                                     enderecoPallet(10, "", "P0001", "A1", 6, 9001),
                                                                     enderecoPallet(10, "", "P0001", "A1", 6, 9001),
                                                                     enderecoPallet(10, "", "P0003", "C3", 6, 1234)}));
        c.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows());
        c.server.onGet(std::string(k.def->metodoIte),
                       ScriptedReply::rows(json::array({item(*k.def, 500, 9001, 10, "ARROZ", 10)})));
        c.server.clearRequests();
        const TPedido p = pick(k.def->separacao ? 500 : 0, 9001, k.def->separacao ? 7 : 9);
        BaixaListaProdutos(*k.def, c.db(), *c.conn, 12, p, std::string(kAgrupadoPorCliente));
        std::vector<std::string> metodos;
        for (const auto& r : c.server.requests())
            metodos.push_back(r.serverMethod);
        EXPECT_EQ(metodos, k.metodos);
        EXPECT_EQ(c.server.requests("ARMAZENAGEMENDXPALLET").at(0).target, k.enderecos);
        const auto linhas = AbreConsultaProdutos(*k.def, c.db(), p);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(::TextoDaLinha(linhas[0], "DESCRENDRESUMIDA"), "RUA A | A-01-A1");

        // Stored pallets: one line per pallet and address, the same pallet twice counted twice.
        std::vector<std::string> vistos;
        for (const auto& l : AbreConsultaProdArmazenados(*k.def, c.db(), "", 10, "P", 0, 9001)) {
            const auto t = TextosDoArmazenado(l, {});
            vistos.push_back(t.endereco + "|" + t.pallet + "|" + t.quantidade + "|" + t.pallets);
        }
        std::vector<std::string> esperados{"RUA A\rA-01-A1|P0001|12\r Unidades |2\rPallets",
                                           "RUA A\rA-01-B2|P0002|10\r Unidades |1\rPallets"};
        // Picking shows the pallets of the order; requisitions never filter by the note.
        if (!k.def->separacao)
            esperados.push_back("RUA A\rA-01-C3|P0003|6\r Unidades |1\rPallets");
        EXPECT_EQ(vistos, esperados);
        if (k.def->separacao) {
            EXPECT_EQ(AbreConsultaProdArmazenados(*k.def, c.db(), "", 10, "K", 0, 9001).size(), 3u)
                << "type K: every note";
        }

        // Outside the grouped mode only the items are asked for.
        c.server.clearRequests();
        BaixaListaProdutos(*k.def, c.db(), *c.conn, 12, p, "UTILIZA");
        EXPECT_EQ(c.server.requests().size(), 1u);
    }
}

// The picked badge of a pallet product counts the journal rows by the rule of the picked quantity: a lot
// row counts for the item of its lot, so a lot product picked in full still shows its pallets (and the
// tap to its picked items), as a product without lot does.
TEST(PickingProducts, APalletProductOfALotPickedInFullShowsItsPallets)
{
    Servicos c;
    c.server.onGet(
        "SEPARACAOITE",
        ScriptedReply::rows(
            {item(kSeparacao, 500, 9001, 60, "ÓLEO", 24, {{"QTDPALLET", 24}, {"TIPCONTEST", "L"}, {"CONTROLE", "L7"}}),
             item(kSeparacao, 500, 9001, 70, "VINAGRE", 48, {{"QTDPALLET", 24}, {"TIPCONTEST", "L"}})}));
    GetSeparaITE(kSeparacao, c.db(), *c.conn, 12, 3, 9001, 500, 7);
    struct Separado {
        int codprod;
        const char* controle;
        double qtd;
        const char* ocorrencia;
    };
    for (const Separado& l : {Separado{60, "L7", 24, "N"}, Separado{70, "L1", 24, "N"}, Separado{70, "L2", 24, "N"},
                              Separado{60, "L8", 5, "N"}}) {
        SqlQuery q(c.db(),
                   "INSERT INTO TBSEPARAITENSEPARADOS (CODPROD, CONTROLE, NUNOTA, ORDEMCARGA, SEQUENCIACOL,"
                   " CODEMP, QTDNEG, QTDNEGVOA, TIPCONTEST, IDMOBILE, ENVIADO, OCORRENCIA) VALUES (:P, :C, 9001,"
                   " 500, 7, 3, :Q, :Q, 'L', :ID, 'S', :O)");
        q.bind("P", l.codprod).bind("C", l.controle).bind("Q", l.qtd).bind("O", l.ocorrencia);
        q.bind("ID", std::to_string(l.codprod) + l.controle);
        q.exec();
    }
    const TPedido p = pick(500, 9001);
    const auto contagens = TContagensPallets::Ler(kSeparacao, c.db(), p);
    std::map<std::int64_t, std::string> separados;
    for (const auto& l : AbreConsultaProdutos(kSeparacao, c.db(), p))
        separados[::InteiroDaLinha(l, "CODPROD")] = TextosDoProduto(l, contagens, {}).separados;
    // The row of lot L8 is another lot's: it counts neither in the quantity nor in the badge of L7.
    EXPECT_EQ(separados[60], "1 x 24");
    EXPECT_EQ(separados[70], "2 x 24");
}
