/*
 * Drives the loading screen the way an operator does, by taps and scans, and lets a test read back
 * the page, the list rows and the toast colour. The constructor scripts the replies, signs in and
 * registers the screen; a test then calls abre() before anything that looks up the screen's
 * widgets. Each action waits until the screen's worker and timers are idle, so its result can be
 * read right after. A test may script another reply between two actions to change what the next
 * scan finds.
 */
#pragma once

// The main form logged in against a scripted application server that serves shipments for loading, with
// the loading screen registered on the EMBARQUE tile.
#include <QLabel>
#include "shell/Estilo.h"
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include "DispatchFixture.h"
#include "ToquesTela.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TFrmEmbarque.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

namespace dispatchtest {


// A row of "EMBARQUECAB". A whole load has NUNOTA 0 and a loose order has ORDEMCARGA 0.
inline json embarque(int ordemcarga, int nunota)
{
    return {{"CODEMP", 1}, {"EMP_RAZAOABREV", "MATRIZ"}, {"ORDEMCARGA", ordemcarga}, {"NUNOTA", nunota}};
}

// A row of "EMBARQUECODBARRAS", the answer to a scanned label. The defaults place it in load 88,
// the one the constructor serves.
inline json item(const std::string& etiqueta, const std::string& descr, const std::string& volume,
                 const std::string& ordemcarga = "88", const std::string& nunota = "0")
{
    return {{"CODEMP", "1"},      {"NUNOTA", nunota},  {"ORDEMCARGA", ordemcarga}, {"CODPROD", "10"},
            {"DESCRPROD", descr}, {"CONTROLE", ""},    {"CODVOL", "CX"},           {"IDPALLET", "0"},
            {"QTDNEG", "24"},     {"QTDNEGTELA", "2"}, {"NUVOLUME", volume},       {"ETQVOLUME", etiqueta}};
}

struct TelaEmbarque : testsupport::Shell {
    TelaEmbarque()
    {
        server.onGet("EMBARQUECAB", testsupport::ScriptedReply::rows(json::array({embarque(88, 0), embarque(0, 345)})));
        // One label answers with two rows, volumes 1 and 2, so a single scan brings in more than
        // one item.
        server.onGet("EMBARQUECODBARRAS", testsupport::ScriptedReply::rows(json::array(
                                              {item("2000088", "ARROZ", "1"), item("2000088", "FEIJÃO", "2")})));
        server.onPost("EMBARQUEFINALIZA", testsupport::ScriptedReply::json({{"STATUS", "OK"}}));
        enrol();
        start();
        form->resize(480, 800);
        login("MARIA", "0042");
        RegistraTelasEmbarque();
        // Forgets the requests recorded so far, so a test sees only those it causes itself; the
        // scripted replies stay in force.
        server.clearRequests();
    }
    ~TelaEmbarque()
    {
        // The form goes first, while its screens are still registered. The registry is static and
        // outlives this object, so it is emptied for the next fixture.
        form.reset();
        TMenuScreens::Clear();
    }
    template <class W = QWidget> W* w(const char* name) { return form->findChild<W*>(QString::fromUtf8(name)); }
    TFrmEmbarque* tela() { return w<TFrmEmbarque>("FrmEmbarque"); }
    bool ocioso() { return telaOciosa(tela()); }
    bool espera()
    {
        return testsupport::waitUntil([this] { return ocioso(); });
    }
    bool abre()
    {
        form->AbrirEntrada(MenuEntry::Embarque);
        // The screen has to exist before espera() means anything: with no screen ocioso() is
        // already true, and the wait would end at once.
        return testsupport::waitUntil([this] { return tela() != nullptr; }) && espera();
    }
    QString pagina() { return w<QStackedWidget>("TbcEmbarque")->currentWidget()->objectName(); }
    std::vector<QString> linhas(const char* name) { return linhasDaLista(w<dispatch::TListaExpedicao>(name)); }
    bool tocaLinha(const char* name, int row)
    {
        return testsupport::tocaLinhaDaLista(form.get(), w<dispatch::TListaExpedicao>(name), row) && espera();
    }
    bool escaneia(const QString& codigo)
    {
        // True means only that the screen came to rest after the scan, not that the code was
        // accepted.
        escaneiaEdit(w<QLineEdit>("EdCodBarras"), codigo);
        return espera();
    }
    bool toca(const char* name) { return testsupport::tocaQuandoLivre(w(name)) && espera(); }
    // The toast on screen: its text, and whether it is the red failure toast.
    bool toastVermelho()
    {
        // False also when no toast is up or it has no band, so a false result alone doesn't prove
        // success.
        QWidget* t = TLoading::current();
        auto* band = t ? t->findChild<toolkit::RoundRect*>("ToastBand") : nullptr;
        return band && band->fill() == estilo::kFundoAvisoFalha;
    }
};


}  // namespace dispatchtest
