// How long the main thread's event loop stands still while a worker writes the local database: a timer
// ticks on the main thread every millisecond, and the longest gap between two ticks is printed against
// the whole time of the work, on the inventory screen:
// - the refresh of the counts downloading 30,000 rows;
// - "Enviar Contagem" sending 500 counted lines, one request and one write each.
// Prints the figures; asserts nothing about time.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "TelaInventarioFixture.h"

using namespace inventariotest;

namespace {

// The longest gap between two ticks of the main thread's loop, from its start.
class Tique {
public:
    Tique()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 agora = relogio_.nsecsElapsed();
            maior_ = std::max(maior_, agora - ultimo_);
            ultimo_ = agora;
        });
    }
    void inicia()
    {
        maior_ = 0;
        relogio_.start();
        ultimo_ = 0;
        timer_.start();
    }
    // The whole time and the longest gap, in milliseconds.
    std::pair<double, double> para()
    {
        timer_.stop();
        const qint64 total = relogio_.nsecsElapsed();
        maior_ = std::max(maior_, total - ultimo_);
        return {total / 1e6, maior_ / 1e6};
    }

private:
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    qint64 maior_ = 0;
};

void imprime(const char* trabalho, std::pair<double, double> r)
{
    std::printf("%-44s whole %8.1f ms   longest main-thread gap %7.1f ms   ratio %.2f   (aim <= 0.05)\n", trabalho,
                r.first, r.second, r.second / r.first);
}

json contagem(int i)
{
    return {{"DTCONTAGEM", "2024-03-05"}, {"SEQUENCIA", i},        {"CODEMP", 3},
            {"NOMEFANTASIA", "MATRIZ"},   {"CODLOCAL", 101},       {"DESCRLOCAL", "DEPÓSITO " + std::to_string(i)},
            {"DISPONIVEL", "S"},          {"CONTAGEMPARCIAL", "N"}};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tique tique;
    {
        Tela t;
        t.start();
        if (!t.abre())
            return 1;
        json linhas = json::array();
        for (int i = 1; i <= 30000; ++i)
            linhas.push_back(contagem(i));
        t.server.onGet("INVENTARIO", ScriptedReply::rows(linhas));
        tique.inicia();
        if (!tap(t.child("BtAtualizarInventDisponivel")) || !t.espera())
            return 1;
        const auto r = tique.para();
        if (t.linhas("lvCTEDisponivel").size() != 30000u)
            std::printf("the list shows %zu counts, not 30,000\n", t.linhas("lvCTEDisponivel").size());
        imprime("refresh of the counts, 30,000 rows", r);
    }
    {
        Tela t;
        t.naContagem();
        t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
        t.bipa("789");
        if (!t.toca("BtConfirmarLote") || t.db().rowCount("TBINVENTITE") != 1)
            return 1;
        // 499 more lines like the one counted, each its own scan.
        t.db().transaction([&] {
            t.db().execute("CREATE TEMP TABLE MODELO AS SELECT * FROM TBINVENTITE");
            SqlQuery muda(t.db(), "UPDATE MODELO SET IDMOBILE = :ID");
            SqlQuery copia(t.db(), "INSERT INTO TBINVENTITE SELECT * FROM MODELO");
            for (int i = 1; i < 500; ++i) {
                muda.reset();
                muda.bind("ID", "bench" + std::to_string(i));
                muda.exec();
                copia.reset();
                copia.exec();
            }
        });
        t.server.setFallback([](const RecordedRequest& r) -> std::optional<ScriptedReply> {
            const json body = json::parse(r.body);
            return ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", body[0]["IDMOBILE"]}});
        });
        if (!t.toca("BtMenu"))
            return 1;
        QWidget* opcao = opcaoDaFolha(t.form.get(), QStringLiteral("Enviar Contagem"));
        if (!opcao)
            return 1;
        tique.inicia();
        if (!tap(opcao) || !t.espera())
            return 1;
        const auto r = tique.para();
        const auto enviados = t.server.requests("INVENTARIO").size();
        if (enviados != 500u)
            std::printf("%zu lines were sent, not 500\n", enviados);
        imprime("Enviar Contagem, 500 lines", r);
    }
    return 0;
}
