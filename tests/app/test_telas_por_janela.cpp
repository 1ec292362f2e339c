// The screen an entry of the menu opens belongs to the main form it was opened in: two main forms each
// get their own, in their own window, and a screen freed on closing leaves its entry free to build a new
// one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "TelasDoPrograma.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TFPrincipal.h"
#include "shell/TelaOperacao.h"
#include "support/Wait.h"

using namespace testsupport;

TEST(TelasPorJanela, EachMainFormOpensItsOwnScreenOfEveryEntry)
{
    RegistraTodasAsTelas();
    for (MenuEntry entry : EntradasDasTelas()) {
        SCOPED_TRACE(static_cast<int>(entry));
        Shell primeira;
        EntraNoMenu(primeira);
        QPointer<TTelaOperacao> telaPrimeira = AbreTela(primeira, entry);
        ASSERT_TRUE(telaPrimeira);
        ASSERT_TRUE(primeira.form->isAncestorOf(telaPrimeira));

        Shell segunda;
        EntraNoMenu(segunda);
        QPointer<TTelaOperacao> telaSegunda = AbreTela(segunda, entry);
        ASSERT_TRUE(telaSegunda);
        EXPECT_NE(telaSegunda.data(), telaPrimeira.data());
        EXPECT_TRUE(segunda.form->isAncestorOf(telaSegunda));
        EXPECT_EQ(primeira.form->TelaAtiva(), telaPrimeira.data());

        // Closed, a screen freed on closing goes and the entry builds a new one; a kept one comes back.
        const bool mantida = telaSegunda->vida() == TTelaOperacao::Vida::Mantem;
        telaSegunda->Fechar();
        ASSERT_TRUE(waitUntil([&] { return segunda.page() == "TbMenu"; }, 15000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(telaSegunda.isNull(), !mantida);
        QPointer<TTelaOperacao> denovo = AbreTela(segunda, entry);
        ASSERT_TRUE(denovo);
        EXPECT_EQ(denovo.data() == telaSegunda.data(), mantida);
    }
    TMenuScreens::Clear();
}
