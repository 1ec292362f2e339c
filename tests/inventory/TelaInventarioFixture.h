/*
 * Drives the inventory screen as an operator would, by taps, typed text and scans on the real
 * widgets, with the server's replies scripted beforehand. The constructor sets those replies,
 * start() logs in, abre() opens the screen and naContagem() goes on to the products of its count,
 * so a test calls either start() or naContagem() first. Controls are found by object name at each
 * use, so no pointer outlives a closed screen. Taps and scans end in espera(), which waits for the
 * screen to come to rest, so labels, tables and recorded requests can be read right after them.
 */
#pragma once

// The main form on a temporary database, logged in against a scripted application server that offers
// one count with one expected product, with the inventory screen registered on the INVENTÁRIO tile.
#include <gtest/gtest.h>

#include <QAbstractAnimation>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TFPrincipal.h"
#include "support/Leituras.h"
#include "support/ScreenTexts.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"
#include "inventory/InventarioListas.h"
#include "inventory/TFrmInventario1.h"


namespace inventariotest {

using namespace testsupport;
using json = nlohmann::ordered_json;


// Adjacent literals join without a separator, so each piece must end with its own comma. The label
// says QTDE 12.5, yet with the CX row of factor 12 the screen counts QTDEUNDCOMPRA: 2 x 12 = 24
// UNIDADE. CODPROD is text here and a number in the server's rows.
inline const char* const kEtiqueta =
    R"({"ORDEMCARGA":500,"NUNOTA":9001,"PALLET":7,"CODPROD":"10","DESCPROD":"FEIJÃO CARIOCA","CONTROLE":"",)"
    R"("QTDE":12.5,"UNIDADE":"UN","QTDEUNDCOMPRA":2,"UNIDADECOMPRA":"CX","CODBARRAS":"789",)"
    R"("DESCRDANFE":"FEIJÃO","VALIDADE":"31/01/2025"})";

// One row of the barcode lookup. The factor goes to QUANTIDADE and multiplies what is typed: with
// volume("CX", 12), typing 3 gives a total of 36.
inline json volume(const char* codvol, double fator)
{
    // Each inner list is a pair starting with a string, which makes nlohmann build an object; one
    // entry of another shape would turn the whole value into an array.
    return {{"CODPROD", 10},
            {"DESCRPROD", "FEIJÃO CARIOCA"},
            {"CODVOLPADRAO", "UN"},
            {"DESCRVOLPADRAO", "UNIDADE"},
            {"ATIVOPRO", "S"},
            {"USALOCAL", "N"},
            {"TIPCONTEST", "N"},
            {"USALOTEDTVAL", "S"},
            {"CODPRODMATRIZ", 10},
            {"CONTROLE", ""},
            {"CODVOL", codvol},
            {"DESCRVOLVOA", "CAIXA"},
            {"DIVIDEMULTIPLICA", "M"},
            {"QUANTIDADE", fator},
            {"CODBARRA", "789"},
            {"ATIVOVOA", "S"},
            {"FORADELINHA", "N"},
            {"CODEMP", 3},
            {"ESTOQUE", "10"},
            {"LASTRO", 1},
            {"CAMADAS", 1},
            {"IDETQ", ""},
            {"QTDEETQVOA", 0},
            {"QTDEETQ", 0},
            {"DTVAL", "31/01/2025"},
            {"QTDUNPALLET", 0}};
}

struct Tela : Shell {
    Tela()
    {
        // DTCONTAGEM, SEQUENCIA, CODEMP and CODLOCAL are repeated in the INVENTARIOREC row below
        // and tie the product to this count: change them in both places.
        server.onGet("INVENTARIO", ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"},
                                                         {"SEQUENCIA", 2},
                                                         {"CODEMP", 3},
                                                         {"NOMEFANTASIA", "MATRIZ"},
                                                         {"CODLOCAL", 101},
                                                         {"DESCRLOCAL", "DEPÓSITO"},
                                                         {"DISPONIVEL", "S"},
                                                         {"CONTAGEMPARCIAL", "N"}}}));
        // RECONTAR "S" keeps the product out of the "Recontar Picking" filter, which the filter
        // test relies on.
        server.onGet("INVENTARIOREC", ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"},
                                                            {"SEQUENCIA", 2},
                                                            {"CODEMP", 3},
                                                            {"CODLOCAL", 101},
                                                            {"CODPROD", 10},
                                                            {"DESCRPROD", "FEIJÃO CARIOCA"},
                                                            {"CONTROLE", ""},
                                                            {"LOCALIZACAO", "RUA A"},
                                                            {"TIPCONTEST", "N"},
                                                            {"RECONTAR", "S"}}}));
        server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("CX", 12)})));
    }
    ~Tela()
    {
        // The form goes first, while the registrations its screens came from still exist. The
        // registry is static, so it has to be emptied for the next Tela.
        form.reset();
        TMenuScreens::Clear();
    }

    // Enrolled, started in a 480 x 800 window and logged in as MARIA, on the menu.
    void start()
    {
        // The requests made by the login are dropped at the end, so a test can take at(0) of the
        // recorded ones as its own.
        entra(QSize(480, 800));
        RegistraTelasInventario();
        server.clearRequests();
    }

    // Null before start() and again once the screen has closed, which is how tests wait for the
    // closing.
    TFrmInventario1* tela()
    {
        return form ? form->Contexto().TelaDaEntrada<TFrmInventario1>(MenuEntry::Inventario) : nullptr;
    }
    // A screen that is not open counts as idle, so espera() also returns after a tap that closes
    // it.
    bool ocioso()
    {
        TFrmInventario1* t = tela();
        // The two timers and the animation are used without a null check: an open screen must have
        // children of exactly these names.
        return !t || (!t->Worker().running() && !t->findChild<QTimer*>("TimerCodBarras")->isActive() &&
                      !t->findChild<QTimer*>("TimerEnviaCTG")->isActive() &&
                      t->findChild<QAbstractAnimation*>("AnimeRecFiltrarLocalizacao")->state() !=
                          QAbstractAnimation::Running);
    }
    bool espera()
    {
        return waitUntil([this] { return ocioso(); });
    }

    bool abre()
    {
        // The spy is connected before the tap; an ended signal sent during the tap would otherwise
        // be missed and the wait would run out.
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        return tap(child("BtMenuInventario")) && ended.wait(testsupport::kWaitMs) &&
               waitUntil([this] { return tela() != nullptr; }) && espera();
    }

    // The type filters too: a name held by a widget of another class is not found. The form must
    // exist, so start() comes before the first call.
    template <class W = QWidget> W* child(const char* name)
    {
        // The screen's controls first: the main form has controls of the same names (BtMenu).
        if (W* w = tela() ? tela()->findChild<W*>(QString::fromUtf8(name)) : nullptr)
            return w;
        return form->findChild<W*>(QString::fromUtf8(name));
    }
    inventory::TListaInventario* lista(const char* n) { return child<inventory::TListaInventario>(n); }
    // Each row is its accessible text with the parts separated by line breaks, as in "2\n3 -
    // MATRIZ\n101 - DEPÓSITO\n05/03/2024".
    std::vector<QString> linhas(const char* n)
    {
        std::vector<QString> out;
        auto* l = lista(n);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    bool tocaLinha(const char* n, int row) { return tocaLinhaDaLista(form.get(), lista(n), row) && espera(); }
    // A control that stays covered adds a test failure naming what lies over it; a name that is
    // not found just returns false.
    bool toca(const char* name)
    {
        QWidget* w = child(name);
        if (w && !waitUntil([w] { return reachable(w); })) {
            QWidget* hit = form->childAt(centreInWindow(w));
            ADD_FAILURE() << name << " covered by "
                          << (hit ? hit->objectName().toStdString() + "/" + hit->metaObject()->className() : "nothing")
                          << " visible=" << w->isVisible();
            return false;
        }
        return w && tap(w) && espera();
    }
    bool tocaOpcao(const QString& texto)
    {
        QWidget* found = opcaoDaFolha(form.get(), texto);
        return found && tap(found) && espera();
    }
    // Scans a text into EdCodBarras as a scanner does (the text, then Enter).
    void bipa(const QString& texto)
    {
        leNoCampo(child("EdCodBarras"), texto);
        espera();
    }
    // A read typed at the window: it goes where the screen's focus is.
    void leJanela(const QString& texto)
    {
        leNaJanela(form.get(), texto);
        espera();
    }
    // The lines "Enviar Contagem" posts, the server taking each.
    std::vector<json> enviaContagem()
    {
        // The reply repeats the line's own IDMOBILE because an answer with another id is counted
        // as a refusal and leaves the line pending.
        server.setFallback([](const RecordedRequest& r) -> std::optional<ScriptedReply> {
            const json body = json::parse(r.body);
            return ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", body[0]["IDMOBILE"]}});
        });
        std::vector<json> out;
        // A menu that cannot be reached gives an empty list, so callers assert the size before
        // they index it.
        if (!toca("BtMenu") || !tocaOpcao("Enviar Contagem"))
            return out;
        // The download of the counts uses the same resource name, so only the POSTs are lines.
        // Element 0 of a body is the line itself.
        for (const RecordedRequest& r : server.requests("INVENTARIO"))
            if (r.verb == "POST")
                out.push_back(json::parse(r.body).at(0));
        return out;
    }
    QString camada() { return child<QStackedWidget>("CamadasProdutos")->currentWidget()->objectName(); }
    // Opened on the one count of the server.
    void naContagem()
    {
        // A failed ASSERT leaves only this method, not the calling test; these macros also require
        // that it return void.
        start();
        ASSERT_TRUE(abre());
        ASSERT_EQ(linhas("lvCTEDisponivel").size(), 1u);
        ASSERT_TRUE(tocaLinha("lvCTEDisponivel", 0));
        ASSERT_EQ(child<QStackedWidget>("tbcInventario")->currentWidget()->objectName(), "tbProdutos");
        server.clearRequests();
    }
};

}  // namespace inventariotest
