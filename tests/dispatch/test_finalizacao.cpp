// The end of a dispatch conference and its labels: the comparison, the balance of mixed products, the
// upload of the conferred items and the close, the label ids, cards and data, and their confirmation.
#include <gtest/gtest.h>

#include <optional>

#include "DispatchFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "support/ErrorText.h"

using namespace dispatch;
using namespace dispatchtest;
using testsupport::ConnectedClient;
using testsupport::RecordedRequest;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

void solicitado(TDMConn& db, const ChaveDocumento& k, int codprod, double qtdneg, double mistura = 0,
                const std::string& descr = "ARROZ 5KG")
{
    // The requested quantity is bound once and fills both QTDNEG and QTDNEGVOA, because the same
    // named parameter appears twice. CONTROLE is empty, as it is for the conferred items these
    // tests compare with.
    SqlQuery q(db,
               "INSERT INTO TBEXPEDEITE (CODEMP, ORDEMCARGA, NUNOTA, CODPROD, DESCRPROD, CONTROLE, CODBARRASPRO, "
               "QTDNEG, QTDNEGVOA, QTDMISTURA, CODVOLPRO) VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :CODPROD, :DESCR, '', "
               "'789', :QTDNEG, :QTDNEG, :MISTURA, 'UN')");
    q.bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA).bind("CODPROD", codprod);
    q.bind("DESCR", descr).bind("QTDNEG", qtdneg).bind("MISTURA", mistura);
    q.exec();
}

// Label data need this header row: it supplies the partner's code and name, and without it
// GetDadosEtiquetaPedido has nothing to join to the items.
void cabecalhoLocal(TDMConn& db, const ChaveDocumento& k)
{
    SqlQuery q(db, "INSERT INTO TBEXPEDEIDPCAB (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPARC, NOMEPARC) "
                   "VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, '501', 'MERCADO BOA VISTA')");
    q.bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA);
    q.bind("SEQUENCIACOL", k.SEQUENCIACOL);
    q.exec();
}

// Send states as "IDMOBILE:ENVIADO:MOTIVONAOENVIO", ordered by IDMOBILE.
std::vector<std::string> estados(TDMConn& db)
{
    // IFNULL is needed because joining text with NULL gives NULL in SQL, which would lose the
    // whole state. It also keeps two cases apart: "null" is a row no send has touched, "N" one
    // that a send took up without success. A NULL reason and an empty one read the same.
    return firstColumn(db, "SELECT IDMOBILE || ':' || IFNULL(ENVIADO,'null') || ':' || IFNULL(MOTIVONAOENVIO,'') "
                           "FROM TBEXPEDEITENSEXPEDIDOS ORDER BY IDMOBILE");
}

// EXPEDEETQDADOCA answered by the item key of each post; the items are posted one at a time.
void respostasPorItem(testsupport::ScriptedServer& server, std::map<std::string, ScriptedReply> porItem)
{
    // The map is captured by value because the server keeps this function after respostasPorItem
    // has returned. A later call replaces the earlier answers.
    server.setFallback([porItem](const RecordedRequest& r) -> std::optional<ScriptedReply> {
        // Returning nullopt declines the request, so this function has no say in the answer to
        // other methods.
        if (r.serverMethod != "EXPEDEETQDADOCA")
            return std::nullopt;
        const json body = json::parse(r.body);
        // The body is an array holding one item, so element 0 identifies the post. An item missing
        // from the map is accepted, which lets a test list just its exceptions.
        const auto it = porItem.find(body.at(0).at("IDMOBILE").get<std::string>());
        return it == porItem.end() ? ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}) : it->second;
    });
}

// The ids are in order of arrival and repeats are kept, so comparing the list checks the order of
// the posts, where they stopped and whether an item went twice.
std::vector<std::string> postados(const testsupport::ScriptedServer& server)
{
    std::vector<std::string> ids;
    for (const RecordedRequest& r : server.requests("EXPEDEETQDADOCA"))
        ids.push_back(json::parse(r.body).at(0).at("IDMOBILE").get<std::string>());
    return ids;
}

// CODSTATUS is a number here and text in respostasPorItem; the code under test has to take 100 in
// both forms.
const ScriptedReply kAceito = ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}});

}  // namespace

TEST(FinalizaExpedicao, TheComparisonCountsEveryRequestedProductAgainstWhatWasConferred)
{
    struct Caso {
        const char* nome;
        // An absent value means that no row is inserted at all, which is a different case from a
        // row with quantity zero.
        std::optional<double> pedido, conferido;
        bool diverge;
        CorComparativo cor;
    } casos[] = {
        {"conferido a menos", 5, 3, true, CorComparativo::Diferente},
        {"conferido igual", 5, 5, false, CorComparativo::Igual},
        {"pedido e nunca bipado", 5, std::nullopt, true, CorComparativo::Diferente},
        {"bipado sem pedido", std::nullopt, 2, true, CorComparativo::NaoSolicitado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets its own database, so the single line expected below cannot come from an
        // earlier case.
        testsupport::TestDatabase base;
        TDMConn& db = *base.db;
        if (caso.pedido)
            solicitado(db, kPedido345, 10, *caso.pedido);
        if (caso.conferido)
            conferido(db, kPedido345, "a", 0, "", "10", *caso.conferido);
        const Comparativo c = ComparativoConferencia(db, kPedido345);
        // A requested product stays in solicitados even when nothing was conferred; naoSolicitados
        // takes a product that has no request. One product must therefore give one line across the
        // two lists.
        ASSERT_EQ(c.solicitados.size() + c.naoSolicitados.size(), 1u);
        const Linha& linha = c.solicitados.empty() ? c.naoSolicitados[0] : c.solicitados[0];
        EXPECT_EQ(Diverge(linha), caso.diverge);
        EXPECT_EQ(CorDaLinha(linha), caso.cor);
        // A product never scanned must read as 0, not as a missing value, so 5 requested against
        // nothing still compares as a difference.
        EXPECT_EQ(DecimalDaLinha(linha, "QTDCONF"), caso.conferido.value_or(0));
        // The check for the whole conference must agree with the single line, including for a
        // product that was scanned but never requested.
        EXPECT_EQ(PossuiDiferencas(db, kPedido345), caso.diverge);
    }
}

TEST(FinalizaExpedicao, MixedProductsBalanceWhenEveryProductMakesTheSameNumberOfKits)
{
    const ChaveDocumento pedido{1, 0, 345, 1};
    // Both pairs must have the same type for the list to be deduced, hence the explicit
    // std::string around the texts.
    for (const auto& [segundo, esperado] :
         {std::pair{6.0, std::string()}, std::pair{5.0, std::string(" Produto FEIJÃO\n DIFERENÇA: -1")}}) {
        testsupport::TestDatabase base;
        TDMConn& db = *base.db;
        // The fifth argument is the quantity per kit: 4 of product 10 at 2 each make 2 kits, and 6
        // of product 11 at 3 each also make 2. With 5 of product 11 the second kit is one unit
        // short, so the text names that product with -1.
        solicitado(db, pedido, 10, 4, 2, "ARROZ");
        solicitado(db, pedido, 11, 6, 3, "FEIJÃO");
        conferido(db, pedido, "a", 0, "", "10", 4);
        conferido(db, pedido, "b", 0, "", "11", segundo);
        const Balanceamento b = VerificaBalanceamento(db, pedido);
        // The empty text doubles as the expected flag: a balanced conference has nothing to
        // report.
        EXPECT_EQ(b.balanceado, esperado.empty());
        EXPECT_EQ(b.texto, esperado);
    }
}

TEST(FinalizaExpedicao, ARefusedItemStopsTheSendWithItsTextAndNoCloseIsPosted)
{
    ConnectedClient c;
    for (const char* id : {"i1", "i2", "i3"})
        conferido(c.db(), kPedido345, id, 0);
    // A reply with a refusal code makes the send throw its STATUS text. The close sits in the same
    // lambda, so the exception also keeps it from running.
    respostasPorItem(c.server, {{"i2", ScriptedReply::json({{"STATUS", "Produto bloqueado"}, {"CODSTATUS", "300"}})}});
    c.server.onPost("EXPEDICAOFINALIZA", kAceito);
    EXPECT_EQ(testsupport::errorOf([&] {
                  SetServerExpedicao(*c.conn, c.db(), kPedido345, "", kOperador);
                  SetServerFinalizaExpedicao(*c.conn, c.db(), kPedido345, kOperador);
              }),
              "Produto bloqueado");
    // i1 was accepted, i2 refused, and i3 never left the device: the items go in IDMOBILE order
    // and the first refusal ends the loop.
    EXPECT_EQ(postados(c.server), (std::vector<std::string>{"i1", "i2"}));
    // i3 reads N although it was not posted, so a stopped send also marks the pending rows it did
    // not reach. The refusal text travels in the exception and is not stored as the reason of i2.
    EXPECT_EQ(estados(c.db()), (std::vector<std::string>{"i1:S:", "i2:N:", "i3:N:"}));
    EXPECT_TRUE(c.server.requests("EXPEDICAOFINALIZA").empty());
    const json corpo = json::parse(c.server.requests("EXPEDEETQDADOCA")[0].body);
    // CODUSU is the operator passed to the send, added to the item when the body is built.
    EXPECT_EQ(corpo.at(0).at("CODUSU"), 12);
    EXPECT_EQ(corpo.at(0).at("OCORRENCIA"), "N");
}

TEST(FinalizaExpedicao, TheCloseGoesOnlyOnceTheServerAcceptedEveryItem)
{
    ConnectedClient c;
    // This row is already marked S, so neither send below may post it again.
    conferido(c.db(), kPedido345, "i1", 0, "S");
    conferido(c.db(), kPedido345, "i2", 0);
    conferido(c.db(), kPedido345, "i3", 0);
    // Twenty-four digits exceed a 64-bit integer and would be rounded in a double, so the label
    // must stay text from the table to the JSON body.
    GravaEtqVolume(c.db(), "i3", "123456789012345678901234");
    c.server.onPost("EXPEDICAOFINALIZA", kAceito);

    // An item answered without CODSTATUS is "Não Enviado": the close is not posted and the work stays open.
    respostasPorItem(c.server, {{"i2", ScriptedReply::json({{"STATUS", "ocupado"}})}});
    // A missing CODSTATUS is milder than a refusal: the send throws nothing and goes on to i3. It
    // is the close that then counts the rows still unsent, finds i2 and throws.
    EXPECT_EQ(testsupport::errorOf([&] {
                  SetServerExpedicao(*c.conn, c.db(), kPedido345, "", kOperador);
                  SetServerFinalizaExpedicao(*c.conn, c.db(), kPedido345, kOperador);
              }),
              "Conferência não finalizada: 1 item não foi enviado.");
    // i3 is S although i2 failed before it, and i2 now carries its reason in MOTIVONAOENVIO.
    EXPECT_EQ(estados(c.db()), (std::vector<std::string>{"i1:S:", "i2:N:Não Enviado", "i3:S:"}));
    EXPECT_TRUE(c.server.requests("EXPEDICAOFINALIZA").empty());
    // The label id goes with the item as the digits it is.
    EXPECT_EQ(json::parse(c.server.requests("EXPEDEETQDADOCA").back().body).at(0).at("ETQVOLUME"),
              "123456789012345678901234");

    // The next send posts the failed item again (and only it), then the close.
    c.server.clearRequests();
    // With an empty map the server accepts each item. The request log was emptied first, so the
    // ids read below belong to the second send alone.
    respostasPorItem(c.server, {});
    SetServerExpedicao(*c.conn, c.db(), kPedido345, "", kOperador);
    SetServerFinalizaExpedicao(*c.conn, c.db(), kPedido345, kOperador);
    EXPECT_EQ(postados(c.server), (std::vector<std::string>{"i2"}));
    ASSERT_EQ(c.server.requests("EXPEDICAOFINALIZA").size(), 1u);
    EXPECT_EQ(json::parse(c.server.requests("EXPEDICAOFINALIZA")[0].body).at(0).at("CODUSU"), 12);
    // Success also clears the stored reason: i2 goes from "N:Não Enviado" to "S:" with nothing
    // after it.
    EXPECT_EQ(estados(c.db()), (std::vector<std::string>{"i1:S:", "i2:S:", "i3:S:"}));
}

TEST(FinalizaExpedicao, ARefusedOrUnansweredCloseIsShownAndAConferenceWithoutItemsIsNotClosed)
{
    // A coded refusal shows the server's own STATUS text. "OK" without CODSTATUS is not taken as
    // success and gives the fixed message instead.
    const std::pair<ScriptedReply, std::string> casos[] = {
        {ScriptedReply::json({{"STATUS", "Carga faturada"}, {"CODSTATUS", "200"}}), "Carga faturada"},
        {ScriptedReply::json({{"STATUS", "OK"}}), "Conferência não finalizada: Não Enviado"},
    };
    for (const auto& [resposta, texto] : casos) {
        ConnectedClient c;
        // The item is stored as already sent, so the check for pending items passes and the close
        // really reaches the server.
        conferido(c.db(), kPedido345, "i1", 0, "S");
        c.server.onPost("EXPEDICAOFINALIZA", resposta);
        EXPECT_EQ(testsupport::errorOf([&] { SetServerFinalizaExpedicao(*c.conn, c.db(), kPedido345, kOperador); }),
                  texto);
        // One request for each close: a failed answer is reported, not retried.
        EXPECT_EQ(c.server.requests("EXPEDICAOFINALIZA").size(), 1u);
    }
    // An empty conference has no unsent items either, so counting those would let it through; it
    // needs its own check, made before anything is posted.
    ConnectedClient vazio;
    EXPECT_EQ(testsupport::errorOf([&] { SetServerFinalizaExpedicao(*vazio.conn, vazio.db(), kPedido345, kOperador); }),
              " Não é possível finalizar Conferencia sem produtos. ");
    EXPECT_TRUE(vazio.server.requests("EXPEDICAOFINALIZA").empty());
}

TEST(EtiquetasExpedicao, LabelIdsAndTheirCards)
{
    // The id depends on which numbers are present. An order alone is its NUNOTA, 345. A load is
    // the company followed by the load on six digits, 2 and 000088. An order of a load adds the
    // order on seven digits, giving 2000088 and 0000345. An empty text and "0" both count as no
    // number, and with neither number the whole card stays empty.
    struct Caso {
        const char* nome;
        Linha linha;
        std::string id, topo, rodape;
    } pedidos[] = {
        {"pedido",
         {{"CODEMP", 1}, {"ORDEMCARGA", 0}, {"NUNOTA", 345}, {"QTDVOL", 5}},
         "345",
         " NRO. ÚNICO 345",
         " QUANTIDADE DE VOLUMES 5"},
        {"carga",
         {{"CODEMP", 2}, {"ORDEMCARGA", 88}, {"NUNOTA", 0}, {"QTDVOL", 1}},
         "2000088",
         " EMPRESA 2     CARGA 88",
         " QUANTIDADE DE VOLUMES 1"},
        {"pedido da carga",
         {{"CODEMP", 2}, {"ORDEMCARGA", "88"}, {"NUNOTA", "345"}, {"QTDVOL", 2}},
         "20000880000345",
         " EMPRESA 2     CARGA 88 NRO. ÚNICO 345",
         " QUANTIDADE DE VOLUMES 2"},
        {"nenhum", {{"CODEMP", 2}, {"ORDEMCARGA", ""}, {"NUNOTA", "0"}}, "", "", ""},
    };
    for (const Caso& caso : pedidos) {
        SCOPED_TRACE(caso.nome);
        const CartaoEtiqueta c = CartaoPedido(caso.linha);
        EXPECT_EQ(c.id, caso.id);
        EXPECT_EQ(c.topo, caso.topo);
        EXPECT_EQ(c.rodape, caso.rodape);
    }
    const CartaoEtiqueta v = CartaoVolume({{"CODPARC", "501"},
                                           {"NOMEPARC", "MERCADO"},
                                           {"IDVOLUMECX", 2},
                                           {"CODEMP", 1},
                                           {"ORDEMCARGA", 0},
                                           {"NUNOTA", 345},
                                           {"CODPROD", ""},
                                           {"DESCRPROD", ""}});
    // A volume id joins company, load, order and volume without padding: 1, 0, 345 and 2 give
    // 103452. The zero of the missing load is kept as a digit.
    EXPECT_EQ(v.id, "103452");
    EXPECT_EQ(v.topo, " NRO. ÚNICO \n345");
    EXPECT_EQ(v.rodape, "VOLUME 2");
    EXPECT_EQ(v.parceiro, "501   MERCADO");
    EXPECT_EQ(v.produto, "");
    // With NUNOTA 0 the heading falls back to the load. The row has no partner or product columns,
    // so absent fields must be tolerated.
    EXPECT_EQ(CartaoVolume({{"CODEMP", 2}, {"ORDEMCARGA", 88}, {"NUNOTA", 0}, {"IDVOLUMECX", 0}}).topo, " CARGA \n88");
}

TEST(EtiquetasExpedicao, TheLabelDataCountVolumesAndConfirmingMarksEveryItemOfTheOrder)
{
    testsupport::TestDatabase base;
    TDMConn& db = *base.db;
    // Nothing is stored yet, and missing data is reported as an error, not returned as an empty
    // list.
    EXPECT_EQ(testsupport::errorOf([&] { GetDadosEtiquetaPedido(db, kPedido345); }),
              "Dados de Itens Expedidos não localizado!");
    cabecalhoLocal(db, kPedido345);
    // The fourth argument is the volume: v1 and v2 are in volumes 1 and 2, while a, b and c share
    // volume 0. The order label counts 5, the two volumes plus three loose items, yet there are
    // three volume labels, because the loose items share 103450.
    conferido(db, kPedido345, "v1", 1);
    conferido(db, kPedido345, "v2", 2, "S");
    for (const char* id : {"a", "b", "c"})
        conferido(db, kPedido345, id, 0);
    // An item of order 999 is there to show if a query or the confirmation reaches beyond its own
    // order.
    conferido(db, {1, 0, 999, 1}, "outro", 0);

    const auto pedido = GetDadosEtiquetaPedido(db, kPedido345);
    ASSERT_EQ(pedido.size(), 1u);
    EXPECT_EQ(TextoDaLinha(pedido[0], "QTDVOL"), "5");
    EXPECT_EQ(TextoDaLinha(pedido[0], "NOMEPARC"), "MERCADO BOA VISTA");
    std::vector<std::string> volumes;
    for (const Linha& l : GetDadosEtiquetaVolume(db, kPedido345))
        volumes.push_back(IdEtiquetaVolume(l));
    EXPECT_EQ(volumes, (std::vector<std::string>{"103450", "103451", "103452"}));

    EXPECT_FALSE(PossuiEtiquetaImpressa(db, kPedido345));
    // Confirming writes the IDETQ of the given line into ETQVOLUME on the items of the order;
    // those filled values are what PossuiEtiquetaImpressa looks for.
    ConfirmaEtiquetas(db, kPedido345, {Linha{{"IDETQ", "345"}}});
    EXPECT_TRUE(PossuiEtiquetaImpressa(db, kPedido345));
    // Sent items too; never another order's.
    EXPECT_EQ(firstColumn(db,
                          "SELECT IDMOBILE || '=' || IFNULL(CAST(ETQVOLUME AS TEXT),'') FROM TBEXPEDEITENSEXPEDIDOS "
                          "ORDER BY IDMOBILE"),
              (std::vector<std::string>{"a=345", "b=345", "c=345", "outro=", "v1=345", "v2=345"}));
}

// Another company's rows on the device, on a load, for the same order number: the send, the close, the count
// of pending items, the comparison and the product list of company 1's loose order never touch them.
TEST(FinalizaExpedicao, TheWorkOfOneCompanyLeavesAnotherCompanysRowsAlone)
{
    // Order number and sequence match those of kPedido345, so just CODEMP and ORDEMCARGA tell the
    // two apart. A query that filters by NUNOTA alone would mix them.
    const ChaveDocumento outra{2, 88, 345, 1};
    ConnectedClient c;
    conferido(c.db(), outra, "b1", 0);
    conferido(c.db(), outra, "b2", 0);
    solicitado(c.db(), outra, 10, 7);
    // Company 1 has no rows yet, so any item found at this point would belong to company 2.
    EXPECT_FALSE(PossuiItensConferidos(c.db(), kPedido345));
    EXPECT_TRUE(AbreConsultaITENSSeparados(c.db(), kPedido345, 0, 10, "").empty());

    conferido(c.db(), kPedido345, "a1", 0);
    solicitado(c.db(), kPedido345, 10, 1);
    // The refusal of b1 acts as a tripwire: if company 1's send picked up that row, it would stop
    // with this text.
    respostasPorItem(c.server,
                     {{"b1", ScriptedReply::json({{"STATUS", "Pedido de outra empresa"}, {"CODSTATUS", "300"}})}});
    c.server.onPost("EXPEDICAOFINALIZA", kAceito);

    EXPECT_TRUE(PossuiItensConferidos(c.db(), kPedido345));
    // One pending item, not three: b1 and b2 are unsent too but belong to the other key.
    EXPECT_EQ(ItensNaoEnviados(c.db(), kPedido345), 1);
    const Comparativo comp = ComparativoConferencia(c.db(), kPedido345);
    ASSERT_EQ(comp.solicitados.size(), 1u);
    EXPECT_EQ(InteiroDaLinha(comp.solicitados[0], "CODEMP"), 1);
    // One conferred against one requested. Counting company 2's items as well would make it 3 and
    // turn a matching line into a difference.
    EXPECT_EQ(DecimalDaLinha(comp.solicitados[0], "QTDCONF"), DecimalDaLinha(comp.solicitados[0], "QTDNEG"));
    EXPECT_TRUE(comp.naoSolicitados.empty());
    EXPECT_FALSE(PossuiDiferencas(c.db(), kPedido345));
    const auto produtos = AbreConsultaProdutos(c.db(), kPedido345);
    ASSERT_EQ(produtos.size(), 1u);
    // The quantity is 1; summed over both companies it would be 8.
    EXPECT_EQ(DecimalDaLinha(produtos[0], "QTDNEG"), 1);

    SetServerExpedicao(*c.conn, c.db(), kPedido345, "", kOperador);
    SetServerFinalizaExpedicao(*c.conn, c.db(), kPedido345, kOperador);
    EXPECT_EQ(postados(c.server), (std::vector<std::string>{"a1"}));
    ASSERT_EQ(c.server.requests("EXPEDICAOFINALIZA").size(), 1u);
    EXPECT_EQ(json::parse(c.server.requests("EXPEDICAOFINALIZA")[0].body).at(0).at("CODEMP"), 1);
    // The b rows still read null, so the send of company 1 did not even mark them as pending.
    EXPECT_EQ(estados(c.db()), (std::vector<std::string>{"a1:S:", "b1:null:", "b2:null:"}));
    // A null state counts as not sent, just as N does.
    EXPECT_EQ(ItensNaoEnviados(c.db(), outra), 2);

    // The other company's own work still sees its two rows, and its refusal stays with it.
    EXPECT_EQ(AbreConsultaITENSSeparados(c.db(), outra, 0, 10, "").size(), 2u);
    EXPECT_EQ(testsupport::errorOf([&] { SetServerExpedicao(*c.conn, c.db(), outra, "", kOperador); }),
              "Pedido de outra empresa");
    // b1 was refused and b2 not reached, so both go from null to N, while a1 keeps the S of its
    // own send.
    EXPECT_EQ(estados(c.db()), (std::vector<std::string>{"a1:S:", "b1:N:", "b2:N:"}));
}
