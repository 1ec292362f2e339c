#pragma once

// What the guards over every screen share: the registry of the program's screens, the demo data served
// for them and a wait for what is queued.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dispatch/TFrmEmbarque.h"
#include "dispatch/TFrmExpedicao.h"
#include "picking/TFrmSeparacao.h"
#include "receiving/TFEntrada.h"
#include "putaway/TFrmArmazenagem.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/ScriptedServer.h"
#include "support/Wait.h"
#include "inventory/TFrmInventario1.h"
#include "transfers/TFrmTransfere.h"

namespace testsupport {

// Lets what is queued run (a page shown, a box or keyboard closed, a deferred deletion); it waits for no
// time: what comes later is waited for by its condition.
inline void settle() { runQueued(); }

inline void RegistraTodasAsTelas()
{
    RegistraTelasRecebimento();
    RegistraTelasArmazenagem();
    RegistraTelasInventario();
    RegistraTelasSeparacao();
    RegistraTelasTransferencia();
    RegistraTelasExpedicao();
    RegistraTelasEmbarque();
}

// Every menu entry that opens an operation screen.
inline const MenuEntry kEntradasDeTela[] = {
    MenuEntry::Recebimento,    MenuEntry::Armazenagem,       MenuEntry::Separacao,
    MenuEntry::Expedicao,      MenuEntry::Embarque,          MenuEntry::Inventario,
    MenuEntry::TransfereLocal, MenuEntry::TransfereEmpresas, MenuEntry::AtendeRequisicao};

// The menu entries of the operation screens.
inline const std::vector<MenuEntry>& EntradasDasTelas()
{
    static const std::vector<MenuEntry> entries(std::begin(kEntradasDeTela), std::end(kEntradasDeTela));
    return entries;
}

// The GET methods of the demo data (the login's own aside).
inline std::vector<std::string> MetodosDemo()
{
    const QDir demo(QStringLiteral(COLETOR_DEMO_DIR));
    std::vector<std::string> methods;
    for (const QString& file : demo.entryList({"*.json"}, QDir::Files)) {
        if (file.endsWith(".post.json"))
            continue;
        const std::string method = file.chopped(5).toStdString();
        if (method == "RegistraDevice" || method == "USUARIO" || method == "VERSAO")
            continue;
        methods.push_back(method);
    }
    return methods;
}

// Replies for every GET method from the demo data, so that each screen opens with rows to show.
inline void serveDemoData(ScriptedServer& server)
{
    const QDir demo(QStringLiteral(COLETOR_DEMO_DIR));
    for (const std::string& method : MetodosDemo()) {
        QFile f(demo.filePath(QString::fromStdString(method) + ".json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        server.onGet(method, ScriptedReply::text(f.readAll().toStdString()));
    }
}

// The device enrolled, the demo data served, the window at 480 x 800 and an operator on the menu.
inline void EntraNoMenu(Shell& shell)
{
    serveDemoData(shell.server);
    shell.enrol();
    shell.start();
    shell.form->resize(480, 800);
    QApplication::setActiveWindow(shell.form.get());
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");
}

// Opens the screen of the menu entry and waits until its opening work has ended; null when the entry
// has no screen registered.
inline TTelaOperacao* AbreTela(Shell& shell, MenuEntry entry)
{
    if (!TMenuScreens::Find(entry))
        return nullptr;
    shell.form->AbrirEntrada(entry);
    const bool aberta = waitUntil([&] {
        TTelaOperacao* tela = shell.form->TelaAtiva();
        return tela && !tela->Worker().running();
    });
    EXPECT_TRUE(aberta) << static_cast<int>(entry);
    settle();
    return aberta ? shell.form->TelaAtiva() : nullptr;
}

// Every registered screen in turn, opened from the menu, handed to `faz` and closed again.
inline void CadaTela(Shell& shell, const std::function<void(TTelaOperacao*)>& faz)
{
    for (MenuEntry entry : kEntradasDeTela) {
        TTelaOperacao* tela = AbreTela(shell, entry);
        if (!tela)
            continue;
        faz(tela);
        tela->Fechar();
        settle();
    }
}

// Every page of every visible stacked widget under the root, each shown in turn (the root itself when it
// has none); an operation screen met inside is left to its own entry.
inline void VisitaPaginas(QWidget* root, const QString& where,
                          const std::function<void(QWidget* page, const QString& where)>& check)
{
    const auto stacks = root->findChildren<QStackedWidget*>();
    if (stacks.isEmpty()) {
        check(root, where);
        return;
    }
    for (QStackedWidget* stack : stacks) {
        if (!stack->isVisible())
            continue;
        const int before = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            if (qobject_cast<TTelaOperacao*>(page))
                continue;
            stack->setCurrentIndex(i);
            settle();
            check(page, where + "/" + page->objectName());
        }
        stack->setCurrentIndex(before);
    }
}

}  // namespace testsupport
