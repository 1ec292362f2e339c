// A lasting guard over every page the program can show: with the on-screen keyboard closed and open on
// each field in turn, every visible, enabled button of the page is within a finger's reach (the point at
// its centre is the button, or the page scrolls it there) and its caption is Portuguese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>

#include <functional>

#include "dispatch/TFrmEmbarque.h"
#include "dispatch/TFrmExpedicao.h"
#include "picking/TFrmSeparacao.h"
#include "receiving/TFEntrada.h"
#include "putaway/TFrmArmazenagem.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "TelasDoPrograma.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "inventory/TFrmInventario1.h"
#include "transfers/TFrmTransfere.h"
#include "TelasDoPrograma.h"

using namespace testsupport;

namespace {

// Captions that would show the operator another language.
bool English(const QString& caption)
{
    static const QSet<QString> words{"YES",    "NO",   "CANCEL", "CLOSE", "SAVE",   "OPEN",   "APPLY", "ABORT", "RETRY",
                                     "IGNORE", "BACK", "NEXT",   "DONE",  "SEARCH", "DELETE", "EXIT",  "HELP",  "SEND"};
    return words.contains(caption.trimmed().remove('&').toUpper());
}

QWidget* visibleKeyboard(QWidget* window)
{
    for (QWidget* strip : window->findChildren<QWidget*>("LayFundoH"))
        if (strip->isVisible())
            return strip;
    return nullptr;
}

// Scrolls every scroll area between the widget and the window so that the widget is in sight.
void scrollIntoView(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w, 0, 0);
    QApplication::processEvents();
}

// Every visible, enabled button of the page, checked where the operator finds it.
void checkButtons(QWidget* page, const QString& where)
{
    QWidget* keyboard = visibleKeyboard(page->window());
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || (keyboard && keyboard->isAncestorOf(b)))
            continue;
        if (b->width() < 4 || b->height() < 4)
            continue;
        const QString name = b->objectName().isEmpty() ? b->text() : b->objectName();
        EXPECT_FALSE(English(b->text())) << qPrintable(where) << ": " << qPrintable(name) << " reads "
                                         << qPrintable(b->text());
        if (!reachable(b))
            scrollIntoView(b);
        EXPECT_TRUE(reachable(b)) << qPrintable(where) << ": " << qPrintable(name) << " cannot be touched";
    }
}

// The page closed, then with the keyboard open on each of its fields.
void checkPage(QWidget* window, QWidget* page, const QString& where)
{
    settle();
    // Nothing of the page lies beyond the column's right edge.
    if (auto* column = window->findChild<QScrollArea*>("VertScrollBox1")) {
        EXPECT_LE(page->width(), column->viewport()->width()) << qPrintable(where) << " is wider than the column";
    }
    checkButtons(page, where);
    QList<QWidget*> fields;
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && w->isVisible() && w->isEnabled() &&
            !w->property("focusSink").toBool() && w->width() > 4)
            fields << w;
    for (QWidget* field : fields) {
        std::unique_ptr<TTeclado> own;
        scrollIntoView(field);
        tap(field);
        settle();
        if (!visibleKeyboard(window)) {
            // A field that opens no keyboard by itself: the operator's scanner or another button fills
            // it; the keyboard still may stand open from another field, so it is opened here.
            AbrirTeclado(own, window, field, ttTexto, QString(), 0);
            settle();
        }
        ASSERT_NE(visibleKeyboard(window), nullptr) << qPrintable(where);
        checkButtons(page, where + " (teclado em " + field->objectName() + ")");
        FecharTeclado(own);
        settle();
    }
}

}  // namespace

TEST(TouchGuard, EveryPageOfTheMainFormIsReachableWithTheKeyboardOpen)
{
    Shell shell;
    shell.start();
    shell.form->resize(480, 800);
    settle();
    QWidget* window = shell.form.get();
    auto* pages = shell.child<QStackedWidget>("TbCPrincipal");
    for (const char* name : {"TbConfig", "TbLogin"}) {
        pages->setCurrentWidget(shell.child(name));
        VisitaPaginas(pages->currentWidget(), name,
                      [&](QWidget* page, const QString& where) { checkPage(window, page, where); });
    }
    shell.enrol();
    pages->setCurrentWidget(shell.child("TbLogin"));
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");
    VisitaPaginas(shell.child("TbMenu"), "TbMenu",
                  [&](QWidget* page, const QString& where) { checkPage(window, page, where); });
}

TEST(TouchGuard, EveryRegisteredScreenIsReachableWithTheKeyboardOpen)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    int visited = 0;
    CadaTela(shell, [&](TTelaOperacao* tela) {
        ++visited;
        std::printf("visiting %s\n", qPrintable(tela->objectName()));
        VisitaPaginas(tela, tela->objectName(),
                      [&](QWidget* page, const QString& where) { checkPage(shell.form.get(), page, where); });
    });
    EXPECT_GT(visited, 0) << "the program's screens are registered";
}
