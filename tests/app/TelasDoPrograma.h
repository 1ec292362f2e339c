#pragma once

// The program's screens as the guards over all of them reach them: the registry filled as at start-up,
// the menu entries that open them, and replies from the demo data for every GET method.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "dispatch/TFrmEmbarque.h"
#include "dispatch/TFrmExpedicao.h"
#include "picking/TFrmSeparacao.h"
#include "receiving/TFEntrada.h"
#include "receiving/TFrmArmazenagem.h"
#include "shell/MenuScreens.h"
#include "support/ScriptedServer.h"
#include "transfers/TFrmInventario1.h"
#include "transfers/TFrmTransfere.h"

namespace testsupport {

// Every screen the program registers at start-up.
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

// The menu entries of the operation screens.
inline const std::vector<MenuEntry>& EntradasDasTelas()
{
    static const std::vector<MenuEntry> entries{
        MenuEntry::Recebimento, MenuEntry::Armazenagem,    MenuEntry::Separacao,
        MenuEntry::Expedicao,   MenuEntry::Embarque,       MenuEntry::Inventario,
        MenuEntry::TransfereLocal, MenuEntry::TransfereEmpresas, MenuEntry::AtendeRequisicao};
    return entries;
}

// The GET methods of the demo data (the login's own aside).
inline std::vector<std::string> MetodosDemo()
{
    std::vector<std::string> methods;
    const QDir demo(QStringLiteral(COLETOR_DEMO_DIR));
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

}  // namespace testsupport
