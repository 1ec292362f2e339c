// The dispatch services against a temporary database and the scripted application server.
#include <gtest/gtest.h>

#include "DispatchFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/ConferenciaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/VolumeCaixa.h"
#include "support/ErrorText.h"

using namespace dispatch;
using namespace dispatchtest;
using testsupport::ConnectedClient;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

// Strips the fixed service path and the method name, so the tests compare just the argument
// segments. A target that does not begin with that prefix comes back whole, which makes a call to
// a wrong route show its full path in the failed comparison.
std::string caminho(const testsupport::RecordedRequest& r, const std::string& method)
{
    const std::string prefix = "/Kelm/rest/TSMCOLETORKELM/" + method + "/";
    return r.target.rfind(prefix, 0) == 0 ? r.target.substr(prefix.size()) : r.target;
}

}  // namespace

// The journal is pruned against the headers just downloaded. Of the two rows seeded here, the one
// for order 345 stays because the reply offers that order again, while the one for order 999 goes
// because no header names it.
TEST(ListaExpedicao, TheHeaderDownloadStoresAllButTheStatusRecordAndKeepsTheJournalOfWorkStillOffered)
{
    ConnectedClient c;
    conferido(c.db(), {1, 0, 345, 1}, "pendente", 0);
    conferido(c.db(), {1, 0, 999, 1}, "de-outro", 0);
    // Three headers go in and three rows must come out: a loose order, load 77 as a whole (order
    // 0) and order 400 inside load 77. Load 77 therefore takes two rows, told apart by NUNOTA.
    c.server.onGet("EXPEDICAOCAB",
                   ScriptedReply::rows({cabecalho(1, 0, 345), cabecalho(1, 77, 0), cabecalho(1, 77, 400)}));
    GetExpedeOCxNUNOTA(*c.conn, c.db(), kOperador);
    EXPECT_EQ(c.db().rowCount("TBEXPEDEIDPCAB"), 3);
    EXPECT_EQ(jornal(c.db()), (std::vector<std::string>{"pendente@0"}));
    EXPECT_EQ(caminho(c.server.requests("EXPEDICAOCAB").at(0), "EXPEDICAOCAB"), "12");
    // The status is matched and read back as text. LIMIT 1 keeps the result at one entry however
    // many of the headers carry that status.
    EXPECT_EQ(firstColumn(c.db(), "SELECT CODSTATUSCOL FROM TBEXPEDEIDPCAB WHERE CODSTATUSCOL = '5' LIMIT 1"),
              (std::vector<std::string>{"5"}));
}

// Refreshing the headers is all or nothing. A failed download must throw and leave both tables as
// the last good one left them, or the operator would lose the work list along with the scans tied
// to it.
TEST(ListaExpedicao, AFailedOrCutOffHeaderDownloadChangesNeitherTheHeadersNorTheJournal)
{
    // Three ways to fail: the connection drops, the server answers 500, or the body arrives but
    // turns unusable partway. The last one starts with a good header, so the error is met after
    // part of the reply could already have been read.
    const ScriptedReply falhas[] = {
        ScriptedReply::dropped(), ScriptedReply::withStatus(500, "erro"),
        ScriptedReply::rows(
            json::array({cabecalho(1, 0, 345), cabecalho(1, 0, 500, {{"CODEMP", json::array()}}), "sem objeto"}))};
    for (const ScriptedReply& falha : falhas) {
        // A new client and database for each failure, so that no row left by one case can hide a
        // loss in the next.
        ConnectedClient c;
        c.server.onGet("EXPEDICAOCAB", ScriptedReply::rows(json::array({cabecalho(1, 0, 345)})));
        // The good download comes first to give the failing one something to destroy: one header
        // and, from the next line, one journal row.
        GetExpedeOCxNUNOTA(*c.conn, c.db(), kOperador);
        conferido(c.db(), kPedido345, "pendente", 0);
        c.server.onGet("EXPEDICAOCAB", falha);
        EXPECT_ANY_THROW(GetExpedeOCxNUNOTA(*c.conn, c.db(), kOperador));
        EXPECT_EQ(c.db().rowCount("TBEXPEDEIDPCAB"), 1);
        EXPECT_EQ(jornal(c.db()), (std::vector<std::string>{"pendente@0"}));
    }
}

// The list holds the operator's own work plus work assigned to operator 0. Order 13 belongs to
// operator 99 and drops out, while order 14 with operator 0 is shown.
TEST(ListaExpedicao, TheWorkListPutsWorkInConferenceFirstThenTheNewestReleaseByDateAndTime)
{
    ConnectedClient c;
    c.server.onGet(
        "EXPEDICAOCAB",
        ScriptedReply::rows({cabecalho(1, 0, 10, {{"DHENVIO", "2025-12-31 23:00:00"}}),
                             cabecalho(1, 0, 11, {{"DHENVIO", "2026-01-05 07:00:00"}}),
                             cabecalho(1, 0, 12, {{"DHENVIO", "2025-01-01 07:00:00"}, {"CODSTATUSCOL", 6}}),
                             cabecalho(1, 0, 13, {{"CODOPERADOR", 99}}), cabecalho(1, 0, 14, {{"CODOPERADOR", 0}})}));
    GetExpedeOCxNUNOTA(*c.conn, c.db(), kOperador);
    std::vector<int> ordem;
    for (const Linha& l : AbreConsultaOCExpedicao(c.db(), kOperador, 0))
        ordem.push_back(InteiroDaLinha(l, "NUNOTA"));
    // Order 12 leads in spite of the oldest date because its status is 6, in conference. The rest
    // run from newest to oldest. Orders 11 and 10 guard against sorting by the displayed date: as
    // text, "31/12/2025" would rank above "05/01/2026" although it is the earlier day.
    EXPECT_EQ(ordem, (std::vector<int>{12, 14, 11, 10}));
    // A last argument other than 0 narrows the list to that order.
    const auto so11 = AbreConsultaOCExpedicao(c.db(), kOperador, 11);
    // This has to stop the test, because the lines below index the first row.
    ASSERT_EQ(so11.size(), 1u);
    EXPECT_EQ(TextoDaLinha(so11[0], "DTENVIO"), "05/01/2026");
    EXPECT_EQ(TextosDaLinhaOC(so11[0]).badge, "PEDIDO\r11");
    EXPECT_EQ(TextosDaLinhaOC(AbreConsultaOCExpedicao(c.db(), kOperador, 12).at(0)).status, " EM CONFERÊNCIA ");
}

// What a tap opens depends on the order number and on whether the load has orders of its own. Load
// 77 has two and leads to their list. Load 88 came only as a header with order 0, so it is opened
// whole.
TEST(ListaExpedicao, ALoadWithOrdersListsThemAndALoadWithoutIsOpenedWhole)
{
    ConnectedClient c;
    c.server.onGet("EXPEDICAOCAB",
                   ScriptedReply::rows({cabecalho(1, 77, 401, {{"SEQCARGA", 2}}),
                                        cabecalho(1, 77, 400, {{"SEQCARGA", 1}}), cabecalho(1, 88, 0)}));
    GetExpedeOCxNUNOTA(*c.conn, c.db(), kOperador);
    EXPECT_EQ(EscolhaDaLinha(77, 0, PossuiFILHO(c.db(), kOperador, 1, 77, 0)), EscolhaLinha::ListaPedidos);
    EXPECT_EQ(EscolhaDaLinha(88, 0, PossuiFILHO(c.db(), kOperador, 1, 88, 0)), EscolhaLinha::AbreCargaInteira);
    // An order number of its own decides the choice directly, with no load and no child orders
    // involved.
    EXPECT_EQ(EscolhaDaLinha(0, 345, false), EscolhaLinha::AbrePedido);
    std::vector<int> pedidos;
    for (const Linha& l : AbreConsultaPedidos(c.db(), 77))
        pedidos.push_back(InteiroDaLinha(l, "NUNOTA"));
    // The reply delivered 401 before 400, so the order of arrival cannot produce this result.
    EXPECT_EQ(pedidos, (std::vector<int>{400, 401}));
    // The title joins only the parts that are not 0, and the dash appears only when both are
    // present.
    EXPECT_EQ(TituloPedido(12, 345), "Ordem de Carga: 12 - Pedido: 345");
    EXPECT_EQ(TituloPedido(12, 0), "Ordem de Carga: 12");
    EXPECT_EQ(TituloPedido(0, 345), "Pedido: 345");
}

// The path is positional: operator, code, load, order, two blank segments sent as %20, a 0 and the
// product. The code is trimmed first and then escaped, so "  A/B 1 " becomes A%2FB%201. An
// unescaped slash would add a segment and shift every value behind it.
TEST(ConferenciaExpedicao, TheScanPathCarriesTheCodeAsOneSegmentAndTheLoadOnlyForAWholeLoad)
{
    struct Caso {
        int nunota, ordemcarga, codprod;
        std::string esperado;
    } casos[] = {
        {345, 0, 0, "12/A%2FB%201/0/345/%20/%20/0/0/"},   {345, 77, 0, "12/A%2FB%201/0/345/%20/%20/0/0/"},
        {0, 77, 0, "12/A%2FB%201/77/0/%20/%20/0/0/"},     {0, 0, 0, "12/A%2FB%201/0/0/%20/%20/0/0/"},
        {345, 0, 10, "12/A%2FB%201/0/345/%20/%20/0/10/"},
    };
    // An order takes precedence over its load: with 345 and 77 given, the path says 0/345. The
    // load is sent only when the order is 0, as in 77/0. With neither, both segments are 0, never
    // empty, so the positions hold.
    for (const Caso& caso : casos) {
        ConnectedClient c;
        c.server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({linhaCodBarras(10, 12)})));
        GetExpedeCodBarras(*c.conn, c.db(), kOperador, "  A/B 1 ", caso.codprod, caso.nunota, caso.ordemcarga);
        EXPECT_EQ(caminho(c.server.requests("EXPEDICAOCODBARRAS").at(0), "EXPEDICAOCODBARRAS"), caso.esperado);
        // The looked-up row lands in this scratch table, from which CompoeItem later builds the
        // panel.
        EXPECT_EQ(c.db().rowCount("TBVOACOLETANDO"), 1);
    }
    // The cut's path follows the same rule for load and order, but has its own layout and ends in
    // an empty segment. The code must be escaped here too.
    EXPECT_EQ(CaminhoCodBarrasCorte(kOperador, "A/B", 1, 345, 77).text(), "12/A%2FB/1/0/345//");
    EXPECT_EQ(CaminhoCodBarrasCorte(kOperador, "A/B", 1, 0, 77).text(), "12/A%2FB/1/77/0//");
}

// Covers the way from the scratch row to the panel, then to the journal, and back to a refusal of
// the same label. QTDE fills QTDNEGVOA, the count in the scanned unit, and QTDEVOA fills QTDNEG,
// the count in base units: 2 boxes of 12 make 24.
TEST(ConferenciaExpedicao, ThePanelTakesTheFirstScratchRowWithItsUnitAndPalletQuantities)
{
    ConnectedClient c;
    c.server.onGet("EXPEDICAOCODBARRAS",
                   ScriptedReply::rows(json::array({linhaCodBarras(
                       10, 12, {{"IDPALLET", "123456789012345678901234"}, {"QTDE", 2}, {"QTDEVOA", 24}})})));
    GetExpedeCodBarras(*c.conn, c.db(), kOperador, "X", 0, 345, 0);
    // The last argument is the message to throw when the label is already in the journal, so the
    // caller chooses the wording.
    ItemExpedicao item =
        CompoeItem(c.db(), kPedido345, false, kOrigemProduto, kOperador, "Etiqueta já está Conferida!");
    EXPECT_EQ(item.CODPROD, "10");
    // The 24 digits do not fit a 64-bit integer, so the label has to stay text the whole way or
    // its last digits would change.
    EXPECT_EQ(item.IDPALLET, "123456789012345678901234");
    EXPECT_EQ(item.QTDNEGVOA, 2);
    EXPECT_EQ(item.QTDNEG, 24);
    EXPECT_EQ(item.TextoUnidade(), "CAIXA x 12 UNIDADE");
    // Only the prefix is compared, and the identifier is printed when that fails.
    EXPECT_EQ(item.IDMOBILE.rfind("p10cu12dh", 0), 0u) << item.IDMOBILE;
    // The dot is a thousands separator here, not a decimal point. "1.000" means 1000 boxes, and
    // the base quantity follows as 1000 x 12 = 12000. Read as 1, it would record 12.
    item.DefineQuantidade("1.000");
    EXPECT_EQ(item.QTDNEGVOA, 1000);
    EXPECT_EQ(item.QTDNEG, 12000);
    GravaItemExpedido(c.db(), kPedido345, item, 0);
    // The scratch row has not changed. It is the journal row written just above that makes the
    // second attempt throw.
    EXPECT_EQ(testsupport::errorOf([&] {
                  CompoeItem(c.db(), kPedido345, false, kOrigemProduto, kOperador, "Etiqueta já está Conferida!");
              }),
              "Etiqueta já está Conferida!");
}

// The check has two outcomes. Missing data throws, because the item cannot be recorded at all. A
// product or quantity outside the request returns a Divergencia, which leaves the decision to the
// caller.
TEST(ConferenciaExpedicao, TheCheckRefusesMissingLotsAndQuantitiesAndFlagsWhatExceedsTheRequest)
{
    ConnectedClient c;
    c.server.onGet("EXPEDICAOITE", ScriptedReply::rows(json::array({itemPedido(kPedido345, 10, 10)})));
    // The requested items must be loaded first, since the check compares against them: product 10
    // with a quantity of 10.
    GetExpedeITE(*c.conn, c.db(), kOperador, kPedido345);
    EXPECT_EQ(caminho(c.server.requests("EXPEDICAOITE").at(0), "EXPEDICAOITE"), "12/1/0/345");
    // With 8 already conferred, the limit falls between the first two cases: 8 + 2 = 10 equals the
    // request and passes, while 8 + 3 = 11 exceeds it and is flagged.
    conferido(c.db(), kPedido345, "a", 0, "", "10", 8);
    ItemExpedicao item;
    item.CODPROD = "10";
    item.TIPCONTEST = "N";
    struct Caso {
        std::string codprod, tipcontest;
        double qtdneg;
        bool divergente;
        std::string texto;
    } casos[] = {
        {"10", "N", 2, false, ""},
        {"10", "N", 3, true, "Quantidade Conferida maior que a solicitada"},
        {"11", "N", 1, true, " Produto não solicitado na conferência"},
        {"10", "L", 1, false, "Lote deve ser informado!"},
        {"10", "E", 1, false, "Série deve ser informada!"},
        {"10", "N", 0, false, "Quantidade deve ser informada!"},
    };
    for (const Caso& caso : casos) {
        item.CODPROD = caso.codprod;
        item.TIPCONTEST = caso.tipcontest;
        // Both quantities get the same value, so the unit factor plays no part in these sums.
        item.QTDNEG = item.QTDNEGVOA = caso.qtdneg;
        // These cases expect an exception, so the text is compared with the error message and no
        // result is read. TIPCONTEST "L" demands a lot, "E" a series, and a quantity of 0 is
        // refused for a product without either.
        if (caso.tipcontest != "N" || caso.qtdneg == 0) {
            EXPECT_EQ(testsupport::errorOf([&] { ValidaQuantidadeSolicitada(c.db(), kPedido345, item); }), caso.texto);
            continue;
        }
        const Divergencia d = ValidaQuantidadeSolicitada(c.db(), kPedido345, item);
        EXPECT_EQ(d.divergente, caso.divergente) << caso.qtdneg;
        EXPECT_EQ(d.texto, caso.texto);
    }
}

// The start mark depends on the journal, not on a flag in memory: it is posted while the
// conference holds its first item and not once there is a second. The item must therefore be
// written before AtualizaInicioExpedicao is called, as each step here does.
TEST(ConferenciaExpedicao, TheFirstItemPostsTheStartMarkWithTextsAndTheSecondPostsNothing)
{
    ConnectedClient c;
    c.server.onPost("EXPEDICAOSETDHINICIO", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    // The service takes a factory, not a connection, and so obtains its own client when it has
    // something to send. The short timeouts keep a failing run from hanging.
    auto cliente = [&] { return std::make_unique<TConnWS>(c.settings, testsupport::shortTimeouts()); };
    ItemExpedicao item;
    item.CODPROD = "10";
    item.IDMOBILE = "m1";
    item.QUANTIDADE = 1;
    item.origem = kOrigemProduto;
    GravaItemExpedido(c.db(), kPedido345, item, 0);
    AtualizaInicioExpedicao(c.db(), cliente, kPedido345, kOperador);
    ASSERT_EQ(c.server.requests("EXPEDICAOSETDHINICIO").size(), 1u);
    // Both sides are parsed, so the order of keys does not matter. The values do: the numbers must
    // travel as JSON strings, "345" and not 345.
    EXPECT_EQ(
        json::parse(c.server.requests("EXPEDICAOSETDHINICIO")[0].body),
        json::parse(R"([{"CODEMP":"1","NUNOTA":"345","ORDEMCARGA":"0","CODOPERADOR":"12","POSSUIPRODUTO":"S"}])"));
    // A new IDMOBILE makes this a second journal row for the same product.
    item.IDMOBILE = "m2";
    GravaItemExpedido(c.db(), kPedido345, item, 0);
    AtualizaInicioExpedicao(c.db(), cliente, kPedido345, kOperador);
    EXPECT_EQ(c.server.requests("EXPEDICAOSETDHINICIO").size(), 1u);

    // Back to a single item, the state in which the mark is posted, so that the next call reaches
    // the server and meets its refusal.
    c.db().execute("DELETE FROM TBEXPEDEITENSEXPEDIDOS WHERE IDMOBILE = 'm2'");
    c.server.onPost("EXPEDICAOSETDHINICIO",
                    ScriptedReply::json({{"STATUS", "Conferência bloqueada"}, {"CODSTATUS", 300}}));
    // The server's STATUS text must reach the caller word for word, because it is what explains
    // the refusal.
    EXPECT_EQ(testsupport::errorOf([&] { AtualizaInicioExpedicao(c.db(), cliente, kPedido345, kOperador); }),
              "Conferência bloqueada");
}

// Follows one confirmation from lookup to journal without touching the quantity: one box of 12 is
// stored as QTDNEG 12.0 and QTDNEGVOA 1.0, outside a volume (IDVOLUMECX 0) and not an occurrence
// (N).
TEST(ConferenciaExpedicao, TheJournalRowOfAConfirmationCarriesTheScanAndTheChosenUnit)
{
    ConnectedClient c;
    c.server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({linhaCodBarras(10, 12)})));
    GetExpedeCodBarras(*c.conn, c.db(), kOperador, "7891000", 0, 345, 0);
    const ItemExpedicao item = CompoeItem(c.db(), kPedido345, false, kOrigemProduto, kOperador, "x");
    GravaItemExpedido(c.db(), kPedido345, item, 0);
    // ENVIADO is still NULL at this point. In SQL one NULL operand turns the whole concatenation
    // into NULL, so it is replaced by a visible word.
    EXPECT_EQ(firstColumn(
                  c.db(),
                  "SELECT CODPROD || '|' || CODVOL || '|' || CODVOLPADRAO || '|' || DESCRVOLPADRAO || '|' || "
                  "QTDNEG || '|' || QTDNEGVOA || '|' || OCORRENCIA || '|' || IDVOLUMECX || '|' || NUNOTAETQ || '|' || "
                  "SEQPEDETQ || '|' || CODEND || '|' || IFNULL(ENVIADO,'null') || '|' || NOMEPARC "
                  "FROM TBEXPEDEITENSEXPEDIDOS"),
              (std::vector<std::string>{"10|CX|CX|CAIXA|12.0|1.0|N|0|345|2|0|null|MERCADO BOA VISTA"}));
    const auto dh = firstColumn(c.db(), "SELECT DHBIPAGEM FROM TBEXPEDEITENSEXPEDIDOS").at(0);
    // The clock value varies, so only the shape is checked: 19 characters as in "2026-01-05
    // 07:00:00", with a dash at index 4 and a colon at index 13.
    EXPECT_EQ(dh.size(), 19u);
    EXPECT_EQ(dh[4], '-');
    EXPECT_EQ(dh[13], ':');
}

// The seeded scans cover the forms of the badge. Product 10 has two labelled pallets of 240,
// product 20 has loose scans only, and product 30 mixes one pallet of 100 with 3 loose.
TEST(ListaExpedicao, TheProductListShowsVolumesFirstAndCountsEveryUnlabelledScan)
{
    ConnectedClient c;
    conferido(c.db(), kPedido345, "e1", 0, "", "10", 240, "P1");
    conferido(c.db(), kPedido345, "e2", 0, "", "10", 240, "P2");
    conferido(c.db(), kPedido345, "s1", 0, "", "20", 5, "");
    // An empty pallet id, "0" and "null" all mean no label. The three scans of product 20 must
    // therefore add up as loose quantity: 5 + 5 + 2 = 12.
    conferido(c.db(), kPedido345, "s2", 0, "", "20", 5, "0");
    conferido(c.db(), kPedido345, "s3", 0, "", "20", 2, "null");
    conferido(c.db(), kPedido345, "m1", 0, "", "30", 100, "P3");
    conferido(c.db(), kPedido345, "m2", 0, "", "30", 3, "null");
    volume(c.db(), kPedido345, 1, "F");
    volume(c.db(), kPedido345, 2, "A");
    // Scans inside a volume count for the volume's line and not for the product's. Product 20
    // stays at 12, not 13, and volume 2 shows its 2 items.
    conferido(c.db(), kPedido345, "v1", 2, "", "10", 1);
    conferido(c.db(), kPedido345, "v2", 2, "", "20", 1);
    std::vector<std::string> linhas;
    for (const Linha& l : AbreConsultaProdutos(c.db(), kPedido345))
        linhas.push_back(TextoDaLinha(l, "DESCRPROD") + "=" + BadgeProduto(l) + TextoDaLinha(l, "STATUS"));
    // Volumes come first with the highest number on top, even the empty one. A labelled product
    // reads as labels x total, so two pallets of 240 give "2 x 480", and loose units follow after
    // a plus sign.
    EXPECT_EQ(linhas, (std::vector<std::string>{" VOLUME 2=2A", " VOLUME 1=0F", "ARROZ 5KG=2 x 480", "ARROZ 5KG=12",
                                                "ARROZ 5KG=1 x 100 + 3"}));
    EXPECT_EQ(QTDVOL(c.db(), kPedido345), 8);
}

// A conference may have one open volume at a time. Volume 1 is seeded closed, which is what lets
// NovoVolume succeed with number 2. The second call fails because that one is still open.
TEST(VolumeCaixa, ANewVolumeTakesTheNextNumberAndIsRefusedWhileOneIsOpen)
{
    ConnectedClient c;
    volume(c.db(), kPedido345, 1, "F");
    TVOLUMECAIXA v = NovoVolume(c.db(), kPedido345, 501);
    EXPECT_EQ(v.FNuPallet, 2);
    EXPECT_EQ(v.FStatus, "A");
    EXPECT_EQ(v.Titulo(), "Pedido: 345 | VOLUME 2");
    EXPECT_EQ(testsupport::errorOf([&] { NovoVolume(c.db(), kPedido345, 501); }), "Possi um volume Aberto!");
    // The last digit is the result of the length comparison: 1 when DHALTER holds a 19-character
    // timestamp. The new volume has been stamped, the seeded one has not.
    EXPECT_EQ(
        firstColumn(c.db(),
                    "SELECT PALLET || STATUS || (IFNULL(LENGTH(DHALTER),0) = 19) FROM TBEXPEDEPALLET ORDER BY PALLET"),
        (std::vector<std::string>{"1F0", "2A1"}));
    // An empty volume cannot be closed. It therefore stays open and also causes the refusal below.
    EXPECT_EQ(testsupport::errorOf([&] { FecharVolume(c.db(), &v); }), "Não possui Produto Conferido!");
    // The object is built by hand for the closed volume 1; the last argument is the volume number.
    // Reopening it fails while volume 2 is open, and the message names that one.
    TVOLUMECAIXA um(1, 0, 345, 1, 501, 1);
    EXPECT_EQ(testsupport::errorOf([&] { AbrirVolume(c.db(), &um); }), "Possui outro volume Aberto!\rPAllet: 2");
}

// Volume numbers repeat between conferences. All three rows here are volume 1 of order 345 and
// differ only in company or in sequence, so an update that left out either key column would close
// a neighbour too.
TEST(VolumeCaixa, StatusChangesTouchOnlyTheVolumeOfThatConference)
{
    ConnectedClient c;
    const ChaveDocumento outraEmpresa{2, 0, 345, 1}, outraSequencia{1, 0, 345, 2};
    volume(c.db(), kPedido345, 1, "A");
    volume(c.db(), outraEmpresa, 1, "A");
    volume(c.db(), outraSequencia, 1, "A");
    // Closing needs at least one conferred item in the volume.
    conferido(c.db(), kPedido345, "i", 1);
    TVOLUMECAIXA v(1, 0, 345, 1, 0, 1);
    FecharVolume(c.db(), &v);
    // Each entry reads company, sequence, status: only 1/1 has become F.
    EXPECT_EQ(firstColumn(c.db(),
                          "SELECT CODEMP || SEQUENCIACOL || STATUS FROM TBEXPEDEPALLET ORDER BY CODEMP, SEQUENCIACOL"),
              (std::vector<std::string>{"11F", "12A", "21A"}));
}

// Volume numbers must stay without gaps. Deleting volume 2 removes its items and moves volume 3
// and its items down to 2. A sent row in volume 1, below the deleted one, is no obstacle because
// its number does not change.
TEST(VolumeCaixa, DeletingVolume2Of3RenumbersVolume3AndNeverTouchesASentRow)
{
    ConnectedClient c;
    for (int n = 1; n <= 3; ++n)
        volume(c.db(), kPedido345, n, "F");
    conferido(c.db(), kPedido345, "a-v1-enviado", 1, "S");
    conferido(c.db(), kPedido345, "b-v2", 2);
    conferido(c.db(), kPedido345, "c-v3", 3);
    // Same order and same volume number but another company, so this row must keep its 3 through
    // the renumbering.
    conferido(c.db(), {2, 0, 345, 1}, "d-outra-empresa-v3", 3);
    TVOLUMECAIXA v(1, 0, 345, 1, 0, 2);
    ExcluirVolume(c.db(), &v);
    EXPECT_EQ(jornal(c.db()), (std::vector<std::string>{"a-v1-enviado@1", "c-v3@2", "d-outra-empresa-v3@3"}));
    EXPECT_EQ(firstColumn(c.db(), "SELECT PALLET FROM TBEXPEDEPALLET ORDER BY PALLET"),
              (std::vector<std::string>{"1", "2"}));
    // After the shift the highest number is 2, so the next volume is 3 again.
    EXPECT_EQ(NovoVolume(c.db(), kPedido345, 0).FNuPallet, 3);

    // A sent row in the volume, or in one above it, keeps the volumes as they are.
    for (const char* enviado : {"b-enviado-v2", "c-enviado-v3"}) {
        c.db().execute("DELETE FROM TBEXPEDEITENSEXPEDIDOS; DELETE FROM TBEXPEDEPALLET");
        for (int n = 1; n <= 3; ++n)
            volume(c.db(), kPedido345, n, "F");
        // The first letter of the id chooses the volume: "b" puts the sent row in volume 2, the
        // one being deleted, and "c" in volume 3, which would have to be renumbered.
        conferido(c.db(), kPedido345, enviado, enviado[0] == 'b' ? 2 : 3, "S");
        // An unsent row in the volume to be deleted. It must survive as well, which shows that the
        // refusal comes before any row is removed.
        conferido(c.db(), kPedido345, "x-v2", 2);
        TVOLUMECAIXA d(1, 0, 345, 1, 0, 2);
        EXPECT_EQ(testsupport::errorOf([&] { ExcluirVolume(c.db(), &d); }),
                  "O volume possui itens já enviados e não pode ser excluído!");
        EXPECT_EQ(c.db().rowCount("TBEXPEDEITENSEXPEDIDOS"), 2);
        EXPECT_EQ(c.db().rowCount("TBEXPEDEPALLET"), 3);
    }
}

// Two conditions protect a scan: it was sent, or its volume is closed. ENVIADO "N" still counts as
// unsent, so such an item can be deleted.
TEST(ItensConferidos, OnlyAnUnsentItemOutsideAClosedVolumeIsDeleted)
{
    ConnectedClient c;
    volume(c.db(), kPedido345, 2, "F");
    conferido(c.db(), kPedido345, "livre", 0);
    conferido(c.db(), kPedido345, "enviado", 0, "S");
    conferido(c.db(), kPedido345, "fechado", 2);
    conferido(c.db(), kPedido345, "recusado", 0, "N");
    EXPECT_TRUE(ItemExcluivel(c.db(), "livre"));
    EXPECT_TRUE(ItemExcluivel(c.db(), "recusado"));
    EXPECT_FALSE(ItemExcluivel(c.db(), "enviado"));
    EXPECT_FALSE(ItemExcluivel(c.db(), "fechado"));
    // An unknown id is an error and not a plain false, so a caller can tell a protected scan from
    // one that no longer exists.
    EXPECT_EQ(testsupport::errorOf([&] { ItemExcluivel(c.db(), "sumiu"); }), "Bipagem não localizada!");
    EXPECT_TRUE(ExcluiBipagemLOCAL(c.db(), "livre"));
    // The deletion applies the sent rule itself and reports false, leaving the row in place.
    EXPECT_FALSE(ExcluiBipagemLOCAL(c.db(), "enviado"));
    EXPECT_EQ(jornal(c.db()), (std::vector<std::string>{"enviado@0", "fechado@2", "recusado@0"}));
    // The third argument selects the volume, with 0 for scans outside one. "enviado" and
    // "recusado" are left there, and "fechado" sits alone in volume 2.
    EXPECT_EQ(AbreConsultaITENSSeparados(c.db(), kPedido345, 0, 10, "").size(), 2u);
    EXPECT_EQ(AbreConsultaITENSSeparados(c.db(), kPedido345, 2, 10, "").size(), 1u);
}

// Label ids are text because 24 digits exceed a 64-bit integer. Rows that hold a plain number must
// still read back as the same digits, without an exponent or a decimal part.
TEST(ItensConferidos, ALabelIdOf24DigitsComesBackUnchangedAndOldNumericIdsStayReadable)
{
    ConnectedClient c;
    conferido(c.db(), kPedido345, "novo", 0);
    conferido(c.db(), kPedido345, "antigo", 0);
    GravaEtqVolume(c.db(), "novo", "123456789012345678901234");
    // The literal is unquoted on purpose: it writes a number where GravaEtqVolume writes text.
    c.db().execute("UPDATE TBEXPEDEITENSEXPEDIDOS SET ETQVOLUME = 9876543210 WHERE IDMOBILE = 'antigo'");
    EXPECT_EQ(LerEtqVolume(c.db(), "novo"), "123456789012345678901234");
    EXPECT_EQ(LerEtqVolume(c.db(), "antigo"), "9876543210");
    // No such row gives an empty string, not an error.
    EXPECT_EQ(LerEtqVolume(c.db(), "nenhum"), "");
}

// With this setting on, a single unit (factor 1) scanned on the product edit gets a volume of its
// own, and GravaItemExpedido returns the number used. A larger factor or another origin stays
// outside volumes and returns 0.
TEST(ConferenciaExpedicao, WithUnitVolumesOnAUnitScannedOnTheProductEditGetsAClosedVolumeOfItsOwn)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBCFTEL (NUCONFIG, NOMETELA, OBJETO, OBJETIVO, ATIVO) "
                   "VALUES (1, 'CONFERESAIDA', 'EDCODBARRAS', 'CRIA VOLUME DE UNIDADE', 'S')");
    volume(c.db(), kPedido345, 1, "F");
    ItemExpedicao item;
    item.CODPROD = "10";
    item.origem = kOrigemProduto;
    struct Caso {
        std::string origem;
        double fator;
        int volume;
        bool automatico;
    } casos[] = {
        {kOrigemProduto, 1, 2, false}, {kOrigemProduto, 6, 0, true}, {kOrigemVolume, 1, 0, false}, {"", 1, 0, false}};
    int n = 0;
    for (const Caso& caso : casos) {
        item.origem = caso.origem;
        item.QUANTIDADE = caso.fator;
        // Each case needs its own id, so that it adds a journal row of its own and can be found
        // again in the last check.
        item.IDMOBILE = "m" + std::to_string(++n);
        EXPECT_EQ(GravaItemExpedido(c.db(), kPedido345, item, 0), caso.volume) << caso.origem << caso.fator;
        // Automatic confirmation is the counterpart: a factor of 6 from the product edit is
        // confirmed without the panel step, a factor of 1 is not.
        EXPECT_EQ(ConfirmaAutomatico(c.db(), caso.origem, caso.fator), caso.automatico) << caso.origem << caso.fator;
    }
    // Only the first case created a volume, and it is already closed. Left open, it would block
    // the next one.
    EXPECT_EQ(firstColumn(c.db(), "SELECT PALLET || STATUS FROM TBEXPEDEPALLET ORDER BY PALLET"),
              (std::vector<std::string>{"1F", "2F"}));
    EXPECT_EQ(jornal(c.db()), (std::vector<std::string>{"m1@2", "m2@0", "m3@0", "m4@0"}));
}
