#pragma once

// The main form logged in against a scripted application server that serves dispatch work, with the
// dispatch screen registered on the CONFERÊNCIA tile.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "DispatchFixture.h"
#include "ToquesTela.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TFrmExpedicao.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"

namespace dispatchtest {

inline const ChaveDocumento kCarga77{1, 77, 0, 1};  // a load conferred as a whole

struct TelaExpedicao : testsupport::Shell {
    TelaExpedicao()
    {
        using testsupport::ScriptedReply;
        server.onGet("EXPEDICAOCAB",
                     ScriptedReply::rows(json::array(
                         {cabecalho(1, 0, 345), cabecalho(1, 77, 0, {{"NOMEPARC", ""}, {"CODPARC", "0"}})})));
        server.onGet("EXPEDICAOITE", ScriptedReply::rows(json::array({itemPedido(kPedido345, 10, 100)})));
        server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({linhaCodBarras(10, 12)})));
        server.onPost("EXPEDICAOSETDHINICIO", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
        enrol();
        start();
        form->resize(480, 800);
        login("MARIA", "0042");
        RegistraTelasExpedicao();
        server.clearRequests();
    }
    ~TelaExpedicao()
    {
        form.reset();
        TMenuScreens::Clear();
    }

    void switchLigado(const std::string& objeto, const std::string& objetivo)
    {
        SqlQuery q(db(), "INSERT INTO TBCFTEL (NUCONFIG, NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES (1, 'CONFERESAIDA', "
                         ":OBJETO, :OBJETIVO, 'S')");
        q.bind("OBJETO", objeto).bind("OBJETIVO", objetivo);
        q.exec();
    }

    TFrmExpedicao* tela()
    {
        return form ? form->Contexto().TelaDaEntrada<TFrmExpedicao>(MenuEntry::Expedicao) : nullptr;
    }
    bool ocioso() { return telaOciosa(tela()); }
    bool espera()
    {
        return testsupport::waitUntil([this] { return ocioso(); });
    }

    // Opens the screen from the menu and waits for its work list.
    bool abre()
    {
        form->AbrirEntrada(MenuEntry::Expedicao);
        return testsupport::waitUntil([this] { return tela() != nullptr; }) && espera();
    }

    template <class W = QWidget> W* w(const char* name) { return form->findChild<W*>(QString::fromUtf8(name)); }
    QString pagina() { return w<QStackedWidget>("TbcExpedicao")->currentWidget()->objectName(); }
    dispatch::TListaExpedicao* lista(const char* name) { return w<dispatch::TListaExpedicao>(name); }
    std::vector<QString> linhas(const char* name) { return linhasDaLista(w<QAbstractItemView>(name)); }
    // The row of the list whose row JSON has that member equal to the value.
    int linhaCom(const char* name, const char* membro, int valor)
    {
        auto* l = lista(name);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            if (InteiroDaLinha(l->modelo().linha(r), membro) == valor)
                return r;
        return -1;
    }
    bool tocaLinha(const char* name, int row)
    {
        return testsupport::tocaLinhaDaLista(form.get(), w<QAbstractItemView>(name), row) && espera();
    }
    bool toca(const char* name) { return testsupport::tocaQuandoLivre(w(name)) && espera(); }
    // The order 345 opened on its product page.
    bool abrePedido345()
    {
        return abre() && tocaLinha("lvOCPedidoDisponivel", linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345));
    }

    // A scan on an edit as the scanner gives it (the text, then Enter), waited to its end.
    bool escaneia(const char* edit, const QString& codigo)
    {
        escaneiaEdit(w<QLineEdit>(edit), codigo);
        return espera();
    }

    bool tocaOpcao(const QString& texto)
    {
        QWidget* found = nullptr;
        testsupport::waitUntil([&] {
            for (auto* l : form->findChildren<QLabel*>(QStringLiteral("lblItemTexto")))
                if (l->text() == texto && l->isVisible() && testsupport::reachable(l->parentWidget()))
                    found = l->parentWidget();
            return found != nullptr;
        });
        return found && testsupport::tap(found) && espera();
    }
    // A button of the in-app message box (0 is the first caption).
    bool tocaBotaoMensagem(int indice)
    {
        QWidget* b = nullptr;
        testsupport::waitUntil([&] {
            for (auto* x : form->findChildren<QWidget*>(QStringLiteral("KELMSHOWBTN%1").arg(indice)))
                if (x->isVisible() && testsupport::reachable(x))
                    b = x;
            return b != nullptr;
        });
        return b && testsupport::tap(b) && espera();
    }
    QString textoMensagem()
    {
        for (auto* l : form->findChildren<QLabel*>(QStringLiteral("KELMSHOWBODY")))
            if (l->isVisible())
                return l->text();
        return {};
    }
};

}  // namespace dispatchtest
