// The on-screen keyboard driven offscreen through its keys, with the wrappers the screens use.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleHints>

#include "../support/Wait.h"
#include "Screens.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Teclado.h"
#include "toolkit/Widgets.h"

using testscreens::HostForm;
using testscreens::settle;
using testscreens::tap;

namespace {

// Taps keys by the part of their object name after "cBtn": "Vir" taps cBtnVir. The ASSERT leaves
// this helper and not the calling test, so after a missing key the test goes on and its later
// checks may fail as well.
void typeKeys(QObject* host, const QStringList& keys)
{
    for (const QString& key : keys)
        ASSERT_TRUE(tap(host, "cBtn" + key)) << qPrintable(key);
}

}  // namespace

// Follows one whole-number pad through its life: typing after existing text, deleting, OK, and
// being freed. Focus is checked along the way, because keys that took it would cut the field off
// from a scanner or hardware keyboard.
TEST(Teclado, NumericPadTypesDigitsDeletesAndKeepsTheFocusOnTheEdit)
{
    HostForm host;
    host.edit->setText("12");
    QSignalSpy entered(host.edit, &QLineEdit::returnPressed);
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "Quantidade", 0);
    settle();
    ASSERT_NE(host.findChild<QWidget*>("LayFundoH"), nullptr);
    EXPECT_TRUE(host.findChild<QWidget*>("LayFundoH")->isVisible());
    EXPECT_EQ(host.findChild<QWidget*>("cBtnQ"), nullptr);    // the pad has no letters
    EXPECT_EQ(host.findChild<QWidget*>("cBtnVir"), nullptr);  // nor a comma for whole numbers

    typeKeys(&host, {"3"});
    EXPECT_EQ(host.edit->text(), "123");
    typeKeys(&host, {"0", "9"});
    EXPECT_EQ(host.edit->text(), "12309");
    EXPECT_EQ(host.edit->cursorPosition(), 5);
    EXPECT_TRUE(host.edit->hasFocus());

    typeKeys(&host, {"Del", "Del"});
    EXPECT_EQ(host.edit->text(), "123");
    // Four deletes against the three characters of "123", so the last one meets an empty field.
    typeKeys(&host, {"Del", "Del", "Del", "Del"});
    EXPECT_EQ(host.edit->text(), "");  // delete on an empty field leaves it empty
    EXPECT_TRUE(host.edit->hasFocus());

    typeKeys(&host, {"7"});
    ASSERT_TRUE(tap(&host, "bOk"));  // OK closes the pad and is the field's Enter
    EXPECT_EQ(host.edit->text(), "7");
    EXPECT_EQ(entered.count(), 1);
    // OK hides the strip but leaves it in the tree, which is why the lookup still finds it here.
    // FecharTeclado below removes it and empties the variable.
    EXPECT_FALSE(host.findChild<QWidget*>("LayFundoH")->isVisible());

    FecharTeclado(teclado);
    settle();
    EXPECT_EQ(teclado, nullptr);
    EXPECT_EQ(host.findChild<QWidget*>("LayFundoH"), nullptr);
    FecharTeclado(teclado);  // an empty variable: nothing happens
}

// setText leaves the cursor at the end, so the keys append: "abc" stays in lower case and the
// tapped letters follow in upper case. The named keys Espaco, Vir, Ponto and Hifen type a space, a
// comma, a full stop and a hyphen.
TEST(Teclado, LetterLayoutAppendsUpperCaseKeysAndSpace)
{
    HostForm host;
    host.edit->setText("abc");
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttTexto, "Nome", 0);
    settle();
    typeKeys(&host, {QString::fromUtf8("Ç"), "A", "Espaco", "1", "Vir", "Ponto", "Hifen"});
    EXPECT_EQ(host.edit->text(), QString::fromUtf8("abcÇA 1,.-"));
    typeKeys(&host, {"Del"});
    EXPECT_EQ(host.edit->text(), QString::fromUtf8("abcÇA 1,."));
    EXPECT_NE(host.findChild<QWidget*>("bOk"), nullptr);  // the letters have their Enter too

    // Every key stays whole inside the strip.
    const QWidget* strip = host.findChild<QWidget*>("LayFundoH");
    for (const char* name :
         {"cBtn1", "cBtn0", "cBtnQ", "cBtnDel", "cBtnA", "cBtnÇ", "bOk", "cBtnZ", "cBtnHifen", "cBtnEspaco"}) {
        const QWidget* key = host.findChild<QWidget*>(QString::fromUtf8(name));
        ASSERT_NE(key, nullptr) << name;
        // The key is mapped into strip coordinates because its own geometry is relative to its
        // direct parent, which need not be the strip.
        const QRect r(key->mapTo(strip, QPoint(0, 0)), key->size());
        EXPECT_TRUE(strip->rect().contains(r)) << name;
        EXPECT_GT(key->width(), 20) << name;
    }
}

// The keys of every layout reach a field as the same keys typed on a hardware keyboard: the same text,
// the same edit signals, the field's validator and maximum length alike.
TEST(Teclado, EveryFormatTypesAsTheSameHardwareKeysDo)
{
    // One row of the comparison. A null validador installs no validator, and 32767 is QLineEdit's
    // own default maximum length, so those rows run without a limit of their own.
    struct Case {
        TTecTypeFormat format;
        const char* antes;
        QStringList teclas;    // on-screen key names after "cBtn"
        const char* hardware;  // the same keys for QTest::keyClicks ("\b" deletes)
        const char* validador;
        int maximo;
    };
    // Expected results, traced: "A1-2" with 3, delete, 4 ends as "A1-24"; the two-digit limits
    // turn 1, 2, 3 into "12"; "X" with Q and three deletes goes "XQ", "X", "" and the last delete
    // finds nothing to remove.
    const Case cases[] = {
        {ttInteger, "", {"3"}, "3", nullptr, 32767},
        {ttInteger, "A1-2", {"3", "Del", "4"}, "3\b4", nullptr, 32767},  // what the field holds stays
        {ttInteger, "", {"1", "2", "3"}, "123", "^\\d{0,2}$", 32767},    // the validator refuses the third
        {ttInteger, "", {"1", "2", "3"}, "123", nullptr, 2},             // the maximum length too
        {ttFloat, "", {"1", "2", "Vir", "5"}, "12,5", "^\\d{0,9}(,\\d{0,3})?$", 32767},
        {ttTexto, "a01", {"Hifen", "R", "0", "5", "Espaco", "Ponto", "Vir"}, "-R05 .,", nullptr, 32767},
        {ttTexto, "X", {"Q", "Del", "Del", "Del"}, "Q\b\b\b", nullptr, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.antes) + " + " + c.hardware);
        // Prepares both fields alike. end(false) puts the cursor behind the text without selecting
        // it, since a selection would be replaced by the first key. The validator is a child of
        // the edit and is freed with it.
        auto prepara = [&](QLineEdit* e) {
            e->setMaxLength(c.maximo);
            if (c.validador)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(c.validador), e));
            e->setText(c.antes);
            e->end(false);
        };
        HostForm pelasTeclas;
        prepara(pelasTeclas.edit);
        // The spy starts after the preparation and listens to textEdited, which QLineEdit emits
        // for user edits and not for setText. Keys that wrote the text with setText would
        // therefore be caught here.
        QSignalSpy editadoTela(pelasTeclas.edit, &QLineEdit::textEdited);
        std::unique_ptr<TTeclado> teclado;
        AbrirTeclado(teclado, &pelasTeclas, pelasTeclas.edit, c.format, "", 0);
        settle();
        typeKeys(&pelasTeclas, c.teclas);

        // The reference form is created once the on-screen typing is over, so the two windows do
        // not compete for the focus while keys are tapped.
        HostForm pelaMao;
        prepara(pelaMao.edit);
        QSignalSpy editadoMao(pelaMao.edit, &QLineEdit::textEdited);
        for (QChar ch : QString::fromUtf8(c.hardware)) {
            // Backspace is sent as a key of its own, because "\b" in the table is just a marker
            // and not text to type.
            if (ch == u'\b')
                QTest::keyClick(pelaMao.edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(pelaMao.edit, QString(ch));
        }
        EXPECT_EQ(pelasTeclas.edit->text(), pelaMao.edit->text());
        // An ASSERT, because the loop below reads both spies at the same index. Comparing each
        // signal's text also catches a key that reaches the right result through different steps.
        ASSERT_EQ(editadoTela.count(), editadoMao.count());
        for (int i = 0; i < editadoTela.count(); ++i)
            EXPECT_EQ(editadoTela.at(i).at(0).toString(), editadoMao.at(i).at(0).toString());
        FecharTeclado(teclado);
    }
}

// Holds the key down until the field empties, whatever the long-press time is, and then releases
// it over the same key, where a short press would count as a tap. The space key is the telling
// case: a release that still typed would leave " " in the field, while a delete there would change
// nothing.
TEST(Teclado, LongPressOnDeleteOrSpaceClearsTheField)
{
    for (const char* keyName : {"cBtnDel", "cBtnEspaco"}) {
        HostForm host;
        host.edit->setText("PALLET 12");
        std::unique_ptr<TTeclado> teclado;
        AbrirTeclado(teclado, &host, host.edit, ttTexto, "Pallet", 0);
        settle();
        QWidget* key = host.findChild<QWidget*>(keyName);
        ASSERT_NE(key, nullptr);
        QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
        ASSERT_TRUE(testsupport::waitFor(std::string(keyName) + "'s long press to clear the field",
                                         [&] { return host.edit->text().isEmpty(); }));
        QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
        EXPECT_EQ(host.edit->text(), "") << keyName << ": the release after a long press types nothing";
    }
}

// The keys go straight to the edit, as a scanner's do. Return and keypad Enter are separate key
// codes, so each is tried once, and the spy reaches 2 only if every Enter arrives at the field
// exactly once.
TEST(Teclado, AHardwareEnterClosesTheKeyboardAndReachesTheField)
{
    HostForm host;
    QSignalSpy entered(host.edit, &QLineEdit::returnPressed);
    std::unique_ptr<TTeclado> teclado;
    int closings = 0;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "Código", 0, [&] { ++closings; });
    settle();

    // The scanner types its code and ends it with Enter while the pad is open.
    QTest::keyClicks(host.edit, "789");
    QTest::keyClick(host.edit, Qt::Key_Return);
    EXPECT_EQ(host.edit->text(), "789");
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(closings, 1);
    // After an Enter the keyboard object still exists and is merely hidden, so it can be asked
    // whether it is visible.
    EXPECT_FALSE(teclado->Visivel());
    EXPECT_FALSE(host.findChild<QWidget*>("LayFundoH")->isVisible());

    // With the letters open too; the keyboard's closing procedure may free it.
    AbrirTeclado(teclado, &host, host.edit, ttTexto, "Pesquisa", 0, [&] { FecharTeclado(teclado); });
    settle();
    QTest::keyClicks(host.edit, "ALVORADA");
    QTest::keyClick(host.edit, Qt::Key_Enter);
    settle();
    EXPECT_EQ(teclado, nullptr);
    EXPECT_EQ(entered.count(), 2);
}

// While the keyboard is open, Back on the field and Escape on the host are both kept from the
// host's key handlers. Other keys must pass, or hardware typing would stop.
TEST(Teclado, SwallowsBackAndTheHostsKeyHandlingWhileOpen)
{
    HostForm host;
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "Código", 0);
    settle();

    QTest::keyClick(host.edit, Qt::Key_Back);
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(host.keyPresses, 0);
    EXPECT_EQ(host.keyReleases, 0);
    QTest::keyClick(host.edit, Qt::Key_7);  // other keys still type into the field
    EXPECT_EQ(host.edit->text(), "7");
    EXPECT_TRUE(teclado->Visivel());

    FecharTeclado(teclado);
    settle();
    // The host may have seen events of the 7 typed above, so the count is compared with a fresh
    // baseline instead of a fixed number. For the releases a lower bound is enough.
    const int presses = host.keyPresses;
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(host.keyPresses, presses + 1);
    EXPECT_GE(host.keyReleases, 1);
}

TEST(Teclado, ATapOutsideActsOnItsControlAndThenClosesTheKeyboard)
{
    HostForm host;
    auto* confirmar = new QPushButton("CONFIRMAR", &host);
    confirmar->setObjectName("Confirmar");
    // Without a focus policy the button leaves the focus on the edit, so it must be the tap itself
    // that closes the keyboard and not a loss of focus.
    confirmar->setFocusPolicy(Qt::NoFocus);
    host.layout()->addWidget(confirmar);
    int confirmado = 0;
    QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmado; });
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "Quantidade", 0);
    settle();
    typeKeys(&host, {"4"});
    EXPECT_TRUE(teclado->Visivel());  // a key is no tap outside
    // The order matters: if the keyboard closed on the press and swallowed it, or the layout moved
    // the button away before the release, the click would be lost and the user would have to tap
    // twice.
    ASSERT_TRUE(tap(&host, "Confirmar"));
    settle();
    EXPECT_EQ(confirmado, 1);  // one tap: the control acted
    EXPECT_FALSE(teclado->Visivel());
    EXPECT_EQ(host.edit->text(), "4");
}

// Uses TTeclado directly, without the wrappers. Escape serves as the probe: a hook left behind by
// the second Open would swallow it and keyPresses would stay at 0.
TEST(Teclado, ClosingTwiceOrOpeningTwiceLeavesTheHostAsItWas)
{
    HostForm host;
    TTeclado teclado(&host, ttInteger);
    teclado.Open(host.edit, ttInteger, "", nullptr);
    teclado.Open(host.edit, ttInteger, "", nullptr);  // a second hook must not outlive the closing
    teclado.Close();
    teclado.Close();
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(host.keyPresses, 1);
    EXPECT_FALSE(host.findChild<QWidget*>("LayFundoH")->isVisible());
    // DisposeOfff drops the engine while the object lives on. From here Close does nothing, Parent
    // is null, and Open must not hook the host again, which the second Escape proves by raising
    // the count to 2.
    teclado.DisposeOfff();
    teclado.Close();  // no engine left: nothing
    EXPECT_EQ(teclado.Parent(), nullptr);
    int after = 0;
    teclado.Open(host.edit, ttInteger, "", [&] { ++after; });  // without an engine After runs at once
    EXPECT_EQ(after, 1);
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(host.keyPresses, 2);
}

// Open takes the after procedure before the before procedure, although they run the other way
// round. After runs twice here, once for Close and once for the destructor, so a procedure passed
// as after has to tolerate being called again.
TEST(Teclado, BeforeAndAfterRunAroundOpeningAndEveryClosing)
{
    HostForm host;
    std::vector<std::string> steps;
    {
        TTeclado teclado(&host, ttInteger);
        EXPECT_EQ(teclado.Parent(), &host);
        teclado.Open(
            host.edit, ttInteger, "", [&] { steps.push_back("after"); }, [&] { steps.push_back("before"); });
        teclado.Close();
    }  // the disposal closes once more
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after", "after"}));
}

// The free happens deep inside a key tap: "4" gives one character and nothing happens, "42" gives
// two, and textChanged frees the keyboard while the key that typed the 2 is still handling its
// tap. Key code that touched the keyboard after writing the text would use freed memory.
TEST(Teclado, AnOpenedKeyboardCanBeFreedFromItsOwnKeysAndProcedures)
{
    HostForm host;
    std::unique_ptr<TTeclado> teclado;
    // A screen that closes the keyboard as soon as the field holds two digits, from the edit's own signal.
    QObject::connect(host.edit, &QLineEdit::textChanged, [&](const QString& text) {
        if (text.size() == 2)
            FecharTeclado(teclado);
    });
    int closings = 0;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "", 0, [&] {
        ++closings;
        // Closes the same variable a second time while the first closing is still running. The
        // nested call must neither free twice nor run this procedure again, hence a closings count
        // of 1.
        FecharTeclado(teclado);  // a closing procedure that closes again
    });
    settle();
    typeKeys(&host, {"4", "2"});
    settle();
    EXPECT_EQ(teclado, nullptr);
    EXPECT_EQ(host.edit->text(), "42");
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(host.findChild<QWidget*>("LayFundoH"), nullptr);
}

// The second call replaces the first keyboard instead of adding one: a single strip remains, and
// the Q key shows that it is the letter layout asked for last.
TEST(Teclado, OpeningTwiceOnOneVariableLeavesOneKeyboard)
{
    HostForm host;
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "", 0);
    AbrirTeclado(teclado, &host, host.edit, ttTexto, "", 0);
    settle();
    EXPECT_EQ(host.findChildren<QWidget*>("LayFundoH").size(), 1);
    EXPECT_NE(host.findChild<QWidget*>("cBtnQ"), nullptr);
}

TEST(Teclado, FloatFieldOpensWithItsDecimals)
{
    // Keeps the process-wide default locale to put it back at the end. The checks in between are
    // EXPECTs, which do not leave the test, so the restoring line is reached even when one fails.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    HostForm host;
    struct Case {
        const char* text;
        const char* shown;
    };
    // With two decimals "12" is padded to "12,00", and "12,345" loses its third decimal without
    // being rounded up to "12,35". An empty field stays empty and does not become "0,00".
    for (const Case& c : {Case{"12", "12,00"}, Case{"12,5", "12,50"}, Case{"12,345", "12,34"}, Case{"", ""}}) {
        host.edit->setText(c.text);
        TTeclado teclado(&host, ttFloat);
        // Set before Open, because it is opening that rewrites the field's text with its decimals.
        teclado.SetCasasDecimais(2);
        teclado.Open(host.edit, ttFloat, "Peso");
        EXPECT_EQ(host.edit->text(), c.shown) << c.text;
        EXPECT_EQ(teclado.LayoutKeyBoard()->ComponentValue(), c.shown);
    }
    QLocale::setDefault(before);
}

TEST(Teclado, MemosAreTypedAndLabelsAreNeverWritten)
{
    HostForm host;
    auto* memo = new QPlainTextEdit("linha", &host);
    // A new memo has its cursor at the start, where delete would find nothing and A would land in
    // front. From the end, "linha" becomes "linh" and then "linhA".
    memo->moveCursor(QTextCursor::End);
    TTeclado teclado(&host, ttTexto);
    teclado.Open(memo, ttTexto, "");
    settle();
    ASSERT_TRUE(tap(&host, "cBtnDel"));
    ASSERT_TRUE(tap(&host, "cBtnA"));
    EXPECT_EQ(memo->toPlainText(), "linhA");  // a memo takes the keys as typed ones
    EXPECT_EQ(teclado.LayoutKeyBoard()->ComponentValue(), "linhA");

    auto* label = new QLabel("rótulo", &host);
    // The same keyboard is pointed at a label, which is no input. Its keys can still be tapped,
    // but the text must stay as it was.
    teclado.Open(label, ttTexto, "");
    ASSERT_TRUE(tap(&host, "cBtnDel"));
    ASSERT_TRUE(tap(&host, "cBtnB"));
    EXPECT_EQ(label->text(), QString::fromUtf8("rótulo"));
}

// The pad is as wide as the host up to 450 px, while the strip behind it spans the full width. For
// 700 the left edge is (700 - 450) / 2 = 125; for 451 the odd pixel is lost in the integer
// division and the pad starts at 0. The keyboard is never opened here, so this geometry must
// already hold after construction.
TEST(Teclado, NumericPadWidthFollowsTheHostUpTo450Centred)
{
    for (auto [hostWidth, padWidth] :
         {std::pair{300, 300}, std::pair{450, 450}, std::pair{451, 450}, std::pair{700, 450}}) {
        HostForm host(hostWidth, 700);
        TTeclado teclado(&host, ttInteger);
        settle();
        const QWidget* pad = host.findChild<QWidget*>("LayFundoV");
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->width(), padWidth) << hostWidth;
        const int left = pad->mapTo(&host, QPoint(0, 0)).x();
        EXPECT_EQ(left, (hostWidth - padWidth) / 2) << hostWidth;
        const QWidget* strip = host.findChild<QWidget*>("LayFundoH");
        EXPECT_EQ(strip->geometry(), QRect(0, 700 - toolkit::kAlturaDoTeclado, hostWidth, toolkit::kAlturaDoTeclado));
    }
}

// With no layout on the host to move anything, the strip has to find the bottom edge by itself and
// follow a later resize: it keeps its height while its top moves down by the 60 px the host gains.
TEST(Teclado, HostWithoutLayoutGetsTheStripAtItsBottomEdge)
{
    QWidget host;
    host.resize(400, 700);
    auto* edit = new QLineEdit(&host);
    host.show();
    TTeclado teclado(&host, ttTexto);
    teclado.Open(edit, ttTexto, "");
    settle();
    const QWidget* strip = host.findChild<QWidget*>("LayFundoH");
    EXPECT_EQ(strip->geometry(), QRect(0, 700 - toolkit::kAlturaDoTeclado, 400, toolkit::kAlturaDoTeclado));
    host.resize(420, 760);
    settle();
    EXPECT_EQ(strip->geometry(), QRect(0, 760 - toolkit::kAlturaDoTeclado, 420, toolkit::kAlturaDoTeclado));
    EXPECT_EQ(host.findChild<QWidget*>("LayFundoV")->width(), 420);  // the letters take the full width
}

namespace {

// A 480 x 800 screen with a field at the top and a button at the bottom, laid out from a horizontal root
// (as the main form is: a centred column) or a vertical one, with margins of its own.
struct ScreenWithBottomButton {
    QWidget form;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;

    ScreenWithBottomButton(bool horizontal, const QMargins& margins)
    {
        form.resize(480, 800);
        // These margins belong to the widget and not to its layout. They are what the keyboard
        // enlarges to make room, so a host with margins of its own shows whether they are added to
        // and later restored.
        form.setContentsMargins(margins);
        QWidget* column = &form;
        if (horizontal) {
            auto* root = new QHBoxLayout(&form);
            root->setContentsMargins(0, 0, 0, 0);
            column = new QWidget(&form);
            root->addStretch(1);
            // The stretches 1, 8 and 1 share the width, so on 480 px without margins the column is
            // about 384 px wide with 48 px on either side.
            root->addWidget(column, 8);
            root->addStretch(1);
        }
        auto* box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(column);
        box->addWidget(edit);
        box->addStretch(1);
        button = new QPushButton(QStringLiteral("Confirmar"), column);
        button->setFixedHeight(60);
        box->addWidget(button);
        form.show();
        // Offscreen there is no window manager to activate the form, and a field gets real
        // keyboard focus only in the active window.
        QApplication::setActiveWindow(&form);
        settle();
    }

    // The widget's rectangle in form coordinates, comparable with the strip's geometry, the strip
    // being a direct child of the form. QRect::bottom() is top + height - 1, which explains the "-
    // 1" in the checks that use it.
    QRect onForm(const QWidget* w) const { return QRect(w->mapTo(&form, QPoint(0, 0)), w->size()); }
};

}  // namespace

// Runs the same sequence over both root layouts, each with and without margins of its own. The
// rule behind it: while open, the bottom margin is the host's own plus the strip's height, and
// after any way of closing it is exactly the host's own again.
TEST(Teclado, TheHostsContentReflowsAboveTheStripWhateverItsLayout)
{
    for (bool horizontal : {true, false}) {
        for (const QMargins& own : {QMargins(), QMargins(4, 6, 4, 10)}) {
            SCOPED_TRACE(testing::Message()
                         << (horizontal ? "horizontal" : "vertical") << " root, bottom margin " << own.bottom());
            ScreenWithBottomButton s(horizontal, own);
            std::unique_ptr<TTeclado> teclado;
            AbrirTeclado(teclado, &s.form, s.edit, ttTexto, "Nome", 0);
            settle();
            const QWidget* strip = s.form.findChild<QWidget*>("LayFundoH");
            ASSERT_TRUE(strip && strip->isVisible());
            EXPECT_EQ(strip->geometry(), QRect(0, 800 - toolkit::kAlturaDoTeclado, 480, toolkit::kAlturaDoTeclado));
            EXPECT_LE(s.onForm(s.button).bottom(), strip->y() - 1);
            // childAt returns the topmost child at that point, so this fails if the strip or a key
            // covers the button even though the geometry looks right.
            EXPECT_EQ(s.form.childAt(s.onForm(s.button).center()), s.button);
            EXPECT_EQ(s.form.contentsMargins(), own + QMargins(0, 0, 0, toolkit::kAlturaDoTeclado));

            teclado->Open(s.edit, ttTexto, "Nome");  // opening again does not take the space twice
            settle();
            EXPECT_EQ(s.form.contentsMargins(), own + QMargins(0, 0, 0, toolkit::kAlturaDoTeclado));

            ASSERT_TRUE(tap(&s.form, "cBtnFechar"));
            settle();
            EXPECT_EQ(s.form.contentsMargins(), own);
            // The button is back at the bottom edge: with an own margin of 10 its last pixel row
            // is 800 - 10 - 1 = 789, without one 799.
            EXPECT_EQ(s.onForm(s.button).bottom(), 800 - own.bottom() - 1);
            teclado->Close();  // closed twice: the margins stay the host's
            EXPECT_EQ(s.form.contentsMargins(), own);

            // Disposed while open, and opened twice on one variable.
            AbrirTeclado(teclado, &s.form, s.edit, ttInteger, "", 0);
            AbrirTeclado(teclado, &s.form, s.edit, ttInteger, "", 0);
            settle();
            EXPECT_EQ(s.form.contentsMargins(), own + QMargins(0, 0, 0, toolkit::kAlturaDoTeclado));
            EXPECT_EQ(s.form.childAt(s.onForm(s.button).center()), s.button);
            FecharTeclado(teclado);
            settle();
            EXPECT_EQ(s.form.contentsMargins(), own);
        }
    }
}

TEST(Teclado, TheFieldInAScrollAreaIsScrolledIntoSightAboveTheKeys)
{
    QWidget form;
    form.resize(480, 800);
    auto* root = new QVBoxLayout(&form);
    root->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(&form);
    // The content follows the area's width but cannot shrink below its fields, 16 x 48 = 768 px
    // plus spacing. Once the keyboard takes its part of the height, the area has to scroll.
    area->setWidgetResizable(true);
    root->addWidget(area);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QList<QLineEdit*> fields;
    for (int i = 0; i < 16; ++i) {
        fields << new QLineEdit(content);
        fields.last()->setFixedHeight(48);
        column->addWidget(fields.last());
    }
    area->setWidget(content);
    form.show();
    settle();
    QLineEdit* target = fields[11];
    const auto onForm = [&] { return QRect(target->mapTo(&form, QPoint(0, 0)), target->size()); };
    // These two lines check the starting point. If a style change moved the twelfth field out of
    // the band the keys will cover, the test would prove nothing, so it stops here instead.
    ASSERT_GT(onForm().top(), 800 - toolkit::kAlturaDoTeclado);  // in sight now, under the keys once they show
    ASSERT_LT(onForm().bottom(), 800);

    TTeclado teclado(&form, ttInteger);
    teclado.Open(target, ttInteger, "Quantidade");
    settle();
    EXPECT_LT(onForm().bottom(), form.findChild<QWidget*>("LayFundoH")->y());
    EXPECT_GE(onForm().top(), 0);
    // The field must be really in sight, not just at the right coordinates: the topmost child at
    // its centre has to be the field itself.
    EXPECT_EQ(form.childAt(onForm().center()), target);
}

// OK and the close key must leave the same state behind: the strip hidden, after run once, text
// untouched, margins returned, host unhooked. They differ in one point, that OK also sends the
// field's Enter.
TEST(Teclado, TheCloseKeysCloseAsCloseDoes)
{
    struct Case {
        TTecTypeFormat format;
        const char* key;
    };
    for (const Case& c : {Case{ttInteger, "bOk"}, Case{ttInteger, "cBtnFechar"}, Case{ttTexto, "cBtnFechar"}}) {
        SCOPED_TRACE(c.key);
        HostForm host(480, 800);
        host.edit->setText("12");
        int after = 0;
        TTeclado teclado(&host, c.format);
        teclado.Open(host.edit, c.format, "", [&] { ++after; });
        settle();
        QWidget* strip = host.findChild<QWidget*>("LayFundoH");

        // The close key lies whole inside the strip and on no other key.
        auto* close = host.findChild<QWidget*>("cBtnFechar");
        ASSERT_NE(close, nullptr);
        const QRect closeRect(close->mapTo(strip, QPoint(0, 0)), close->size());
        EXPECT_TRUE(strip->rect().contains(closeRect));
        for (auto* key : strip->findChildren<toolkit::RoundRect*>()) {
            // The strip also holds rectangles that are no keys, such as possible backgrounds, so
            // the name decides. This filter passes over bOk, which the pairwise check in
            // TeclasDoTeclado includes.
            if (key == close || !key->objectName().startsWith("cBtn"))
                continue;
            EXPECT_FALSE(QRect(key->mapTo(strip, QPoint(0, 0)), key->size()).intersects(closeRect))
                << qPrintable(key->objectName());
        }

        QSignalSpy entered(host.edit, &QLineEdit::returnPressed);
        ASSERT_TRUE(tap(&host, c.key));
        EXPECT_EQ(after, 1);
        EXPECT_FALSE(strip->isVisible());
        EXPECT_EQ(host.edit->text(), "12");
        // The key is compared through std::string, since == on two char pointers would compare
        // addresses and not text.
        EXPECT_EQ(entered.count(), c.key == std::string("bOk") ? 1 : 0);  // only OK is the field's Enter
        EXPECT_EQ(host.contentsMargins(), QMargins());
        const int presses = host.keyPresses;
        QTest::keyClick(&host, Qt::Key_Escape);  // the host is unhooked
        EXPECT_EQ(host.keyPresses, presses + 1);

        // A screen whose closing procedure frees the keyboard the key belongs to.
        HostForm screen(480, 800);
        std::unique_ptr<TTeclado> owned;
        // The tapped key is itself a part of the keyboard freed here, so its handler has to
        // survive losing its owner during the tap.
        AbrirTeclado(owned, &screen, screen.edit, c.format, "", 0, [&] { FecharTeclado(owned); });
        settle();
        ASSERT_TRUE(tap(&screen, c.key));
        settle();
        EXPECT_EQ(owned, nullptr);
        EXPECT_EQ(screen.findChild<QWidget*>("LayFundoH"), nullptr);
        EXPECT_EQ(screen.contentsMargins(), QMargins());
    }
}

// The host is held by a pointer so that it can die first, the reverse of the usual order. The
// keyboard must notice that its widgets are gone: Close still runs after once, must not restore
// margins on a deleted form, and Parent turns null.
TEST(Teclado, AHostFreedBeforeItsOpenKeyboardLeavesTheKeyboardHarmless)
{
    int after = 0;
    auto host = std::make_unique<ScreenWithBottomButton>(true, QMargins(0, 0, 0, 8));
    TTeclado teclado(&host->form, ttTexto);
    teclado.Open(host->edit, ttTexto, "", [&] { ++after; });
    settle();
    host.reset();  // the strip goes with its host
    settle();
    teclado.Close();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(teclado.Parent(), nullptr);
}

namespace {

// The keys of the keyboard on the host: every clickable rectangle of its strip.
std::vector<toolkit::RoundRect*> teclasDe(QWidget* host)
{
    std::vector<toolkit::RoundRect*> teclas;
    QWidget* strip = host->findChild<QWidget*>("LayFundoH");
    if (!strip)
        return teclas;
    for (auto* r : strip->findChildren<toolkit::RoundRect*>())
        if (r->objectName().startsWith("cBtn") || r->objectName() == "bOk")
            teclas.push_back(r);
    return teclas;
}

struct MedidaDasTeclas {
    const char* nome;
    TTecTypeFormat formato;
    int larguraDoHost;
    int larguraMinima;  // of every key but the close key
};

// googletest finds this through the parameter's namespace and prints the case name instead of the
// struct's raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const MedidaDasTeclas& m, std::ostream* os) { *os << m.nome; }

// Carries no state; it exists to give the parameterised tests their suite name and parameter type.
class TeclasDoTeclado : public ::testing::TestWithParam<MedidaDasTeclas> {};

}  // namespace

// Every key a gloved finger hits surely: at least 44 x 44 px on every layout in the 480 px width (and the
// pad's in a narrower one too); no key covers another or stands off the strip.
TEST_P(TeclasDoTeclado, EveryKeyIsAFingerHighAndAsWideAsTheRowAllows)
{
    const MedidaDasTeclas m = GetParam();
    HostForm host(m.larguraDoHost, 800);
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, m.formato, "Campo", 2);
    settle();
    QWidget* strip = host.findChild<QWidget*>("LayFundoH");
    ASSERT_NE(strip, nullptr);
    const std::vector<toolkit::RoundRect*> teclas = teclasDe(&host);
    // A floor of 42 keys for the two letter layouts and 12 for the pads keeps the loop below from
    // passing on an empty or half-built keyboard. The u suffix matches the unsigned size().
    ASSERT_GE(teclas.size(), m.formato == ttTexto || m.formato == ttCodigo ? 42u : 12u);
    std::vector<QRect> areas;
    for (toolkit::RoundRect* t : teclas) {
        const QRect area(t->mapTo(strip, QPoint(0, 0)), t->size());
        EXPECT_GE(t->height(), 44) << qPrintable(t->objectName());
        // The close key has its own fixed floor of 44, so a layout may set a different minimum for
        // its other keys without changing this one.
        const int larguraMinima = t->objectName() == "cBtnFechar" ? 44 : m.larguraMinima;
        EXPECT_GE(t->width(), larguraMinima) << qPrintable(t->objectName());
        EXPECT_TRUE(strip->rect().contains(area)) << qPrintable(t->objectName());
        // Each key is compared with those already collected, so every pair is checked once.
        for (const QRect& outra : areas)
            EXPECT_FALSE(outra.intersects(area)) << qPrintable(t->objectName()) << " covers another key";
        areas.push_back(area);
    }
    EXPECT_EQ(strip->height(), toolkit::kAlturaDoTeclado);
    FecharTeclado(teclado);
}

// Four layouts at the 480 px width and the number pad once more at 320. The names become part of
// the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, TeclasDoTeclado,
                         ::testing::Values(MedidaDasTeclas{"Numerico", ttInteger, 480, 44},
                                           MedidaDasTeclas{"Decimal", ttFloat, 480, 44},
                                           MedidaDasTeclas{"Letras", ttTexto, 480, 44},
                                           MedidaDasTeclas{"Codigos", ttCodigo, 480, 44},
                                           MedidaDasTeclas{"NumericoEstreito", ttInteger, 320, 44}),
                         [](const auto& info) { return std::string(info.param.nome); });

namespace {

// A form of two fields: Enter on the first moves the focus to the second, which may have a keyboard of its
// own (TecladoDoCampo), or moves nowhere.
struct CampoSeguinte {
    const char* nome;
    TTecTypeFormat formatoDoPrimeiro;
    // Whether Enter on the first field moves the focus, and below whether the second field has a
    // keyboard registered. A keyboard is expected on the second field only when both are true.
    bool enterAvanca;
    bool seguinteTemTeclado;
    TTecTypeFormat formatoDoSeguinte;
};

void PrintTo(const CampoSeguinte& c, std::ostream* os) { *os << c.nome; }

class OkNoCampo : public ::testing::TestWithParam<CampoSeguinte> {};

}  // namespace

// OK closes the first keyboard and sends Enter; the form's own handler moves the focus, and the
// keyboard then reopens for the newly focused field in the same teclado variable. The keyboard
// itself does not choose the next field.
TEST_P(OkNoCampo, MovesToTheNextFieldWithThatFieldsKeyboard)
{
    const CampoSeguinte c = GetParam();
    HostForm host;
    auto* seguinte = new QLineEdit(&host);
    seguinte->setObjectName("EdSeguinte");
    host.layout()->addWidget(seguinte);
    seguinte->show();
    // Registers the field's keyboard without opening it. Its format may differ from the first
    // field's, so the layout may have to be rebuilt on the way.
    if (c.seguinteTemTeclado)
        TecladoDoCampo(seguinte, c.formatoDoSeguinte, "Seguinte");
    if (c.enterAvanca)
        QObject::connect(host.edit, &QLineEdit::returnPressed, seguinte, [seguinte] { seguinte->setFocus(); });
    QSignalSpy enter(host.edit, &QLineEdit::returnPressed);
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, c.formatoDoPrimeiro, "Primeiro", 0);
    settle();
    typeKeys(&host, {"1"});
    ASSERT_TRUE(tap(&host, "bOk"));
    EXPECT_EQ(enter.count(), 1);  // OK is still the first field's Enter
    const bool abre = c.enterAvanca && c.seguinteTemTeclado;
    if (abre) {
        // The reopening is queued, so it is awaited instead of expected at once. The pointer is
        // tested first because the variable may be empty while one keyboard gives way to the next.
        ASSERT_TRUE(testsupport::waitUntil([&] { return teclado && teclado->Visivel(); }, 15000));
        EXPECT_EQ(teclado->LayoutKeyBoard()->Owner()->Alvo, seguinte);
        EXPECT_TRUE(seguinte->hasFocus());
        // The keys are those of the next field.
        EXPECT_EQ(host.findChild<QWidget*>("cBtnQ") != nullptr, c.formatoDoSeguinte == ttTexto);
        typeKeys(&host, {"2"});
        EXPECT_EQ(seguinte->text(), "2");
        // The first field still holds its "1", so the second key went to the new target alone.
        EXPECT_EQ(host.edit->text(), "1");
    } else {
        // Nothing to move to: the keyboard stays closed (the hop is queued; the queue is run out here).
        settle();
        // Either outcome is accepted here: the keyboard freed or merely hidden.
        EXPECT_FALSE(teclado && teclado->Visivel());
    }
    FecharTeclado(teclado);
}

// The first four cases cross number and letter layouts in both directions. The last two each
// remove one condition: SemCampoSeguinte has a registered keyboard but no focus move,
// SeguinteSemTeclado moves the focus to a field without one.
INSTANTIATE_TEST_SUITE_P(Layouts, OkNoCampo,
                         ::testing::Values(CampoSeguinte{"NumericoParaNumerico", ttInteger, true, true, ttInteger},
                                           CampoSeguinte{"LetrasParaNumerico", ttTexto, true, true, ttInteger},
                                           CampoSeguinte{"NumericoParaLetras", ttInteger, true, true, ttTexto},
                                           CampoSeguinte{"LetrasParaLetras", ttTexto, true, true, ttTexto},
                                           CampoSeguinte{"SemCampoSeguinte", ttInteger, false, true, ttInteger},
                                           CampoSeguinte{"SeguinteSemTeclado", ttTexto, true, false, ttTexto}),
                         [](const auto& info) { return std::string(info.param.nome); });
