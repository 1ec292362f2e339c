// A lasting guard over the scan loop of every screen the program registers: on every page with a scan
// field, a read typed at the window (delivered as the platform delivers keys: to the control that has
// the focus, or to the window) reaches that page's scan field whole, with its Enter: after the page
// opens, after a message box's OK, after the on-screen keyboard was opened and closed, and after a tap
// on a row of the page's list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStackedWidget>

#include "TelasDoPrograma.h"
#include "shell/RotaLeitura.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"

using namespace testsupport;

namespace {

// The text a field holds when its Enter comes.
class TextoNoEnter : public QObject {
public:
    explicit TextoNoEnter(QLineEdit* campo) : QObject(campo) { campo->installEventFilter(this); }
    QStringList lidos;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                lidos << static_cast<QLineEdit*>(watched)->text().trimmed();
        }
        return false;
    }
};

// Shows the page: every tab control above it turns to it.
bool mostra(QWidget* pagina)
{
    for (QWidget* w = pagina; w && w->parentWidget(); w = w->parentWidget())
        if (auto* abas = qobject_cast<QStackedWidget*>(w->parentWidget()))
            abas->setCurrentWidget(w);
    settle();
    return pagina->isVisible();
}

// Leaves the screen as the operator found it: no box, no keyboard, no worker, an empty scan field.
void arruma(TTelaOperacao* tela, QLineEdit* campo)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitUntil([&] { return !tela->Worker().running(); }));
        settle();
        QWidget* ok = nullptr;
        for (QWidget* b : tela->window()->findChildren<QWidget*>(QStringLiteral("KELMSHOWBTN0")))
            if (b->isVisible())
                ok = b;
        if (!ok)
            break;
        tap(ok);
    }
    FecharTeclado(tela->teclado);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Backspace);
    settle();
}

void confere(TTelaOperacao* tela, QLineEdit* campo, TextoNoEnter& enter, const QString& quando)
{
    const QString codigo = QStringLiteral("7891000100700");
    enter.lidos.clear();
    leNaJanela(tela->window(), codigo);
    // The read may be passed on later (after a keyboard's closing, say): its Enter is waited for, then
    // what else is queued runs before the exact check.
    waitUntil([&] { return !enter.lidos.isEmpty(); });
    settle();
    EXPECT_EQ(enter.lidos, QStringList{codigo})
        << qPrintable(tela->objectName() + "/" + campo->objectName() + ", " + quando);
    arruma(tela, campo);
}

}  // namespace

TEST(ScanGuard, EveryScanFieldOfEveryScreenTakesTheReadsTypedAtTheWindow)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    int campos = 0;
    for (MenuEntry entry : kEntradasDeTela) {
        TTelaOperacao* tela = AbreTela(shell, entry);
        if (!tela)
            continue;
        for (const TRotaLeitura::Entrada& e : tela->Leitura().Registrados()) {
            QLineEdit* campo = e.campo.data();
            if (!e.pagina || !campo || !mostra(e.pagina) || !campo->isVisible())
                continue;  // a panel, shown only over its own work (its screen's tests read into it)
            ++campos;
            TextoNoEnter enter(campo);
            arruma(tela, campo);
            EXPECT_EQ(QApplication::focusWidget(), campo) << qPrintable(tela->objectName() + "/" + campo->objectName());
            confere(tela, campo, enter, "ao abrir a página");

            TKelmShowMessage caixa;
            caixa.KelmShowmsg(tela->window(), QStringLiteral("VALIDAÇÃO"), QStringLiteral("Aviso"), {mbOk}, {"OK"}, {{}});
            settle();
            // While the box is up a read reaches nothing, and the operator is told.
            enter.lidos.clear();
            leNaJanela(tela->window(), QStringLiteral("7891000100700"));
            EXPECT_TRUE(enter.lidos.isEmpty());
            EXPECT_EQ(toastText(), TRotaLeitura::TextoLeituraNaMensagem());
            ASSERT_TRUE(tap(tela->window()->findChild<QWidget*>(QStringLiteral("KELMSHOWBTN0"))));
            settle();
            confere(tela, campo, enter, "depois do OK de uma mensagem");

            AbrirTeclado(tela->teclado, tela->HostTeclado(), campo, ttInteger, QString(), 0);
            settle();
            QWidget* fechar = nullptr;
            waitUntil([&] {
                fechar = nullptr;
                for (QWidget* k : tela->window()->findChildren<QWidget*>(QStringLiteral("cBtnFechar")))
                    if (k->isVisible())
                        fechar = k;
                return !fechar || reachable(fechar);
            });
            // (put-away's idle refresh may have closed it already)
            if (fechar) {
                EXPECT_TRUE(tap(fechar)) << qPrintable(tela->objectName() + "/" + campo->objectName());
            }
            settle();
            confere(tela, campo, enter, "depois de fechar o teclado");

            for (auto* lista : e.pagina->findChildren<QAbstractItemView*>()) {
                if (!lista->isVisible() || !lista->model() || lista->model()->rowCount() == 0)
                    continue;
                tap(lista->viewport());
                settle();
                arruma(tela, campo);
                if (mostra(e.pagina) && reachable(campo))
                    confere(tela, campo, enter, "depois de tocar numa linha da lista " + lista->objectName());
                break;
            }
        }
        tela->Fechar();
        settle();
    }
    EXPECT_GT(campos, 5) << "the screens register their scan fields";
}
