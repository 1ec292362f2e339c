#pragma once

// The main form on a temporary database, logged in as MARIA against a scripted application server that
// serves the transfer master data and a product scan, with the transfer screens registered.

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "TransfereFixture.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "transfers/TFrmTransfere.h"

namespace transfertest {

using testsupport::ScriptedReply;

inline std::string texto(TDMConn& db, const std::string& sql)
{
    const auto v = testsupport::firstColumn(db, sql);
    return v.empty() ? std::string("<none>") : v.front();
}


struct Tela : testsupport::Shell {
    const transfers::TransfereVariante& v;

    // linhaEnderecamento: the chosen line of UTILIZAENDERECAMENTO (-1: no such parameter).
    Tela(const transfers::TransfereVariante& variante, int linhaEnderecamento) : v(variante)
    {
        server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}},
                                                      {{"CODEMP", 1}, {"NOMEFANTASIA", "FILIAL SUL"}, {"LOGO", ""}},
                                                      {{"CODEMP", 5}, {"NOMEFANTASIA", "ATACADO"}, {"LOGO", ""}}}));
        server.onGet("PARAMETERS",
                     ScriptedReply::rows(linhaEnderecamento < 0
                                             ? json::array()
                                             : json::array({parametroEnderecamento(linhaEnderecamento)})));
        server.onGet("TRANSFERELOCALCODBARRAS", ScriptedReply::rows(json::array({linhaLeitura()})));
        enrol();
        start();
        login("MARIA", "0042");
        mestres(db());
        RegistraTelasTransferencia();
        server.clearRequests();
    }
    ~Tela()
    {
        form.reset();
        TMenuScreens::Clear();
    }

    TFrmTransfere* tela()
    {
        if (!form)
            return nullptr;
        auto& contexto = form->Contexto();
        auto* empresas = contexto.TelaDaEntrada<TFrmTransfere>(MenuEntry::TransfereEmpresas);
        return empresas ? empresas : contexto.TelaDaEntrada<TFrmTransfere>(MenuEntry::TransfereLocal);
    }
    bool ocioso()
    {
        TFrmTransfere* t = tela();
        if (!t)
            return true;
        for (const char* timer : {"TimerCodBarras", "TimerFinalizar", "TimerEndereco", "TimerConfirmarLote"})
            if (t->findChild<QTimer*>(timer)->isActive())
                return false;
        if (animando())
            return false;
        return !t->Worker().running();
    }
    bool espera()
    {
        return testsupport::waitUntil([this] { return ocioso(); });
    }

    // Through the main menu's "MOV. INTERNA", as the operator goes.
    bool abre()
    {
        if (!testsupport::tap(child("BtMovInterna")))
            return false;
        QWidget* item = child(v.empresaDestino ? "BtTransfereEmpresa" : "BtTransfLocal");
        if (!testsupport::waitUntil([item] { return testsupport::reachable(item); }) || !testsupport::tap(item))
            return false;
        return testsupport::waitUntil([this] { return tela() != nullptr; }) && espera();
    }

    template <class W = QWidget> W* w(const char* name) { return tela()->findChild<W*>(QString::fromUtf8(name)); }
    QString pagina() { return w<QStackedWidget>("tbcEntradas")->currentWidget()->objectName(); }
    bool toca(const char* name) { return testsupport::tocaQuandoLivre(w(name)) && espera(); }
    std::vector<QString> linhas(const char* lista)
    {
        std::vector<QString> out;
        auto* l = w<QListView>(lista);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    bool tocaLinha(const char* lista, int row, QPoint ponto = {-1, -1})
    {
        return testsupport::tocaLinhaDaLista(form.get(), w<QListView>(lista), row, ponto) && espera();
    }

    // Taps the header block at that height (from its top), in its middle: where no row is. Unless
    // deixaCorrer, nothing queued runs after the tap: the block is seen as the tap left it.
    bool tocaCabecalho(int y, bool deixaCorrer = true)
    {
        QWidget* bloco = w("LayCabHeader");
        const QPoint p = bloco->mapTo(form.get(), QPoint(bloco->width() / 2, y));
        if (!testsupport::waitUntil([&] { return form->childAt(p) == bloco; }))
            return false;
        if (deixaCorrer)
            testsupport::tapAt(form.get(), p);
        else
            QTest::mouseClick(bloco, Qt::LeftButton, Qt::NoModifier, bloco->mapFrom(form.get(), p));
        return true;
    }
    bool animando()
    {
        auto* anime = tela() ? w<QPropertyAnimation>("LayCabHeaderAnime") : nullptr;
        return anime && anime->state() == QAbstractAnimation::Running;
    }

    // "Adicionar", then a scan of the product and, when given, a quantity typed.
    bool novoComLeitura(const QString& codigo = QStringLiteral("7891000100103"))
    {
        if (!toca("BtNovoPedido") || pagina() != "tbProdutos")
            return false;
        testsupport::leNoCampo(w("EdCodBarras"), codigo);
        return testsupport::waitUntil([this] { return !ocioso(); }) && espera() && w("LayCompoeLote")->isVisible();
    }
    void digitaQtde(const QString& qtde) { testsupport::digita(w("EdQtde"), qtde); }
};

}  // namespace transfertest
