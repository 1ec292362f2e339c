// Every send of the operations, answered with a reply that lacks what the send reads from it: an object
// with other members, a status row without the document or row the send reads, an empty result, an empty
// object or array. Each send is run as its screen's worker runs it, against the scripted server, and the
// table holds what the operator is told and what the device keeps: the rows stay unsent and nothing is
// taken as done. Where a send's own rule says what a reply without CODSTATUS means (picking's and
// dispatch's "Não Enviado", a close that did not take, receiving's and loading's finish that counts it as
// done, put-away's post that needs STATUS), that rule is what the table holds; every other send says the
// reply came incomplete.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/data/GetReply.h"
#include "core/db/TDMConn.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "dispatch/DispatchFixture.h"
#include "dispatch/Embarque.h"
#include "dispatch/FinalizaExpedicao.h"
#include "inventory/InventarioEnvio.h"
#include "picking/EnvioSeparacao.h"
#include "picking/FaturaRequisicao.h"
#include "picking/FinalizaFixture.h"
#include "picking/FinalizaSeparacao.h"
#include "picking/PickingFixture.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "putaway/Armazenagem.h"
#include "receiving/ConferenciaFixture.h"
#include "receiving/FinalizaEntrada.h"
#include "support/ServerFixture.h"
#include "transfers/TransfereDocumento.h"
#include "transfers/TransfereFixture.h"

namespace {

using json = nlohmann::ordered_json;
using testsupport::ConnectedClient;
using testsupport::firstColumn;
using testsupport::ScriptedReply;

// The replies every send is tried with.
const json kOutrosMembros = {{"FOO", 1}};
// The nesting is an array of rows inside result, so this is one row holding a success CODSTATUS
// and nothing that says which document it is about.
const json kLinhaSemDocumento = {{"result", json::array({json::array({{{"CODSTATUS", "100"}}})})}};
const json kResultadoVazio = {{"result", json::array()}};

// Gives the five common replies followed by the ones particular to a send. A reply added here is
// tried against each case that calls this function, so it must lead to the same text and state in
// all of them.
std::vector<json> semMembros(std::vector<json> outras = {})
{
    std::vector<json> r = {kOutrosMembros, kLinhaSemDocumento, kResultadoVazio, json::object(), json::array()};
    r.insert(r.end(), outras.begin(), outras.end());
    return r;
}

// One case of the table. The test runs prepara, responde, envia and estado in that order for each
// entry of respostas, on a new client each time, and compares with texto and estadoEsperado. The
// entries in envios() are filled by position, so the order of these fields matters.
struct Envio {
    const char* caso;  // the name of its test
    const char* nome;
    std::function<void(ConnectedClient&)> prepara;  // the rows on the device and the other replies the send needs
    std::function<void(ConnectedClient&, const json&)> responde;  // the reply tried, where the send asks for it
    std::vector<json> respostas;
    std::function<std::string(ConnectedClient&)> envia;  // the send; what it ends with when it throws nothing
    // A single text for all of respostas: a reply that needs a different message needs its own
    // case.
    std::string texto;                                   // what the send fails with (or ends with)
    std::function<std::vector<std::string>(ConnectedClient&)> estado;  // what the device keeps afterwards
    std::vector<std::string> estadoEsperado;
};

// The method name is captured by value because the returned function runs long after the argument
// is gone.
std::function<void(ConnectedClient&, const json&)> post(std::string metodo)
{
    return [metodo](ConnectedClient& c, const json& r) { c.server.onPost(metodo, ScriptedReply::json(r)); };
}

// Reads the device through the first column only, so a query that checks several columns must join
// them into one text, as "m1|N|Não Enviado" does.
std::function<std::vector<std::string>(ConnectedClient&)> consulta(std::string sql)
{
    return [sql](ConnectedClient& c) { return firstColumn(c.db(), sql); };
}

// Puts the number of requests for a method in the same text form as the rows, so estado can also
// prove that a later step was not asked: "INVENTARIO:0".
std::string pedidos(ConnectedClient& c, const std::string& metodo)
{
    return metodo + ":" + std::to_string(c.server.requests(metodo).size());
}

// Receiving: the note whose count is finished.
const receiving::ChaveDocumento kNota{3, 500, 9001, 2};

// Picking and requisitions: the pick of the journal rows.
picking::TPedido pickDe(const picking::DefinicaoSeparacao& def)
{
    picking::TPedido p;
    // Picking is identified with 500 and 7, a requisition with 0 and 9; the 9 matches the
    // SEQUENCIACOL of the header row inserted in fechamentoSeparacao.
    p.SetIDPedido(def.separacao ? 500 : 0, 9001, 40, "P", 3, def.separacao ? 7 : 9);
    return p;
}

std::string diarioSeparacao(const picking::DefinicaoSeparacao& def)
{
    // In SQLite joining with NULL gives NULL, so IFNULL keeps a row without a reason readable as
    // "m1|S|". ORDER BY fixes the order that the expected list is compared in.
    return "SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' || IFNULL(MOTIVONAOENVIO,'') FROM " +
           std::string(def.tabelaSeparados) + " ORDER BY IDMOBILE";
}

// Builds the same case for picking and requisitions, which differ only in def. The lambdas keep
// def by reference after this call returns, so pass only a definition that lives as long as the
// tests.
Envio envioSeparacao(const picking::DefinicaoSeparacao& def, const char* caso, const char* nome)
{
    return {caso,
            nome,
            [&def](ConnectedClient& c) { pickingtest::journal(c.db(), def, 500, 9001, 10, 1, 1, "N", "N", "m1"); },
            post(std::string(def.metodoEnvio)),
            semMembros(),
            [&def](ConnectedClient& c) {
                // Reaching the return would mean the reply was taken. The expected text is the
                // failure's, and the journal row must stay "N" with that same text as its reason.
                picking::EnviaItensSeparados(def, c.db(), *c.conn, pickDe(def), 12);
                return std::string("enviado");
            },
            envio::kNaoEnviado,
            consulta(diarioSeparacao(def)),
            {"m1|N|Não Enviado"}};
}

Envio fechamentoSeparacao(const picking::DefinicaoSeparacao& def, const char* caso, const char* nome)
{
    return {caso,
            nome,
            [&def](ConnectedClient& c) {
                // The row is journalled as already sent ("S"), so the items are out of the way and
                // the close alone decides the result.
                pickingtest::journal(c.db(), def, 500, 9001, 10, 1, 1, "S", "N", "m1");
                // A requisition also gets a header row, whose 9 and 9001 are the numbers pickDe
                // puts in the pick.
                if (!def.separacao)
                    c.db().execute("INSERT INTO TBATENDEREQCAB (SEQUENCIACOL, CODEMP, NUNOTA, CODPARC, CODTIPOPER,"
                                   " CODTIPOPERDESTINO) VALUES (9, 3, 9001, 5, 1200, 1300)");
            },
            post(def.separacao ? "SEPARACAOFINALIZA" : "ATENDEREQUISICAOFINALIZA"),
            semMembros(),
            [&def](ConnectedClient& c) {
                // Only a close that took goes on to the invoicing of a requisition.
                return std::string(picking::FinalizaSeparacao(def, c.db(), *c.conn, 12, pickDe(def)).aceito
                                       ? "fechada"
                                       : "não fechada");
            },
            "não fechada",
            consulta(diarioSeparacao(def)),
            {"m1|S|"}};
}

// Transfers: a document with one item, stored and not sent.
std::string documentoTransferencia(ConnectedClient& c, const transfers::TransfereVariante& v)
{
    // The master rows go in first, because the Carrega calls below are handed this database to
    // load the companies and the operation type.
    transfertest::mestres(c.db());
    transfers::TCabecalho h = transfers::NovoCabecalho(12);
    h.FEmpresaOrig = transfers::CarregaEmpresa(c.db(), 3, 0);
    // Only a variant with a destination company gets the second one, loaded with the 3 in the
    // other argument.
    if (v.empresaDestino)
        h.FEmpresaDest = transfers::CarregaEmpresa(c.db(), 0, 3);
    h.FTIPO = transfers::CarregaTipoOperacao(c.db(), v, {});
    transfers::TProdutoContado i;
    i.temProduto = true;
    i.CODPROD = "10";
    i.DESCRPROD = "ARROZ TIPO 1 5KG";
    i.temUnidade = true;
    i.CODVOL = "CX";
    i.DESCRVOL = "CX";
    i.QUANTIDADE = 12;
    i.FQtdContadaTela = 3;
    // Stored last, once header and item are filled; the row must then read as unsent for the send
    // to have something to lose.
    transfers::Gravar(c.db(), v, h, i);
    return h.FIDKELM;
}

// Builds the case for both transfer variants. Besides the common replies it tries a result whose
// row is empty, one holding a bare number, a receipt without any id, and a receipt for another
// document.
Envio envioTransferencia(const transfers::TransfereVariante& v, const char* caso, const char* nome)
{
    const json recibo = {{"CODSTATUS", "100"}, {"STATUS", "OK"}};
    // A complete success receipt except that its IDMOBILE is another one. Taking it would store 77
    // as this document's NUNOTAERP, so the expected state keeps 0 there.
    const json deOutro = {{"IDMOBILE", "u1dh000000000000r1"}, {"CODSTATUS", "100"}, {"NUNOTAERP", "77"}};
    return {caso,
            nome,
            [&v](ConnectedClient& c) { documentoTransferencia(c, v); },
            post(v.metodoEnvio),
            semMembros({{{"result", json::array({json::array()})}},
                        {{"result", json::array({json::array({5})})}},
                        {{"result", json::array({json::array({recibo})})}},
                        {{"result", json::array({json::array({deOutro})})}}}),
            [&v](ConnectedClient& c) {
                // prepara returns nothing, so the id is read back from the table. If no document
                // was stored, at(0) throws something other than AppError and the test fails
                // instead of comparing a text.
                const std::string id = firstColumn(c.db(), "SELECT IDKELM FROM " + std::string(v.tabelaCab)).at(0);
                const transfers::ResultadoEnvio r = transfers::EnviaTransferencia(*c.conn, c.db(), v, id);
                // The send may report a refusal by returning instead of throwing; its status then
                // stands in for the exception text, so both ways are held to the same message.
                return r.aceito ? std::string("enviado") : r.status;
            },
            GetReply::kIncompleteReply,
            consulta("SELECT ENVIADO || '|' || NUNOTAERP || '|' || MSGERRO FROM " + std::string(v.tabelaCab)),
            {"N|0|"}};
}

// Inventory: the count of one pending line.
inventory::TCTE contagem()
{
    inventory::TCTE c;
    // Date, company 3, sequence 2 and location 101 match the TBINVENTITE row of the
    // InventarioLinhas case. Change them together, or the send finds no line.
    c.SetCTE("2024-03-05", 3, 2, "N", 101);
    return c;
}

std::vector<Envio> envios()
{
    const auto pedidoErp = [](ConnectedClient& c) {
        // Points the ERP address at the scripted server, so the login is answered there and shows
        // up among the requests the case counts.
        pickingtest::parametroErp(c.db(), c.server.host() + ":" + c.server.portText());
    };
    return {
        {"Recebimento",
         "receiving's finish counts a reply without CODSTATUS as done",
         [](ConnectedClient& c) {
             c.db().execute(
                 "INSERT INTO TBPARAMETROS (CHAVE, TIPO, LOGICO) VALUES ('UTILIZACONFPALLETENTRADA', 'L', 'N')");
             receivingtest::cabecalhoLocal(c.db(), kNota, "9");
             // A counted quantity of 4. It reappears as "1 4.0" in the expected state: one row,
             // and SQLite's TOTAL gives a floating-point sum.
             receivingtest::conferido(c.db(), kNota, 0, 10, 4);
             // The note's status answers normally, so only the reply to ENTRADASFINALIZA varies.
             c.server.onGet("ENTRADASSTATUSCARGANOTA",
                            ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})));
         },
         post("ENTRADASFINALIZA"),
         semMembros(),
         [](ConnectedClient& c) {
             receiving::EnviaContagem(*c.conn, c.db(), 12, kNota);
             return std::string("finalizada");
         },
         "finalizada",
         consulta("SELECT COUNT(*) || ' ' || TOTAL(QTDNEG) FROM TBENTRADASITENSCONFERIDOS"),
         {"1 4.0"}},

        {"Armazenagem",
         "put-away's post needs STATUS",
         [](ConnectedClient&) {},
         post("ENDERECAMENTOPALLET"),
         semMembros(),
         [](ConnectedClient& c) {
             // No rows are prepared, because the reading is passed in directly. What proves the
             // failure stopped the work is that ArmazenagemPRODUTIVIDADE was not requested.
             putaway::TLeituraArmazenagem l;
             l.IdPallet = "5501";
             l.CodProd = "10";
             putaway::ConfirmarLote(c.db(), *c.conn, 12, l, "EDR-A0102", 120, "20240715");
             return std::string("armazenado");
         },
         "Não foi possível realizar o Endereçamento",
         [](ConnectedClient& c) { return std::vector<std::string>{pedidos(c, "ArmazenagemPRODUTIVIDADE")}; },
         {"ArmazenagemPRODUTIVIDADE:0"}},

        envioSeparacao(picking::kSeparacao, "SeparacaoItens", "picking's items are marked \"Não Enviado\""),
        envioSeparacao(picking::kRequisicao, "RequisicaoItens", "requisition's items are marked \"Não Enviado\""),
        fechamentoSeparacao(picking::kSeparacao, "SeparacaoFechamento", "picking's close does not take"),
        fechamentoSeparacao(picking::kRequisicao, "RequisicaoFechamento", "requisition's close does not take"),

        {"RequisicaoFaturamento",
         "requisition's invoicing needs the ERP session",
         pedidoErp,
         [](ConnectedClient& c, const json& r) {
             // The login is a GET on an ERP route, so it is scripted by verb and path rather than
             // through post().
             c.server.onRoute("GET", pickingtest::kLoginErp, ScriptedReply::json(r));
         },
         // The ERP's login reply keeps its own rule: an empty object or array reads "Nenhum dado encontrado.".
         {kOutrosMembros, kLinhaSemDocumento, kResultadoVazio, {{"responseBody", {{"status", "1"}}}}},
         [](ConnectedClient& c) {
             const auto arquivo = c.database.folder / "erp.ini";
             // The temporary stream closes at the end of this statement, so the file is complete
             // before AppSettings reads it.
             std::ofstream(arquivo) << "[erp]\nuser = ana\npassword = pw\n";
             std::string sessao;
             picking::FaturaRequisicao(c.db(), *c.conn, AppSettings(arquivo), sessao, 9001, 1300);
             return std::string("faturada");
         },
         "Nenhum dado encontrado no responseBody",
         [](ConnectedClient& c) {
             std::vector<std::string> r{picking::RequisicaoFaturada(c.db(), 9001) ? "faturada" : "não faturada"};
             // Lists each request the send made, so an invoicing call after the failed login would
             // add an entry and break the match. The query string is cut off; a target without '?'
             // stays whole, since substr accepts npos.
             for (const auto& p : c.server.requests())
                 r.push_back(p.verb + " " + p.target.substr(0, p.target.find('?')));
             return r;
         },
         // The login alone: no invoicing is asked.
         {"não faturada", std::string("GET ") + pickingtest::kLoginErp}},

        {"ExpedicaoItens",
         "dispatch's items are marked \"Não Enviado\" and the conference stays open",
         [](ConnectedClient& c) {
             dispatchtest::conferido(c.db(), dispatchtest::kPedido345, "i1", 0);
             // The close is scripted to succeed, so a conference that stays open can only be due
             // to the unsent item.
             c.server.onPost("EXPEDICAOFINALIZA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
         },
         post("EXPEDEETQDADOCA"),
         semMembros(),
         [](ConnectedClient& c) {
             // Items first, then the close, as the order matters: the row left as "N" is the 1
             // item named in the message, and the close is not posted.
             dispatch::SetServerExpedicao(*c.conn, c.db(), dispatchtest::kPedido345, "", 12);
             dispatch::SetServerFinalizaExpedicao(*c.conn, c.db(), dispatchtest::kPedido345, 12);
             return std::string("finalizada");
         },
         "Conferência não finalizada: 1 item não foi enviado.",
         [](ConnectedClient& c) {
             auto r = firstColumn(c.db(), "SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' || "
                                          "IFNULL(MOTIVONAOENVIO,'') FROM TBEXPEDEITENSEXPEDIDOS");
             // Adds the request count after the rows, so one comparison covers what the device
             // keeps and what the server was asked.
             r.push_back(pedidos(c, "EXPEDICAOFINALIZA"));
             return r;
         },
         {"i1|N|Não Enviado", "EXPEDICAOFINALIZA:0"}},

        {"ExpedicaoFechamento",
         "dispatch's close does not take",
         [](ConnectedClient& c) { dispatchtest::conferido(c.db(), dispatchtest::kPedido345, "i1", 0, "S"); },
         post("EXPEDICAOFINALIZA"),
         semMembros(),
         [](ConnectedClient& c) {
             // The item was prepared as sent ("S"), so the close does reach the server. Its
             // failure must leave the row as it was, without a reason written to it.
             dispatch::SetServerFinalizaExpedicao(*c.conn, c.db(), dispatchtest::kPedido345, 12);
             return std::string("finalizada");
         },
         std::string("Conferência não finalizada: ") + envio::kNaoEnviado,
         consulta("SELECT IDMOBILE || '|' || ENVIADO || '|' || IFNULL(MOTIVONAOENVIO,'') FROM TBEXPEDEITENSEXPEDIDOS"),
         {"i1|S|"}},

        {"Embarque",
         "loading's finish counts a reply without CODSTATUS as done",
         [](ConnectedClient& c) {
             c.db().execute("INSERT INTO TBEMBARCAITENSEMBARCADO (CODEMP, ORDEMCARGA, NUNOTA, CODPROD, DESCRPROD, "
                            "CONTROLE, CODVOL, IDPALLET, QTDNEG, QTDNEGTELA, NUVOLUME, ETQVOLUME) VALUES "
                            "(1, 88, 0, '10', 'ARROZ', '', 'CX', '0', 24, 2, '0', '2000088')");
         },
         post("EMBARQUEFINALIZA"),
         semMembros(),
         [](ConnectedClient& c) {
             // Company 1, load 88 and note 0 are the values of the prepared row, from which the
             // body is built.
             const dispatch::TEmbarque carga(1, 88, 0);
             // The post returning without an exception is the "done" of this case. The loaded row
             // is still on the device afterwards, which the expected count of 1 holds.
             dispatch::PostEmbarqueFinaliza(*c.conn, dispatch::CorpoFinalizaEmbarque(c.db(), carga, 12));
             return std::string("finalizado");
         },
         "finalizado",
         consulta("SELECT COUNT(*) FROM TBEMBARCAITENSEMBARCADO"),
         {"1"}},

        envioTransferencia(transfers::VarianteEmpresas(), "TransferenciaEmpresas", "company transfer"),
        envioTransferencia(transfers::VarianteLocais(), "TransferenciaLocais", "location transfer"),

        {"InventarioLinhas",
         "inventory's lines",
         [](ConnectedClient& c) {
             // The pending line has ENVIADO 'N' and product 10, the number the refusal text names.
             c.db().execute("INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, "
                            "CONTROLE, QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, SEQUENCIABIPE) VALUES "
                            "('2024-03-05', 2, 3, 101, 10, 'ARROZ', '', 5, 1, 12, 'a', 'N', 1)");
         },
         post("INVENTARIO"),
         // A status without the line it is about.
         semMembros({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}}),
         [](ConnectedClient& c) {
             // Refused lines come back as a result and are turned into text here, so this case
             // compares a returned list, not an exception.
             return inventory::TextoRecusas(inventory::EnviaInventario(*c.conn, c.db(), contagem()));
         },
         std::string("Itens não enviados (continuam pendentes):\nProduto 10: ") + GetReply::kIncompleteReply,
         consulta("SELECT IDMOBILE || '|' || ENVIADO FROM TBINVENTITE"),
         {"a|N"}},

        {"InventarioFechamento",
         "inventory's finish of a count",
         [](ConnectedClient&) {},
         post("CTEOPE"),
         semMembros(),
         [](ConnectedClient& c) {
             // Without pending lines on the device, the finish goes to CTEOPE with no INVENTARIO
             // request, which the expected "INVENTARIO:0" checks along with the message.
             inventory::FinalizaContagem(*c.conn, c.db(), contagem(), 12);
             return std::string("finalizada");
         },
         "O servidor não confirmou a finalização da contagem: confira a contagem e finalize de novo.",
         [](ConnectedClient& c) { return std::vector<std::string>{pedidos(c, "INVENTARIO")}; },
         {"INVENTARIO:0"}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Envio.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Envio& e, std::ostream* os) { *os << e.nome; }

}  // namespace

class RespostasDosEnvios : public ::testing::TestWithParam<Envio> {};

TEST_P(RespostasDosEnvios, AReplyWithoutWhatTheSendReadsIsToldAndLeavesTheRowsUnsent)
{
    const Envio& envio = GetParam();
    for (const json& resposta : envio.respostas) {
        SCOPED_TRACE(std::string(envio.nome) + ": " + resposta.dump());
        // A new client for each reply, so rows marked or requests made under one reply cannot
        // affect the next.
        ConnectedClient c;
        envio.prepara(c);
        envio.responde(c, resposta);
        // Drops the requests made while connecting and preparing. The counts in estado then cover
        // the send alone, and an expected 0 is meaningful.
        c.server.clearRequests();
        std::string texto;
        try {
            texto = envio.envia(c);
        } catch (const AppError& e) {
            // Only AppError becomes the text the operator is told. Any other exception escapes and
            // fails the test.
            texto = e.what();
        }
        EXPECT_EQ(texto, envio.texto);
        // Read after the send, whether it returned or threw, so a row marked as sent before the
        // failure would be noticed.
        EXPECT_EQ(envio.estado(c), envio.estadoEsperado);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and they must be unique,
// which is why caso is kept apart from the free text in nome.
INSTANTIATE_TEST_SUITE_P(Envios, RespostasDosEnvios, ::testing::ValuesIn(envios()),
                         [](const auto& info) { return std::string(info.param.caso); });
