#pragma once

// The main form on a temporary database, logged in against a scripted application server that serves a
// receiving work list, with the receiving screen registered on the RECEBIMENTO tile.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "ReceivingFixture.h"
#include "core/db/LocalSchema.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/TFEntrada.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TFPrincipal.h"
#include "support/Leituras.h"
#include "support/ScreenTexts.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"

namespace receivingtest {

inline const ChaveDocumento kCarga500{3, 500, 0, 2};     // a whole load, in conference
inline const ChaveDocumento kNota9001{3, 500, 9001, 2};  // a note of that load
inline const ChaveDocumento kNota7002{3, 0, 7002, 1};    // a note without a load
inline const ChaveDocumento kCarga600{3, 600, 0, 1};     // a load already conferred

inline json parametro(const std::string& chave, bool ligado)
{
    return {{"CHAVE", chave}, {"DESCRICAO", chave}, {"TIPO", "L"},      {"LOGICO", ligado ? "S" : "N"}, {"INTEIRO", 0},
            {"DATA", ""},     {"TEXTO", ""},        {"PARAMTEXTO", ""}, {"ORDEMAPRESENTA", 1}};
}

struct TelaEntrada : testsupport::Shell {
    // porPallet: the parameter "UTILIZACONFPALLETENTRADA" the login downloads.
    explicit TelaEntrada(bool porPallet = true)
    {
        using testsupport::ScriptedReply;
        server.onGet("PARAMETERS",
                     ScriptedReply::rows(json::array({parametro("UTILIZACONFPALLETENTRADA", porPallet)})));
        cabecalhos({cabecalho(kCarga500, "10"), cabecalho(kNota9001, "9", {{"PLACA", ""}}),
                    cabecalho(kNota7002, "9", {{"CODENDDOCA", "0"}, {"FORNECEDOR", " "}}), cabecalho(kCarga600, "11")});
        server.onGet("ENTRADASREC", ScriptedReply::rows());
        server.onGet("ENTRADASRECITE", ScriptedReply::rows());
        server.onGet("ENTRADASRECPALLET", ScriptedReply::rows());
        server.onGet("ENTRADASITE", ScriptedReply::rows({{{"CODEMP", 3},
                                                          {"ORDEMCARGA", 500},
                                                          {"NUNOTA", 9001},
                                                          {"SEQUENCIACOL", 2},
                                                          {"CODPROD", 10},
                                                          {"QTDNEG", "4"}}}));
        server.onGet("ENTRADASXTRANSFERIDOS", ScriptedReply::rows());
    }

    ~TelaEntrada()
    {
        form.reset();
        TMenuScreens::Clear();
    }

    void cabecalhos(const std::vector<json>& rows)
    {
        server.onGet("ENTRADASCAB", testsupport::ScriptedReply::rows(json(rows)));
    }

    // Enrolled, started and logged in as MARIA, on the menu. The screens are registered first, as the
    // program does, so that the menu builds receiving's screen ahead as it shows.
    void start()
    {
        RegistraTelasRecebimento();
        entra();
        server.clearRequests();
    }

    // Taps RECEBIMENTO and waits for the screen's first listing.
    bool abre()
    {
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        if (!testsupport::tap(child("BtMenuRecebimento")) || !ended.wait(testsupport::kWaitMs))
            return false;
        return espera();
    }

    TFEntrada* tela() { return form ? form->Contexto().TelaDaEntrada<TFEntrada>(MenuEntry::Recebimento) : nullptr; }

    // Nothing of the screen is running or about to run.
    bool ocioso()
    {
        TFEntrada* t = tela();
        if (!t)
            return true;
        return !t->Worker().running() && !t->findChild<QTimer*>(QStringLiteral("TimerDetalharCargaNota"))->isActive() &&
               !t->findChild<QTimer*>(QStringLiteral("TimerOCPedidoDisponivel"))->isActive();
    }
    bool espera()
    {
        return testsupport::waitUntil([this] { return ocioso(); });
    }

    // A read typed at the window (to whatever has the focus), waited until its lookup ended.
    bool leJanela(const QString& codigo)
    {
        testsupport::leNaJanela(form.get(), codigo);
        auto* timer = child<QTimer>("TimerCodBarras");
        return testsupport::waitUntil([timer] { return !timer || !timer->isActive(); }) && espera();
    }

    template <class W = QWidget> W* child(const char* name) { return form->findChild<W*>(QString::fromUtf8(name)); }

    QString pagina() { return child<QStackedWidget>("tbcEntradas")->currentWidget()->objectName(); }

    receiving::TListaLinhas* lista(const char* name) { return child<receiving::TListaLinhas>(name); }

    // What each row of a list shows.
    std::vector<QString> linhas(const char* name)
    {
        std::vector<QString> out;
        auto* l = lista(name);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    json tagString(const char* name, int row)
    {
        return json::parse(lista(name)->model()->index(row, 0).data(receiving::TagStringRole).toString().toStdString());
    }

    // Taps a row of a list at a point of the row (its centre by default); false when something covers it.
    bool tocaLinha(const char* name, int row, QPoint ponto = {-1, -1})
    {
        return testsupport::tocaLinhaDaLista(form.get(), lista(name), row, ponto);
    }

    // Taps a control once nothing covers it any more (a sheet sliding away, say), then lets the screen
    // settle; false when it stays covered.
    bool toca(const char* name) { return testsupport::tocaQuandoLivre(child(name)) && espera(); }

    // The visible option of the action sheet with that caption, once it has slid in.
    QWidget* opcao(const QString& texto) { return testsupport::opcaoDaFolha(form.get(), texto); }
    bool tocaOpcao(const QString& texto)
    {
        QWidget* o = opcao(texto);
        return o && testsupport::tap(o) && espera();
    }
};

}  // namespace receivingtest
