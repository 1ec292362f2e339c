// The server client against replies that real HTTP gives between it and the server: redirects, a reply
// cut before its length, a connection closed with no reply, compressed bodies, a body nested far too
// deep, a body that inflates far past the bound of a reply. One table per kind of request, run through a real download
// (the companies, into TBEMP) and a real send (an inventory line, marked sent in TBINVENTITE): what the operator is
// told, what the device keeps, and what each server received.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/GetReply.h"
#include "core/data/ReplyMeter.h"
#include "core/db/TDMConn.h"
#include "core/server/CurlFailure.h"
#include "core/server/MasterData.h"
#include "core/server/TConnWS.h"
#include "inventory/InventarioEnvio.h"
#include "platform/AppError.h"
#include "support/ServerFixture.h"

namespace {

using json = nlohmann::ordered_json;
using testsupport::ConnectedClient;
using testsupport::firstColumn;
using testsupport::ScriptedReply;
using testsupport::ScriptedServer;

// What the client is told, the rows the device keeps, and the requests each server received.
struct Desfecho {
    std::string texto;  // empty: done without a failure
    std::vector<std::string> linhas;
    std::vector<std::string> pedidos;       // "VERB METHOD" on the application server
    std::vector<std::string> pedidosOutro;  // on another server
};

struct Caso {
    std::string nome;
    // Scripts the reply; the first server is the client's, the second another one on its own port.
    std::function<void(ScriptedServer&, ScriptedServer&)> responde;
    // The outcome; the ports of both servers fill it in.
    std::function<Desfecho(const std::string& porta, const std::string& portaOutro)> esperado;
};

std::vector<std::string> pedidos(const ScriptedServer& server)
{
    std::vector<std::string> r;
    for (const auto& p : server.requests())
        r.push_back(p.verb + " " + p.serverMethod);
    return r;
}

std::string endereco(const std::string& porta, const std::string& metodo)
{
    return "http://127.0.0.1:" + porta + "/Kelm/rest/TSMCOLETORKELM/" + metodo;
}

ScriptedReply cortada(ScriptedReply r)
{
    r.drop = true;
    return r;
}

template <class F> std::string textoDe(F&& f)
{
    try {
        return f();
    } catch (const AppError& e) {
        return e.what();
    }
}

void roda(const std::vector<Caso>& casos, const std::function<void(ConnectedClient&)>& prepara,
          const std::function<std::string(ConnectedClient&)> pede, const std::string& consulta)
{
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ConnectedClient c;
        ScriptedServer outro("ADMIN", testsupport::testPassword());
        prepara(c);
        k.responde(c.server, outro);
        c.server.clearRequests();
        const Desfecho esperado = k.esperado(c.server.portText(), outro.portText());
        const std::string texto = textoDe([&] { return pede(c); });
        EXPECT_EQ(texto, esperado.texto);
        EXPECT_EQ(firstColumn(c.db(), consulta), esperado.linhas);
        EXPECT_EQ(pedidos(c.server), esperado.pedidos);
        EXPECT_EQ(pedidos(outro), esperado.pedidosOutro);
    }
}

}  // namespace

// A download of the companies: stored only from a whole reply of the server it was asked of; a redirect
// is followed to that server alone, with its credentials (the scripted server refuses a request without
// them).
TEST(RespostasHttp, ADownloadStoresOnlyAWholeReplyOfItsOwnServer)
{
    const json linhas = json::array({{{"CODEMP", 2}, {"NOMEFANTASIA", "NOVA"}}});
    const ScriptedReply inteira = ScriptedReply::rows(linhas);
    const std::vector<std::string> nova{"2|NOVA"}, velha{"1|VELHA"};
    const std::vector<std::string> umPedido{"GET EMPRESAS"};
    const auto desfecho = [](std::string texto, std::vector<std::string> linhas, std::vector<std::string> pedidos,
                             std::vector<std::string> outro = {}) {
        return [=](const std::string&, const std::string&) { return Desfecho{texto, linhas, pedidos, outro}; };
    };
    const std::vector<Caso> casos = {
        {"a plain reply", [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", inteira); },
         desfecho("", nova, umPedido)},
        {"gzip", [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", inteira.compressed("gzip")); },
         desfecho("", nova, umPedido)},
        {"deflate", [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", inteira.compressed("deflate")); },
         desfecho("", nova, umPedido)},
        {"301 to its own server",
         [&](ScriptedServer& s, ScriptedServer&) {
             s.onGet("EMPRESAS", ScriptedReply::redirect(301, endereco(s.portText(), "EMPRESASNOVO/42")));
             s.onGet("EMPRESASNOVO", inteira);
         },
         desfecho("", nova, {"GET EMPRESAS", "GET EMPRESASNOVO"})},
        {"307 to a path of its own server",
         [&](ScriptedServer& s, ScriptedServer&) {
             s.onGet("EMPRESAS", ScriptedReply::redirect(307, "/Kelm/rest/TSMCOLETORKELM/EMPRESASNOVO/42"));
             s.onGet("EMPRESASNOVO", inteira);
         },
         desfecho("", nova, {"GET EMPRESAS", "GET EMPRESASNOVO"})},
        {"302 to another port",
         [&](ScriptedServer& s, ScriptedServer& outro) {
             s.onGet("EMPRESAS", ScriptedReply::redirect(302, endereco(outro.portText(), "EMPRESAS/42")));
             outro.onGet("EMPRESAS", inteira);
         },
         [&](const std::string&, const std::string& portaOutro) {
             return Desfecho{"O servidor redirecionou a requisição para outro servidor (http://127.0.0.1:" +
                                 portaOutro + "); o redirecionamento não foi seguido.",
                             velha,
                             umPedido,
                             {}};
         }},
        {"cut before its length", [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", cortada(inteira)); },
         desfecho(CurlFailureText(CURLE_PARTIAL_FILE), velha, umPedido)},
        {"no reply", [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", ScriptedReply::hungUp()); },
         desfecho(CurlFailureText(CURLE_GOT_NOTHING), velha, umPedido)},
        {"nested 200,000 deep",
         [&](ScriptedServer& s, ScriptedServer&) { s.onGet("EMPRESAS", ScriptedReply::nested(200000, false)); },
         desfecho(GetReply::kUnreadableReply, velha, umPedido)},
    };
    roda(
        casos,
        [](ConnectedClient& c) { c.db().execute("INSERT INTO TBEMP (CODEMP, NOMEFANTASIA) VALUES (1, 'VELHA')"); },
        [](ConnectedClient& c) {
            TEmpresas::Execute(c.db(), *c.conn, 42);
            return std::string();
        },
        "SELECT CODEMP || '|' || NOMEFANTASIA FROM TBEMP ORDER BY CODEMP");
}

// A send of an inventory line: marked sent only when the server it was posted to took it. A redirect is
// never followed (it used to come back as a GET whose "OK" marked the line sent with nothing received).
TEST(RespostasHttp, ASendIsMarkedOnlyWhenItsServerTookIt)
{
    const ScriptedReply aceita =
        ScriptedReply::json({{"result", json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", "a"}}})}});
    const std::vector<std::string> enviada{"a|S"}, pendente{"a|N"};
    const std::vector<std::string> umPedido{"POST INVENTARIO"};
    const auto desfecho = [](std::string texto, std::vector<std::string> linhas) {
        return [=](const std::string&, const std::string&) { return Desfecho{texto, linhas, {"POST INVENTARIO"}, {}}; };
    };
    const auto redireciona = [&](int status, bool outroServidor) -> Caso {
        return {std::to_string(status) + (outroServidor ? " to another port" : " to its own server"),
                [=](ScriptedServer& s, ScriptedServer& outro) {
                    ScriptedServer& destino = outroServidor ? outro : s;
                    s.onPost("INVENTARIO",
                             ScriptedReply::redirect(status, endereco(destino.portText(), "INVENTARIONOVO")));
                    destino.onGet("INVENTARIONOVO", aceita);
                    destino.onPost("INVENTARIONOVO", aceita);
                },
                [=](const std::string& porta, const std::string& portaOutro) {
                    return Desfecho{"O servidor redirecionou o envio para http://127.0.0.1:" +
                                        (outroServidor ? portaOutro : porta) + "; nada foi enviado.",
                                    {"a|N"},
                                    {"POST INVENTARIO"},
                                    {}};
                }};
    };
    const std::vector<Caso> casos = {
        {"accepted", [&](ScriptedServer& s, ScriptedServer&) { s.onPost("INVENTARIO", aceita); },
         desfecho("", enviada)},
        {"accepted, gzip",
         [&](ScriptedServer& s, ScriptedServer&) { s.onPost("INVENTARIO", aceita.compressed("gzip")); },
         desfecho("", enviada)},
        redireciona(301, false),
        redireciona(302, false),
        redireciona(303, false),
        redireciona(307, false),
        redireciona(308, false),
        redireciona(301, true),
        {"cut before its length", [&](ScriptedServer& s, ScriptedServer&) { s.onPost("INVENTARIO", cortada(aceita)); },
         desfecho(CurlFailureText(CURLE_PARTIAL_FILE), pendente)},
        {"no reply", [&](ScriptedServer& s, ScriptedServer&) { s.onPost("INVENTARIO", ScriptedReply::hungUp()); },
         desfecho(CurlFailureText(CURLE_GOT_NOTHING), pendente)},
        {"nested 200,000 deep",
         [&](ScriptedServer& s, ScriptedServer&) { s.onPost("INVENTARIO", ScriptedReply::nested(200000, true)); },
         desfecho(GetReply::kUnreadableReply, pendente)},
    };
    roda(
        casos,
        [](ConnectedClient& c) {
            c.db().execute("INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, "
                           "CONTROLE, QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, SEQUENCIABIPE) VALUES "
                           "('2024-03-05', 2, 3, 101, 10, 'ARROZ', '', 5, 1, 12, 'a', 'N', 1)");
        },
        [](ConnectedClient& c) {
            inventory::TCTE cte;
            cte.SetCTE("2024-03-05", 3, 2, "N", 101);
            return inventory::TextoRecusas(inventory::EnviaInventario(*c.conn, c.db(), cte));
        },
        "SELECT IDMOBILE || '|' || ENVIADO FROM TBINVENTITE");
}

// A reply that inflates far past the bound of a reply (here 8 MB, by the setting): its text and then blanks,
// compressed once or twice, answering a download read whole (the companies), a send (an inventory line)
// and a download stored as it arrives (the addresses, 2 MB of rows before the status record). The transfer
// stops at the bound: the reader never holds more than the bound (its own count), the operator reads that
// the reply was too large, nothing is stored or marked sent. The same reply inflating to less than the
// bound is read as any other.
TEST(RespostasHttp, AReplyThatInflatesPastTheBoundStopsThereAndLeavesEverythingAsItWas)
{
    constexpr std::size_t kBound = std::size_t{8} << 20;
    const std::string tooLarge = ReplyMeter(kBound).TooLarge().what();
    json enderecos = json::array();
    for (int i = 0; i < 40000; ++i)
        enderecos.push_back(
            {{"CODEND", 100 + i}, {"DESCRENDRESUMIDA", "RUA " + std::to_string(i) + " PREDIO 1 NIVEL 2"}});
    enderecos.push_back({{"STATUS", "OK"}, {"CODSTATUS", "0"}});
    ASSERT_GT(enderecos.dump().size(), std::size_t{2} << 20);
    struct Pedido {
        const char* nome;
        std::string metodo;
        bool envio;
        std::string texto;  // of the reply, before its blanks
        std::function<std::string(ConnectedClient&)> pede;
        std::string consulta;
        std::vector<std::string> antes, depois;  // the rows kept, and those of the reply read
    };
    const Pedido casos[] = {
        {"a download read whole",
         "EMPRESAS",
         false,
         json::array({{{"CODEMP", 2}, {"NOMEFANTASIA", "NOVA"}}, {{"STATUS", "OK"}, {"CODSTATUS", "0"}}}).dump(),
         [](ConnectedClient& c) {
             TEmpresas::Execute(c.db(), *c.conn, 42);
             return std::string();
         },
         "SELECT CODEMP || '|' || NOMEFANTASIA FROM TBEMP ORDER BY CODEMP",
         {"1|VELHA"},
         {"2|NOVA"}},
        {"a send",
         "INVENTARIO",
         true,
         json({{"result", json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", "a"}}})}}).dump(),
         [](ConnectedClient& c) {
             inventory::TCTE cte;
             cte.SetCTE("2024-03-05", 3, 2, "N", 101);
             return inventory::TextoRecusas(inventory::EnviaInventario(*c.conn, c.db(), cte));
         },
         "SELECT IDMOBILE || '|' || ENVIADO FROM TBINVENTITE",
         {"a|N"},
         {"a|S"}},
        {"a download stored as it arrives",
         "ENDERECOARMAZEM",
         false,
         enderecos.dump(),
         [](ConnectedClient& c) {
             TEnderecoArmazem::GetArmazem(c.db(), *c.conn, 42, "R1");
             return std::string();
         },
         "SELECT COUNT(*) || '|' || MIN(CODEND) FROM TBWEND",
         {"1|1"},
         {"40000|100"}},
    };
    struct Resposta {
        const char* nome;
        std::size_t brancos;
        bool duasVezes;  // gzip, gzip
    };
    const Resposta respostas[] = {
        {"gzip inflating to 32 MB", std::size_t{32} << 20, false},
        {"gzip, gzip inflating to 64 MB", std::size_t{64} << 20, true},
        {"gzip inflating to 4 MB", std::size_t{4} << 20, false},
        {"gzip, gzip inflating to 4 MB", std::size_t{4} << 20, true},
    };
    for (const Pedido& p : casos) {
        for (const Resposta& r : respostas) {
            SCOPED_TRACE(std::string(p.nome) + ", " + r.nome);
            const bool cabe = p.texto.size() + r.brancos <= kBound;
            ConnectedClient c;
            c.db().execute("INSERT INTO TBEMP (CODEMP, NOMEFANTASIA) VALUES (1, 'VELHA')");
            c.db().execute("INSERT INTO TBWEND (CODEND, DESCRENDRESUMIDA) VALUES (1, 'VELHO')");
            c.db().execute("INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, "
                           "CONTROLE, QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, SEQUENCIABIPE) VALUES "
                           "('2024-03-05', 2, 3, 101, 10, 'ARROZ', '', 5, 1, 12, 'a', 'N', 1)");
            c.conn = std::make_unique<TConnWS>(
                testsupport::serverSettings(c.database.folder, testsupport::testPassword(), "maxreplymb = 8\n"),
                testsupport::shortTimeouts());
            ASSERT_TRUE(c.conn->Execute(c.db()));
            ASSERT_EQ(c.conn->replyMeter().limit(), kBound);
            ScriptedReply resposta = ScriptedReply::gzipBomb(p.texto, r.brancos);
            if (r.duasVezes)
                resposta = resposta.compressed("gzip");
            if (p.envio)
                c.server.onPost(p.metodo, resposta);
            else
                c.server.onGet(p.metodo, resposta);
            c.server.clearRequests();

            EXPECT_EQ(textoDe([&] { return p.pede(c); }), cabe ? "" : tooLarge);
            EXPECT_EQ(firstColumn(c.db(), p.consulta), cabe ? p.depois : p.antes);
            EXPECT_EQ(pedidos(c.server), (std::vector<std::string>{(p.envio ? "POST " : "GET ") + p.metodo}));
            const std::size_t pico = c.conn->replyMeter().peak();
            EXPECT_LE(pico, kBound + (std::size_t{2} << 20)) << "held at once";
            if (!cabe) {
                EXPECT_GE(pico, kBound / 2) << "the count is the reader's own";
            }
        }
    }
}
