// Times picking's confirmation by an address read (grouped addressing mode) on the real picking screen at
// 480 x 800, offscreen (or in a real window: QT_QPA_PLATFORM=xcb), against the scripted application server
// on 127.0.0.1 keeping its connections alive: a product scanned opens the compose-lot panel, the address is
// read into its address field as the scanner types it, and from the read's last key (its Enter) the time to
// - the pick line recorded locally (the pick's first line: its start mark, posted right after the line's
//   transaction, reaching the server),
// - its send answered (the server answering the post of the line),
// - the screen done (the panel gone and the product list shown again).
// Beside each figure its floor, measured in the same run: the scan field's pause, the address lookup alone
// (the service on a client already connected), a raw insert of a pick line into the same table of another
// file, and (for the send) a raw post of the line on one connection. The figure is the median of several
// confirmations; under it, where the time goes. Prints the figures; asserts nothing.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BenchFloor.h"
#include "BenchTiming.h"
#include "core/server/TConnWS.h"
#include "picking/EnvioSeparacao.h"
#include "picking/LeituraFixture.h"
#include "picking/TelaSeparacaoFixture.h"
#include "shell/FormWorker.h"
#include "shell/Temporizador.h"
#include "support/ScreenTexts.h"
#include "support/TempFolder.h"
#include "support/Touch.h"
#include "support/Wait.h"

using namespace pickingtest;
using namespace picking;
using testsupport::ScriptedReply;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int kConfirmacoes = 9;
constexpr int kRodadasDoPiso = 15;
const QString kEndereco = QStringLiteral("0101");

double desde(Relogio::time_point inicio, Relogio::time_point fim)
{
    return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// When the server got the posts of one confirmation (server thread).
struct Chegadas {
    std::mutex mutex;
    std::optional<Relogio::time_point> inicio, envio;
    void limpa()
    {
        std::lock_guard lock(mutex);
        inicio.reset();
        envio.reset();
    }
};

// The times of one confirmation, in ms from the read's Enter.
struct Tempos {
    double pausa = 0;     // the address field's pause ran out (its lookup starts)
    double consulta = 0;  // the lookup's worker and its continuations ended
    double confirma = 0;  // the confirmation started (its timer ran out)
    double gravado = 0;   // the start mark reached the server
    double enviado = 0;   // the server answered the line's post
    double pronto = 0;    // the confirmation's worker and its continuations ended, the panel gone
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named (xcb, to time a real window on an X display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TelaSeparacao t(2);
    Chegadas chegadas;
    t.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(10, "ARROZ")})));
    t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({enderecoDaDoca(kEndereco.toStdString())})));
    const std::string inicio(kSeparacao.metodoInicio), envio(kSeparacao.metodoEnvio);
    t.server.setFallback([&](const testsupport::RecordedRequest& r) -> std::optional<ScriptedReply> {
        if (r.verb != "POST" || (r.serverMethod != inicio && r.serverMethod != envio))
            return std::nullopt;
        {
            std::lock_guard lock(chegadas.mutex);
            (r.serverMethod == inicio ? chegadas.inicio : chegadas.envio) = Relogio::now();
        }
        return ScriptedReply::json(aceito());
    });
    try {
        t.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!t.abre(kTelaSeparacao.entrada) ||
        !t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", kTelaSeparacao.nunota)) ||
        !t.espera()) {
        std::fprintf(stderr, "the product list did not open\n");
        return 1;
    }
    t.server.keepConnectionsAlive(true);
    TTelaOperacao* tela = t.tela();
    FormWorker& worker = tela->Worker();
    auto* painel = t.child("LayCompoeLote");
    auto* codigo = t.child<QLineEdit>("EdCodBarras");
    auto* endereco = t.child<QLineEdit>("EdEnderecamento");
    auto* pausa = t.child<QTimer>("TimerEndDoca");
    auto* confirmar = t.child<QTimer>("TimerConfirmarLote");
    if (!painel || !codigo || !endereco || !pausa || !confirmar) {
        std::fprintf(stderr, "the picking screen has not the controls of its panel\n");
        return 1;
    }
    const auto quieta = [&] {
        return testsupport::waitUntil([&] {
            return !worker.running() && !t.child<QTimer>("TimerCodBarras")->isActive() && !pausa->isActive() &&
                   !confirmar->isActive();
        });
    };

    std::vector<Tempos> tempos;
    const int conexoes = t.server.connectionsAccepted();
    const std::size_t pedidos = t.server.requests().size();
    for (int i = 0; i < kConfirmacoes; ++i) {
        // The product scanned: the panel opens; the operator is in its address field.
        testsupport::leNoCampo(codigo, QStringLiteral("789"));
        if (!quieta() || painel->isHidden()) {
            std::fprintf(stderr, "the panel did not open on round %d\n", i + 1);
            return 1;
        }
        endereco->setFocus(Qt::OtherFocusReason);
        chegadas.limpa();
        const quint64 enter = testsupport::teclasComoLeitor(t.form.get(), kEndereco, testsupport::proximaLeitura());

        Tempos m;
        QEventLoop laco;
        int terminados = 0;
        Relogio::time_point zero;
        const auto agora = [&zero] { return desde(zero, Relogio::now()); };
        QMetaObject::Connection c1 = QObject::connect(pausa, &QTimer::timeout, [&] { m.pausa = agora(); });
        QMetaObject::Connection c2 = QObject::connect(confirmar, &QTimer::timeout, [&] { m.confirma = agora(); });
        QMetaObject::Connection c3 = QObject::connect(&worker, &FormWorker::ended, [&] {
            if (++terminados == 1) {
                m.consulta = agora();
                return;
            }
            m.pronto = agora();
            laco.quit();
        });
        QTimer prazo;
        prazo.setSingleShot(true);
        QObject::connect(&prazo, &QTimer::timeout, &laco, &QEventLoop::quit);
        prazo.start(testsupport::kWaitMs);
        zero = Relogio::now();
        testsupport::teclaDeHardware(t.form.get(), Qt::Key_Return, QStringLiteral("\r"), enter);
        laco.exec();
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        QObject::disconnect(c3);
        {
            std::lock_guard lock(chegadas.mutex);
            if (!chegadas.inicio || !chegadas.envio || m.pronto == 0 || !painel->isHidden()) {
                std::fprintf(
                    stderr,
                    "the confirmation did not record and send on round %d (start mark %d, send %d, workers "
                    "%d, panel %s, toast \"%s\", box \"%s\", address \"%s\")\n",
                    i + 1, bool(chegadas.inicio), bool(chegadas.envio), terminados,
                    painel->isHidden() ? "hidden" : "shown", qPrintable(t.toast()),
                    qPrintable(worker.caixaValidacao() ? testsupport::messageText(worker.caixaValidacao()) : QString()),
                    qPrintable(endereco->text()));
                return 1;
            }
            m.gravado = desde(zero, *chegadas.inicio);
            m.enviado = desde(zero, *chegadas.envio);
        }
        tempos.push_back(m);
        if (!quieta()) {
            std::fprintf(stderr, "the screen did not come to rest on round %d\n", i + 1);
            return 1;
        }
    }
    const double requisicoes = double(t.server.requests().size() - pedidos) / kConfirmacoes;
    const double novasConexoes = double(t.server.connectionsAccepted() - conexoes) / kConfirmacoes;

    // The floor, in the same run: the lookup alone on a connected client, a raw post of the line, and a raw
    // insert of the stored line into another file.
    double consulta = 1e9, post = 1e9, insercao = 1e9;
    {
        TConnWS cliente(t.settings);
        if (!cliente.Execute(t.db())) {
            std::fprintf(stderr, "the scripted server did not answer\n");
            return 1;
        }
        const auto envios = t.server.requests(envio);
        if (envios.empty()) {
            std::fprintf(stderr, "no line was sent\n");
            return 1;
        }
        const nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(envios.back().body);
        for (int i = 0; i < kRodadasDoPiso; ++i) {
            consulta = std::min(consulta, millis([&] { BuscaEndereco(t.db(), cliente, 12, kEndereco.toStdString()); }));
            post = std::min(post, millis([&] { cliente.PostServer(TConnWS::kServerClass, envio, corpo); }));
        }
    }
    {
        // A pick line as the journal stores it, inserted again and again into the same table of another file.
        testsupport::TestDatabase outro;
        journal(*outro.db, kSeparacao, 0, 7002, 10, 1, 1, "N", "N", "u1");
        const benchfloor::StoredRows linha = benchfloor::readRows(*outro.db, std::string(kSeparacao.tabelaSeparados));
        if (linha.rows.size() != 1) {
            std::fprintf(stderr, "the journal of the floor holds no line\n");
            return 1;
        }
        for (int i = 0; i < kRodadasDoPiso; ++i)
            insercao = std::min(insercao, millis([&] { benchfloor::rawInsert(*outro.db, linha); }));
    }
    const double pausaMs = telaui::kAtrasoDaLeitura;
    const double pisoGravado = pausaMs + consulta + insercao;
    const double pisoEnviado = pisoGravado + post;

    std::vector<double> gravado, enviado, pronto;
    for (const Tempos& m : tempos) {
        gravado.push_back(m.gravado);
        enviado.push_back(m.enviado);
        pronto.push_back(m.pronto);
    }
    const auto linha = [](const char* oQue, const std::vector<double>& v, double piso, const char* pisoDe) {
        const double r = mediana(v);
        std::printf("%-44s %7.1f ms (%.1f-%.1f)   floor %6.1f ms (%s)   ratio %5.2fx   (target < 1.5x)\n", oQue, r,
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), piso, pisoDe,
                    r / piso);
    };
    std::printf("picking, an address read to its pick: median of %d confirmations (scripted server on 127.0.0.1)\n",
                kConfirmacoes);
    linha("the read's Enter to the pick recorded", gravado, pisoGravado, "pause + lookup + raw insert");
    linha("the read's Enter to its send answered", enviado, pisoEnviado, "pause + lookup + raw insert + raw post");
    std::printf("%-44s %7.1f ms\n", "the read's Enter to the screen done", mediana(pronto));
    std::printf("  floor: pause %.0f ms, address lookup alone %.2f ms, raw insert of the line %.2f ms, raw post of the "
                "line %.2f ms\n",
                pausaMs, consulta, insercao, post);
    std::vector<double> aPausa, aConsulta, aConfirma, aGravado, aEnviado, aPronto;
    for (const Tempos& m : tempos) {
        aPausa.push_back(m.pausa);
        aConsulta.push_back(m.consulta - m.pausa);
        aConfirma.push_back(m.confirma > 0 ? m.confirma - m.consulta : 0);
        aGravado.push_back(m.gravado - std::max(m.consulta, m.confirma));
        aEnviado.push_back(m.enviado - m.gravado);
        aPronto.push_back(m.pronto - m.enviado);
    }
    std::printf("  where it goes (medians): pause out %.1f, lookup's worker %.1f, to the confirmation's start %.1f, "
                "to the line recorded %.1f, to the send answered %.1f, to the screen done %.1f ms;\n"
                "  %.1f requests and %.1f new connections a confirmation\n",
                mediana(aPausa), mediana(aConsulta), mediana(aConfirma), mediana(aGravado), mediana(aEnviado),
                mediana(aPronto), requisicoes, novasConexoes);
    return 0;
}
