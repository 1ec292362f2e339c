// Toasts, the action sheet, the message box and the wait overlay, driven offscreen on a host form.
#include <gtest/gtest.h>

#include <QGraphicsColorizeEffect>
#include <QGraphicsOpacityEffect>
#include <QFrame>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <stdexcept>

#include "Screens.h"
#include "support/AnimationClock.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Som.h"
#include "toolkit/Teclado.h"
#include "toolkit/Widgets.h"

using testscreens::HostForm;
using testscreens::settle;
using testscreens::tap;

namespace {

// Runs the running animations of the root to their end.
void finishAnimations(QObject* root)
{
    // Jumping to the total duration ends a running animation inside this call, so what is
    // connected to its end runs before settle() lets the event loop handle what that queued.
    for (auto* animation : root->findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
    settle();
}

// Looks the band up by name at each call, because a band is freed with its toast and a kept
// pointer would go stale. Null when no toast is up.
QWidget* toastBand(QWidget* host) { return host->findChild<QWidget*>("ToastBand"); }

QString toastText(QWidget* host)
{
    // With no toast up the text is empty, so a caller's comparison fails with a message instead of
    // crashing on a null label.
    auto* label = host->findChild<QLabel*>("ToastLabel");
    return label ? label->text() : QString();
}

}  // namespace

TEST(Toast, ShowsTheBandThenFreesItselfAtTheEnd)
{
    HostForm host(480, 800);
    TLoading::ToastMessage(&host, "Registrado com sucesso", Qt::AlignTop, nullptr, qSuccess, 0xFF008000, 0xFFFFFFFF, 4);
    settle();
    // A QPointer turns null when the layer is destroyed, which is what the checks at the end of
    // the test have to observe; a raw pointer could not tell.
    QPointer<QWidget> layer = host.findChild<QWidget*>("ToastLayout");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(TLoading::current(), layer.data());
    EXPECT_EQ(toastText(&host), "Registrado com sucesso");
    auto* band = static_cast<toolkit::RoundRect*>(toastBand(&host));
    EXPECT_EQ(band->fill(), 0xFF008000u);
    // Margins of 20 at the left, top and right: on the 480 wide host the band is 440 wide, and a
    // text of one line gives it a height of 40.
    EXPECT_EQ(band->geometry(), QRect(20, 20, 480 - 40, 40));
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 480, 800));
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));  // the screen stays usable

    auto* animation = host.findChild<QVariantAnimation*>("ToastAnimation");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 4000);
    // The 4 in the call is in seconds, which makes a duration of 4000 ms, so 2000 is the midpoint.
    animation->setCurrentTime(2000);
    EXPECT_DOUBLE_EQ(animation->currentValue().toDouble(), 1.0);  // fully shown in the middle

    finishAnimations(&host);
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(host.findChild<QWidget*>("ToastBand"), nullptr);
    EXPECT_EQ(TLoading::current(), nullptr);
}

TEST(Toast, AToastAtTheTopStaysClearOfTheTitleBar)
{
    // The top margin depends on the buttons at the host's upper edge. Without one the band starts
    // at 20; with one it starts 6 below the button's lower edge: {4, 2, 48, 44} ends at 2 + 44 =
    // 46, so the band starts at 52. A button at y 300 is no title bar and changes nothing.
    const struct {
        const char* caso;
        QRect button;  // a button on the host; empty: none
        int bandTop;
    } cases[] = {
        {"sem barra de título", {}, 20},
        {"seta de voltar na barra", {4, 2, 48, 44}, 46 + 6},
        {"barra mais alta", {0, 0, 60, 64}, 64 + 6},
        {"botão no meio da página", {10, 300, 100, 44}, 20},
    };
    for (const auto& c : cases) {
        HostForm host(480, 800);
        // Stays null in the first case, whose default QRect is empty; the overlap checks below are
        // then skipped.
        QPushButton* voltar = nullptr;
        if (!c.button.isEmpty()) {
            // The host owns the button and frees it. The explicit show() is needed because a child
            // created under an already visible parent stays hidden, and childAt() below passes
            // over hidden widgets.
            voltar = new QPushButton(QStringLiteral("‹"), &host);
            voltar->setGeometry(c.button);
            voltar->show();
        }
        TLoading::ToastMessage(&host, "Endereçamento realizado!", Qt::AlignTop, nullptr, qnull, 0xFF008000, 0xFFFFFFFF,
                               4);
        settle();
        const QWidget* band = toastBand(&host);
        ASSERT_NE(band, nullptr) << c.caso;
        EXPECT_EQ(band->geometry().top(), c.bandTop) << c.caso;
        if (voltar) {
            // The band's geometry is relative to its own parent, so its corner is mapped to the
            // host before it is compared with the button.
            const QRect onHost(band->mapTo(&host, QPoint(0, 0)), band->size());
            EXPECT_FALSE(onHost.intersects(voltar->geometry())) << c.caso;
            // childAt() also passes over widgets that are transparent to the mouse, so it returns
            // the button only if the full-size toast layer lets touches through.
            EXPECT_EQ(host.childAt(voltar->geometry().center()), voltar) << c.caso;
        }
        finishAnimations(&host);
    }
}

TEST(Toast, ALongTextWrapsAndTheBandGrowsToHoldIt)
{
    HostForm host(480, 800);
    const QString msg = QStringLiteral("Não foi possível registrar o pallet 120045: o endereço de destino informado "
                                       "não pertence ao depósito da ordem de carga em conferência.");
    TLoading::ToastMessage(&host, msg, Qt::AlignTop, nullptr, qnull, 0xFFFF0000, 0xFFFFFFFF, 4);
    settle();
    auto* label = host.findChild<QLabel*>("ToastLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), msg);
    EXPECT_TRUE(label->wordWrap());
    // Only the height may change for a long text: it leaves the 40 of a one-line toast, while the
    // left margin and the width stay as they were.
    const QWidget* band = toastBand(&host);
    EXPECT_GT(band->height(), 40);
    EXPECT_EQ(band->geometry().left(), 20);
    EXPECT_EQ(band->width(), 480 - 40);
    // heightForWidth() is the height the wrapped text needs at the label's actual width; a lower
    // label would cut its last line.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // Guards the sample itself: if the text did not wrap, the height checks above would say
    // nothing about long texts.
    EXPECT_GT(label->heightForWidth(label->width()), label->fontMetrics().lineSpacing() * 2);  // two lines or more
    finishAnimations(&host);
}

// The text reads at arm's length: at least 16 px, in a short toast and in a long one on the 480 px wide window,
// and drawn whole inside its band (a long text on as many lines as it needs).
TEST(Toast, ItsTextIsAtLeast16PxAndShowsWhole)
{
    for (const QString& msg :
         {QStringLiteral("Endereço não localizado!"),
          QStringLiteral("Código lido no campo de quantidade: a quantidade não foi alterada. Leia o código no campo "
                         "de leitura.")}) {
        SCOPED_TRACE(msg.toStdString());
        HostForm host(480, 800);
        TLoading::ToastRecusa(&host, msg, nullptr, 0xFFD00000, 0xFFFFFFFF, 4);
        settle();
        auto* label = host.findChild<QLabel*>("ToastLabel");
        ASSERT_NE(label, nullptr);
        // QFontInfo reports the font really used, in pixels, whereas QFont::pixelSize() gives -1
        // for a font whose size was set in points.
        EXPECT_GE(QFontInfo(label->font()).pixelSize(), 16);
        const QRect texto = label->contentsRect();
        // contentsRect() leaves the margins out while heightForWidth() counts them, so the top and
        // bottom margins are subtracted before comparing.
        EXPECT_GE(texto.height(), label->heightForWidth(label->width()) - label->contentsMargins().top() -
                                      label->contentsMargins().bottom());
        // Lays the text out once more with the label's font, centred and wrapped, to get the
        // rectangle it really occupies. Any part of it outside the text area would be drawn
        // clipped.
        const QRect ocupado = label->fontMetrics().boundingRect(texto, Qt::AlignCenter | Qt::TextWordWrap, msg);
        EXPECT_TRUE(texto.contains(ocupado))
            << ocupado.width() << "x" << ocupado.height() << " in " << texto.width() << "x" << texto.height();
        EXPECT_TRUE(toastBand(&host)->rect().contains(label->geometry()));
        finishAnimations(&host);
    }
}

TEST(Toast, ASecondToastReplacesTheFirstAtOnce)
{
    HostForm host;
    TLoading::ToastMessage(&host, "Informe o usuário", Qt::AlignTop, nullptr, qnull, 0xFFFF0000, 0xFFFFFFFF, 4);
    QPointer<QWidget> first = TLoading::current();
    TLoading::ToastMessage(&host, "Informe a senha", Qt::AlignTop, nullptr, qnull, 0xFFFF0000, 0xFFFFFFFF, 4);
    QPointer<QWidget> second = TLoading::current();
    EXPECT_NE(first, second);
    // Counted before settle(): the replaced layer must be out of the host's children when the
    // second call returns, not only once the event loop has run.
    EXPECT_EQ(host.findChildren<QWidget*>("ToastLayout").size(), 1);
    EXPECT_EQ(toastText(&host), "Informe a senha");
    settle();
    // After the event loop has run, the first layer must be destroyed and not merely taken off the
    // host.
    EXPECT_TRUE(first.isNull());

    // The second ends by itself and frees only its own controls.
    finishAnimations(&host);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(TLoading::current(), nullptr);
}

TEST(Toast, WidthFollowsTheHostUpTo600Centred)
{
    // Up to 600 the layer is as wide as its host. Beyond that it stays at 600 and half of the
    // rest, rounded down, goes to its left: 601 gives 0 and 800 gives 100.
    for (auto [hostWidth, left, width] :
         {std::tuple{600, 0, 600}, std::tuple{601, 0, 600}, std::tuple{480, 0, 480}, std::tuple{800, 100, 600}}) {
        HostForm host(hostWidth, 700);
        TLoading::ToastMessage(&host, "x", Qt::AlignTop, nullptr, qnull, 0xFF22AF70, 0xFFFFFFFF, 4);
        const QRect r = TLoading::current()->geometry();
        EXPECT_EQ(r.width(), width) << hostWidth;
        EXPECT_EQ(r.left(), left) << hostWidth;
    }
    // Each toast was still up when its host left scope; whatever that queued runs here and not in
    // the next test.
    settle();
}

TEST(Toast, PlaysItsSoundWithoutAnAudioDeviceAndSurvivesItsHost)
{
    // Declared before the host, so the player outlives the toast that was given its address.
    TSom player;
    QPointer<QWidget> layer;
    {
        HostForm host;
        TLoading::ToastMessage(&host, "Pallet excluído", Qt::AlignTop, &player, qUnsuccess, 0xFFFF0000, 0xFFFFFFFF, 4);
        layer = TLoading::current();
        // The sound's source is set during the call, so the file chosen for qUnsuccess can be
        // checked even where nothing can be heard.
        EXPECT_TRUE(player.Fonte().toLocalFile().endsWith("SoundUnsuccess.wav"));
    }
    // The host took the layer with it before the animation ended. current() must be null as well,
    // or the next toast would start from a pointer to a freed widget.
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(TLoading::current(), nullptr);
    HostForm other;  // the next toast starts from an empty slot
    TLoading::ToastMessage(&other, "ok", Qt::AlignBottom, nullptr, qnull, 0xFF008000, 0xFFFFFFFF, 4);
    // QRect::bottom() is top + height - 1, hence the extra 1 after the margin of 20.
    EXPECT_EQ(toastBand(&other)->geometry().bottom(), other.height() - 20 - 1);
    finishAnimations(&other);
}

TEST(ActionSheet, AnOptionRunsItsCallbackAndTheBackgroundHidesTheSheet)
{
    HostForm host;
    TActionSheet sheet(&host);
    // Filled by the first callback. The argument a callback receives is the QLabel of its option,
    // so its text tells which option ran.
    QObject* sender = nullptr;
    QString chosen;
    sheet.AddItem(
        "Alterar quantidade", [&](QObject* s) { sender = s; }, 0xFF4682B4, 17);
    sheet.AddItem(
        "Registrar ocorrência",
        [&](QObject* s) {
            chosen = qobject_cast<QLabel*>(s)->text();
            sheet.HideMenu();
        },
        0xFF008080, 17);
    sheet.AddItem(
        "Excluir item", [](QObject*) {}, 0xFFFF0000, 17);
    // ShowMenu() starts the slide; the positions below hold only after that slide has been run to
    // its end.
    sheet.ShowMenu();
    finishAnimations(&host);

    QWidget* fundo = host.findChild<QWidget*>("rectFundo");
    QWidget* menu = host.findChild<QWidget*>("rectMenu");
    ASSERT_TRUE(fundo && menu);
    EXPECT_TRUE(fundo->isVisible());
    EXPECT_DOUBLE_EQ(fundo->property("dimOpacity").toDouble(), 0.5);
    // 40 for the title plus 56 for each of the three options, 208 in all.
    EXPECT_EQ(menu->height(), 40 + 3 * 56);
    EXPECT_EQ(menu->geometry().bottom(), host.height() - 70 - 1);  // slid up, 70 above the bottom
    const QWidget* cancel = host.findChild<QWidget*>("rectCancelar");
    // bottom() is the last row inside the card, so + 1 reaches the first row below it and 10 is
    // the gap before the cancel button.
    EXPECT_EQ(cancel->geometry().top(), menu->geometry().bottom() + 1 + 10);

    // The options share one object name and come back in the order of the AddItem() calls, which
    // the indexes below rely on.
    const auto items = host.findChildren<toolkit::RoundRect*>("lblItem");
    ASSERT_EQ(items.size(), 3);
    QTest::mouseClick(items[0], Qt::LeftButton, {}, items[0]->rect().center());
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(sender)->text(), "Alterar quantidade");
    EXPECT_TRUE(sheet.visible());  // an option does not hide the sheet by itself

    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() / 2, 5));  // the card itself: nothing
    EXPECT_TRUE(sheet.visible());

    QTest::mouseClick(items[1], Qt::LeftButton, {}, items[1]->rect().center());
    EXPECT_EQ(chosen, "Registrar ocorrência");  // each option runs its own callback
    // The callback called HideMenu() while its own click was still being handled, so the sheet
    // already counts as hidden when mouseClick() returns.
    EXPECT_FALSE(sheet.visible());
    // The dimmed background goes at once, while the layer that holds the card is checked only
    // after the slide down has ended.
    EXPECT_FALSE(fundo->isVisible());
    finishAnimations(&host);
    EXPECT_FALSE(host.findChild<QWidget*>("lyt")->isVisible());  // nothing left over the screen

    // Shown again, the dimmed area above the card hides it; so does "Cancelar".
    sheet.ShowMenu();
    finishAnimations(&host);
    QWidget* lyt = host.findChild<QWidget*>("lyt");
    // On the 800 high host the card starts at 800 - 70 - 208 = 522, so row 20 of the layer is well
    // above it.
    QTest::mouseClick(lyt, Qt::LeftButton, {}, QPoint(lyt->width() / 2, 20));
    EXPECT_FALSE(sheet.visible());
    finishAnimations(&host);
    sheet.ShowMenu();
    finishAnimations(&host);
    ASSERT_TRUE(tap(&host, "rectCancelar"));
    EXPECT_FALSE(sheet.visible());
}

TEST(ActionSheet, BlankTitleCollapsesAndLaterOptionsCountAtTheNextShow)
{
    HostForm host;
    {
        TActionSheet sheet(&host);
        // A title made only of blanks counts as no title: its 40 go and the card is just the 56 of
        // its one option.
        sheet.TitleMenuText = "  ";
        sheet.AddItem("Um", nullptr, 0xFF0000FF, 17);
        sheet.ShowMenu();
        QWidget* menu = host.findChild<QWidget*>("rectMenu");
        EXPECT_EQ(menu->height(), 56);
        // The height is worked out in ShowMenu(), so the open card keeps its 56 here and reaches 2
        // * 56 = 112 only at the next call. The new cancel caption is checked after that same
        // call.
        sheet.AddItem("Dois", nullptr, 0xFF0000FF, 17);
        EXPECT_EQ(menu->height(), 56);
        sheet.CancelMenuText = "Voltar";
        sheet.ShowMenu();
        EXPECT_EQ(menu->height(), 112);
        EXPECT_EQ(host.findChild<QLabel*>("lblCanc")->text(), "Voltar");
        ASSERT_TRUE(tap(&host, "lblItem"));  // an option without a callback does nothing
    }
    // The block above ended the sheet's life while the host lives on. The widgets stand on that
    // host, so the sheet's destructor has to see to their removal.
    settle();
    EXPECT_EQ(host.findChild<QWidget*>("rectMenu"), nullptr);  // the sheet's controls go with it
    EXPECT_EQ(host.findChild<QWidget*>("rectFundo"), nullptr);

    TActionSheet empty(&host);
    empty.ShowMenu();
    // Without options only the 40 of the title row remain.
    EXPECT_EQ(host.findChild<QWidget*>("rectMenu")->height(), 40);
}

TEST(ActionSheet, ASheetReplacedWhileItsCardSlidesLeavesNothingRunning)
{
    HostForm host;
    // Held by a unique_ptr so that the test can destroy the sheet at a chosen moment, in the
    // middle of the slide.
    auto sheet = std::make_unique<TActionSheet>(&host);
    sheet->AddItem("Um", nullptr, 0xFF0000FF, 17);
    sheet->ShowMenu();
    finishAnimations(&host);
    sheet->HideMenu();  // the card starts to slide down
    // QPointers, since destroying the sheet may delete some of these animations; the loop below
    // skips those, a deleted animation being as silent as a stopped one.
    QList<QPointer<QAbstractAnimation>> animations;
    for (auto* a : host.findChildren<QAbstractAnimation*>())
        animations << a;
    // With no animation collected, the loop below would pass without having checked anything.
    ASSERT_FALSE(animations.isEmpty());
    sheet.reset();  // the screen frees it for a new one before the slide ends
    // Until its controls are deleted nothing of them may end and call back into the freed sheet.
    for (const auto& a : animations) {
        if (a) {
            EXPECT_NE(a->state(), QAbstractAnimation::Running);
        }
    }
    settle();
}

TEST(MessageBox, QuestionButtonsRunTheirActionsAndHideTheBox)
{
    HostForm host;
    TKelmShowMessage box;
    int yes = 0;
    // Buttons, captions and actions are parallel lists matched by index: index 1 is mbYes, "Sim"
    // and the counter, while the nullptr at index 0 gives "Não" no action.
    box.KelmShowmsg(&host, " FINALIZAÇÃO ", "Deseja finalizar a Conferência?", {mbNo, mbYes}, {"Não", "Sim"},
                    {nullptr, [&] { ++yes; }});
    settle();
    EXPECT_TRUE(box.FVisible());
    QWidget* cx = host.findChild<QWidget*>("KELMSHOWPCXMSG");
    ASSERT_NE(cx, nullptr);
    EXPECT_TRUE(cx->isVisible());
    EXPECT_EQ(host.findChild<QLabel*>("KELMSHOWHEADER")->text(), " FINALIZAÇÃO ");
    EXPECT_EQ(host.findChild<QLabel*>("KELMSHOWBODY")->text(), "Deseja finalizar a Conferência?");
    // The box moves the focus to a widget of its own, so that keys no longer go to the field of
    // the host underneath.
    EXPECT_TRUE(host.findChild<QWidget*>("PMSG_Setfocus")->hasFocus());

    auto* no = host.findChild<toolkit::RoundRect*>("KELMSHOWBTN0");
    auto* sim = host.findChild<toolkit::RoundRect*>("KELMSHOWBTN1");
    ASSERT_TRUE(no && sim);
    EXPECT_EQ(no->fill(), kCorBotaoNegativo);
    EXPECT_EQ(sim->fill(), kCorBotaoPositivo);
    EXPECT_GT(no->x(), sim->x());  // both to the right, the first rightmost
    EXPECT_EQ(no->findChild<QLabel*>()->text(), "Não");

    QTest::mouseClick(sim, Qt::LeftButton, {}, sim->rect().center());
    // There is no settle() before these checks: the action has run and the box is hidden by the
    // time mouseClick() returns.
    EXPECT_EQ(yes, 1);
    // FVisible() is the box's own answer and layer() the widget on the host; both are checked
    // because callers may rely on either.
    EXPECT_FALSE(box.FVisible());
    EXPECT_FALSE(box.layer()->isVisible());

    box.KelmShowmsg(&host, "VALIDAÇÃO", "Informe o endereço", {mbNo, mbYes}, {"Não", "Sim"}, {nullptr, [&] { ++yes; }});
    settle();
    EXPECT_EQ(host.findChildren<QWidget*>("KELMSHOWPCXMSG").size(), 1);  // a new message replaces the old one
    ASSERT_TRUE(tap(&host, "KELMSHOWBTN0"));                             // "Não" without action only hides
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(box.layer()->isVisible());
}

TEST(MessageBox, NoticesShowTheirPortugueseCaptionOnTheirColour)
{
    struct Case {
        TMsgBtn kind;
        const char* caption;
        QRgb fill;
    };
    // Each case gets a fresh host and box, so KELMSHOWBTN0 can only be the button of that case.
    // The fill follows the button's kind, while the caption is the text passed in.
    for (const Case& c : {Case{mbOk, "OK", kCorBotaoPositivo}, Case{mbCancel, "FECHAR", kCorBotaoNegativo}}) {
        HostForm host;
        TKelmShowMessage box;
        box.KelmShowmsg(&host, "VALIDAÇÃO", "Informe o endereço", {c.kind}, {QString::fromUtf8(c.caption)}, {nullptr});
        auto* button = host.findChild<toolkit::RoundRect*>("KELMSHOWBTN0");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->findChild<QLabel*>()->text(), c.caption);
        EXPECT_EQ(button->fill(), c.fill) << c.caption;
    }
    // The sheet's own texts.
    HostForm host;
    // Neither text is set on this sheet, so the checks below read its defaults.
    TActionSheet sheet(&host);
    sheet.ShowMenu();
    EXPECT_EQ(host.findChild<QLabel*>("lblTitulo")->text(), QString::fromUtf8("Escolha uma opção"));
    EXPECT_EQ(host.findChild<QLabel*>("lblCanc")->text(), "Cancelar");
}

TEST(MessageBox, BoxIsAsWideAsTheHostUpTo600Centred)
{
    for (auto [hostWidth, left, width] :
         {std::tuple{440, 0, 440}, std::tuple{600, 0, 600}, std::tuple{800, 100, 600}}) {
        HostForm host(hostWidth, 800);
        TKelmShowMessage box;
        box.KelmShowmsg(&host, "VALIDAÇÃO", "x", {mbOk}, {"OK"}, {nullptr});
        const QWidget* cx = host.findChild<QWidget*>("KELMSHOWPCXMSG");
        // The left edge is half of what the width leaves over: 800 - 600 = 200 gives 100. The top
        // of 100 and the height of 230 hold for this one-line text on an 800 high host; a long
        // text changes them.
        EXPECT_EQ(cx->geometry(), QRect(left, 100, width, 230)) << hostWidth;
        const QWidget* circle = host.findChild<QWidget*>("KELMSHOWCIRCLE");
        // The circle starts 50 above the box, so it sits at 50 here, and it is centred on the box
        // and not on the text.
        EXPECT_EQ(circle->geometry().top(), 100 - 50);
        EXPECT_EQ(circle->geometry().center().x(), cx->geometry().center().x());
    }
}

// The keys answer the box as a person presses them: Enter its default button, Escape and the hardware Back
// key its cancel button (a notice's only button); an Enter that ends typed characters is a scanner's read
// and answers nothing.
TEST(MessageBox, TheKeysAnswerTheBox)
{
    struct Caso {
        const char* nome;
        TMsgButtons botoes;
        // The default button's index as passed to KelmShowmsg(). With -1 the box chooses: mbYes in
        // a question, the only button in a notice.
        int padrao;
        std::function<void(QWidget*)> teclas;
        int respondido;  // the index of the button answered, -1 for none
    };
    // Builds the key press of a row. The returned lambda holds the key by value, because it runs
    // long after this call has ended.
    auto tecla = [](Qt::Key codigo) { return [codigo](QWidget* w) { QTest::keyClick(w, codigo); }; };
    // Enter follows the default: with -1 it answers index 1, mbYes, and with 0 it answers mbNo.
    // Key_Return and the keypad's Key_Enter count alike. Escape and Back ignore the default and
    // look for the cancel button, index 0 of {mbCancel, mbYes}; a notice with only mbOk is
    // answered by its one button.
    const Caso casos[] = {
        {"Enter on a question", {mbNo, mbYes}, -1, tecla(Qt::Key_Return), 1},
        {"Enter on a question whose default is No", {mbNo, mbYes}, 0, tecla(Qt::Key_Enter), 0},
        {"Escape on a question", {mbCancel, mbYes}, -1, tecla(Qt::Key_Escape), 0},
        {"Back on a question", {mbCancel, mbYes}, -1, tecla(Qt::Key_Back), 0},
        {"Escape on a notice", {mbOk}, -1, tecla(Qt::Key_Escape), 0},
        {"Enter on a FECHAR notice", {mbCancel}, -1, tecla(Qt::Key_Return), 0},
        // Keys a hand typed before its Enter (the scanner's reads never reach a box: its reader refuses them).
        {"typed, then Enter",
         {mbOk},
         -1,
         [](QWidget* w) {
             QTest::keyClicks(w, QStringLiteral("ok"));
             QTest::keyClick(w, Qt::Key_Return);
         },
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        HostForm host;
        TKelmShowMessage box;
        // Collects the index of every action that runs, so one comparison shows both which button
        // answered and that it answered just once.
        std::vector<int> respostas;
        std::vector<TMsgProc> acoes;
        // The index is copied into the action, since the loop variable no longer exists when a key
        // runs it; respostas is captured by reference and lives until the end of the case.
        for (std::size_t i = 0; i < c.botoes.size(); ++i)
            acoes.push_back([&respostas, i] { respostas.push_back(static_cast<int>(i)); });
        // Two captions are passed for the one-button rows as well; the button list decides how
        // many buttons there are.
        box.KelmShowmsg(&host, "VALIDAÇÃO", "Informe o endereço", c.botoes, {"A", "B"}, acoes, c.padrao);
        settle();
        QWidget* foco = host.findChild<QWidget*>("PMSG_Setfocus");
        ASSERT_TRUE(foco && foco->hasFocus());
        c.teclas(foco);
        settle();
        if (c.respondido < 0) {
            EXPECT_TRUE(respostas.empty());
            EXPECT_TRUE(box.FVisible());
            // After a read, a person's Enter still answers.
            QTest::keyClick(foco, Qt::Key_Return);
            EXPECT_EQ(respostas, std::vector<int>{box.BotaoPadrao()});
        } else {
            EXPECT_EQ(respostas, std::vector<int>{c.respondido});
            EXPECT_FALSE(box.FVisible());
            EXPECT_FALSE(box.layer()->isVisible());
        }
    }
}

// On a host of any height the box ends inside it: a long text makes it grow up to the host's bottom
// edge and scroll there, its buttons inside the host.
TEST(MessageBox, ALongTextGrowsTheBoxUpToTheHostAndScrollsInside)
{
    // Forty lines are more than even the 800 high host can show, so the text has to scroll at each
    // of the three heights.
    QStringList linhas;
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("Linha %1 recusada pelo servidor").arg(i);
    for (int altura : {800, 480, 320}) {
        SCOPED_TRACE(altura);
        HostForm host(480, altura);
        TKelmShowMessage box;
        box.KelmShowmsg(&host, "VALIDAÇÃO", linhas.join('\n'), {mbOk}, {"OK"}, {nullptr});
        settle();
        const QWidget* cx = host.findChild<QWidget*>("KELMSHOWPCXMSG");
        ASSERT_NE(cx, nullptr);
        EXPECT_TRUE(host.rect().contains(cx->geometry())) << cx->geometry().y() << "+" << cx->height();
        // The circle starts 50 above the box, so with a smaller top it would stick out of the
        // host.
        EXPECT_GE(cx->geometry().top(), 50) << "the logo circle stays inside";
        const QWidget* ok = host.findChild<QWidget*>("KELMSHOWBTN0");
        // The button's corner is mapped to the host because its own coordinates are relative to
        // its parent. When room is short the text area gives way, not the button, which stays at
        // least 48 high even on the 320 high host.
        EXPECT_TRUE(host.rect().contains(QRect(ok->mapTo(&host, QPoint(0, 0)), ok->size())));
        EXPECT_GE(ok->height(), 48);
        auto* area = host.findChild<QScrollArea*>("KELMSHOWROLAGEM");
        ASSERT_NE(area, nullptr);
        // A scroll bar's maximum is 0 when the content fits, so a value above 0 shows that there
        // are lines to scroll to.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    }
}

TEST(MessageBox, AnActionMayReplaceTheBoxItWasStartedFrom)
{
    HostForm host;
    auto box = std::make_unique<TKelmShowMessage>();
    QPointer<QWidget> oldLayer;
    // box is captured by reference, so the action destroys the very instance whose button started
    // it. After the action returns, the click handling must not use that instance any more.
    box->KelmShowmsg(&host, "VALIDAÇÃO", "Pallet não encontrado", {mbOk}, {"OK"}, {[&] {
        // What a screen does: free the box it keeps and show a new one.
        box = std::make_unique<TKelmShowMessage>();
        box->KelmShowmsg(&host, " FINALIZAÇÃO ", "Deseja finalizar?", {mbNo, mbYes}, {"Não", "Sim"},
                         {nullptr, nullptr});
    }});
    oldLayer = box->layer();
    ASSERT_TRUE(tap(&host, "KELMSHOWBTN0"));
    settle();
    // The freed box must take its layer along, or an old dimmed layer would stay over the host
    // next to the new one.
    EXPECT_TRUE(oldLayer.isNull());
    ASSERT_NE(box, nullptr);
    // The hide that belongs to the answered box must not fall on the box its action has just
    // shown.
    EXPECT_TRUE(box->FVisible());
    EXPECT_TRUE(box->layer()->isVisible());
    EXPECT_EQ(host.findChild<QLabel*>("KELMSHOWHEADER")->text(), " FINALIZAÇÃO ");

    // The same with the instance re-used for the new message.
    TKelmShowMessage same;
    // Here the instance survives and is shown again from inside its own action, so hiding after
    // the action without noticing the new message would close "segunda" at once.
    same.KelmShowmsg(&host, "A", "primeira", {mbOk}, {"OK"},
                     {[&] { same.KelmShowmsg(&host, "B", "segunda", {mbOk}, {"OK"}, {nullptr}); }});
    // Searched from this instance's layer, because the box shown earlier on the same host has a
    // KELMSHOWBTN0 too.
    ASSERT_TRUE(tap(same.layer(), "KELMSHOWBTN0"));
    settle();
    EXPECT_TRUE(same.FVisible());
    EXPECT_TRUE(same.layer()->isVisible());
}

// The action runs through the program's guard of handlers: its failure never leaves the button, and the
// box still goes.
TEST(MessageBox, AFailingActionStillHidesTheBoxAndItsFailureStaysInTheGuard)
{
    HostForm host;
    TKelmShowMessage box;
    box.KelmShowmsg(&host, "VALIDAÇÃO", "x", {mbCancel, mbOk}, {"FECHAR"},
                    {[] { throw std::runtime_error("falhou"); }});
    auto* fechar = host.findChild<toolkit::RoundRect*>("KELMSHOWBTN0");
    // Emits the signal directly instead of simulating a click: an exception that left the handler
    // would then reach this check, without passing through Qt's event delivery, which does not
    // support exceptions.
    EXPECT_NO_THROW(emit fechar->clicked());
    EXPECT_FALSE(box.FVisible());
    EXPECT_FALSE(box.layer()->isVisible());
    // A button without caption or action (lists of unequal length) only hides the box.
    box.KelmShowmsg(&host, "VALIDAÇÃO", "x", {mbCancel, mbOk}, {"FECHAR"}, {nullptr});
    // Index 1 is past the end of the caption list; its label still exists, with an empty text.
    EXPECT_EQ(host.findChild<toolkit::RoundRect*>("KELMSHOWBTN1")->findChild<QLabel*>()->text(), "");
    ASSERT_TRUE(tap(box.layer(), "KELMSHOWBTN1"));
    EXPECT_FALSE(box.FVisible());
}

TEST(Aguarde, KeepsTheFocusAwayFromTheScreenAndLeavesNothingBehind)
{
    HostForm host;
    // Counts the Enter presses that reach the host's field; it has to stay at 0 while the overlay
    // is up.
    QSignalSpy entered(host.edit, &QLineEdit::returnPressed);
    TAguarde aguarde;
    aguarde.Hide();  // not shown: nothing happens
    EXPECT_FALSE(aguarde.FVisible());

    aguarde.Show(&host, "Aguarde...");
    settle();
    EXPECT_TRUE(aguarde.FVisible());
    QWidget* box = host.findChild<QWidget*>("PAGUARDEREC");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(273, 73));
    // Centred with integer division: (480 - 273) / 2 is 103 and (800 - 73) / 2 is 363, the half
    // pixel being dropped.
    EXPECT_EQ(box->mapTo(&host, QPoint(0, 0)), QPoint((480 - 273) / 2, (800 - 73) / 2));
    QWidget* sink = host.findChild<QWidget*>("P_Setfocus");
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->hasFocus());

    // A scan (digits and Enter) reaches neither the field nor the screen's own handlers.
    QTest::keyClicks(QApplication::focusWidget(), "7891000100103");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(host.edit->text(), "");
    EXPECT_EQ(entered.count(), 0);
    // A key event that a widget does not accept goes on to its parent, so the sink must hold the
    // keys back as well as receive them; the host's counter would show one that was passed up.
    EXPECT_EQ(host.keyPresses, 0);
    // Touches do not reach the screen either.
    QWidget* layer = host.childAt(10, 10);
    // childAt() names the widget that would take a touch at that point, and with the overlay up it
    // must not be the field.
    EXPECT_NE(layer, host.edit);

    aguarde.Show(&host, "Enviando pallets...");
    // Showing again while shown must leave a single box with the new text, not stack a second one
    // over the first.
    EXPECT_EQ(host.findChildren<QWidget*>("PAGUARDEREC").size(), 1);
    EXPECT_EQ(host.findChild<QLabel*>("P_Aguarde")->text(), "Enviando pallets...");

    aguarde.Hide();
    EXPECT_FALSE(aguarde.FVisible());
    // Checked before settle(): once Hide() has returned, no lookup by name on the host may find a
    // part of the overlay, even if its deletion is still queued.
    for (const char* name : {"PAGUARDEREC", "P_Aguarde", "P_Setfocus"})
        EXPECT_EQ(host.findChild<QObject*>(name), nullptr) << name;
    settle();
    // The field is again the widget under its own centre, so no unseen layer is left to swallow
    // touches.
    EXPECT_EQ(host.childAt(host.edit->geometry().center()), host.edit);
}

TEST(Aguarde, AnEmptyMessageShowsOnlyTheDimmedLayer)
{
    HostForm host;
    TAguarde aguarde;
    aguarde.Show(&host, "");
    settle();
    // The box exists but is hidden, while the focus sink is not there at all; the later Show()
    // with a text has to bring up both.
    EXPECT_FALSE(host.findChild<QWidget*>("PAGUARDEREC")->isVisible());
    EXPECT_EQ(host.findChild<QWidget*>("P_Setfocus"), nullptr);
    aguarde.Show(&host, "Aguarde...");  // a message later brings the box
    settle();
    EXPECT_TRUE(host.findChild<QWidget*>("PAGUARDEREC")->isVisible());
    EXPECT_EQ(host.findChild<QLabel*>("P_Aguarde")->text(), "Aguarde...");
    EXPECT_TRUE(host.findChild<QWidget*>("P_Setfocus")->hasFocus());
}

TEST(CustomSetFocus, MovesTheFocusAfterReturningWithTheCaretAtTheEnd)
{
    HostForm host;
    auto* other = new QLineEdit("12345", &host);
    // setFocus() works whatever the focus policy is. The policy is set here to check that the call
    // leaves it as it was.
    other->setFocusPolicy(Qt::NoFocus);
    other->show();
    // Puts the caret at 1, so that the 5 found later, the length of "12345", shows that the call
    // moved it to the end.
    other->setCursorPosition(1);
    CustomSetFocus(other, false);
    EXPECT_FALSE(other->hasFocus());  // not yet: the move is queued
    settle();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(other->cursorPosition(), 5);
    EXPECT_EQ(other->focusPolicy(), Qt::NoFocus);

    auto* gone = new QLineEdit(&host);
    CustomSetFocus(gone, true);
    delete gone;  // freed before the move: nothing happens
    settle();
    EXPECT_TRUE(other->hasFocus());
}

TEST(AplicaEstiloForm, PanelsTakeTheStyleAndColourEffectsTurnDarkBlue)
{
    QWidget form;
    auto* panel = new QFrame(&form);
    auto* label = new QLabel("Produto", panel);
    auto* tint = new QGraphicsColorizeEffect(label);
    // Red as the starting colour makes both outcomes visible: the label's effect has to turn dark
    // blue and the edit's has to stay red.
    tint->setColor(Qt::red);
    label->setGraphicsEffect(tint);
    auto* rect = new toolkit::RoundRect(&form);
    // This effect keeps Qt's default colour, a different blue, so the check below still proves a
    // change.
    auto* rectTint = new QGraphicsColorizeEffect(rect);
    rect->setGraphicsEffect(rectTint);
    auto* edit = new QLineEdit(&form);
    auto* editTint = new QGraphicsColorizeEffect(edit);
    editTint->setColor(Qt::red);
    edit->setGraphicsEffect(editTint);

    AplicaEstiloForm(&form, "PanelBlue");
    EXPECT_EQ(panel->property("StyleLookup").toString(), "PanelBlue");
    EXPECT_FALSE(panel->styleSheet().isEmpty());
    // QLabel derives from QFrame, so choosing panels by inheritance alone would style labels too.
    // A dynamic property that was never set reads as an invalid QVariant, which tells "not
    // touched" from an empty name.
    EXPECT_FALSE(label->property("StyleLookup").isValid());  // a label is no panel
    EXPECT_EQ(tint->color(), QColor::fromRgba(0xFF00008B));
    EXPECT_EQ(rectTint->color(), QColor::fromRgba(0xFF00008B));
    EXPECT_EQ(editTint->color(), QColor(Qt::red));  // only labels and rectangles

    // The frame variant is given the same form with another name: the panel's lookup is replaced,
    // and the tint set by the first call must come out the same.
    AplicaEstiloFrame(&form, "Outro");
    EXPECT_EQ(panel->property("StyleLookup").toString(), "Outro");
    EXPECT_EQ(tint->color(), QColor::fromRgba(0xFF00008B));
}

namespace {

// What a screen's style sheet may say about labels, plain widgets and buttons, in colours that no
// toolkit component uses.
const char* const kHostileSheet = "QLabel { color: #00FF00; } QWidget { background: #FF00FF; } "
                                  "QPushButton { color: #00FF00; background: #FFFF00; }";

// Share of the pixels of the named widget, as grabbed from the host, close to the colour.
double share(QWidget* host, const QImage& image, const QString& name, QRgb colour)
{
    const QWidget* w = host->findChild<QWidget*>(name);
    // Real shares lie between 0 and 1, so -1 for a missing or hidden widget cannot meet a lower
    // bound.
    if (!w || !w->isVisible())
        return -1;
    // Cut to the image, so that pixel() is not asked for points outside it. If nothing is left,
    // the return below gives -1 instead of dividing by zero.
    const QRect area = QRect(w->mapTo(host, QPoint(0, 0)), w->size()) & image.rect();
    int close = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. For an
    // empty intersection they are -1 and the loops do not run.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each channel may differ by at most 23, which lets in slightly blended pixels, and
            // one channel further off rejects the pixel. Against 0xFFFF0000, (240, 10, 5) counts
            // and (255, 24, 0) does not.
            if (qAbs(qRed(p) - qRed(colour)) < 24 && qAbs(qGreen(p) - qGreen(colour)) < 24 &&
                qAbs(qBlue(p) - qBlue(colour)) < 24)
                ++close;
        }
    }
    return area.isEmpty() ? -1 : double(close) / (area.width() * area.height());
}

}  // namespace

// The blue style frames a panel, not each label inside it: a field's title shows no border of its own.
TEST(AplicaEstiloForm, ThePanelsBorderIsTheirOwnNotTheirLabels)
{
    QWidget form;
    form.resize(300, 120);
    auto* v = new QVBoxLayout(&form);
    auto* panel = new QFrame(&form);
    v->addWidget(panel);
    auto* dentro = new QVBoxLayout(panel);
    // These margins keep the label clear of the panel's own border, so blue found inside the
    // label's area would have to be a border of the label.
    dentro->setContentsMargins(12, 12, 12, 12);
    auto* label = new QLabel(QStringLiteral("Empresa Origem"), panel);
    label->setObjectName(QStringLiteral("LbTituloDoCampo"));
    label->setMinimumHeight(30);
    dentro->addWidget(label);
    AplicaEstiloForm(&form, "PanelBlue");
    form.show();
    // share() counts visible widgets only, so the form has to be up, with its layout applied,
    // before it is grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    // The limit leaves room for stray pixels yet catches a thin border: one pixel around a label
    // of 250 x 30 is 2 * (250 + 28) = 556 of 7500 pixels, about 7 per cent.
    EXPECT_LT(share(&form, image, QStringLiteral("LbTituloDoCampo"), 0xFF00008B), 0.01)
        << "the label has a blue border";
    EXPECT_FALSE(panel->styleSheet().isEmpty());
}

namespace {

}  // namespace

TEST(Overlays, KeepTheirOwnColoursOnAHostWithAStyleSheet)
{
    struct Look {
        const char* widget;
        QRgb colour;
        // The limit depends on what is looked for: 0.5 for a fill that must cover most of its
        // widget, 0.02 or less for text, whose strokes take up few pixels.
        double atLeast;  // share of the widget's pixels
    };
    struct Case {
        const char* what;
        // Shows the overlay and returns its owner. shared_ptr<void> keeps the deleter of the real
        // type, so boxes, sheets and keyboards fit one signature and stay alive until the host is
        // grabbed. A toast has no owner object, so its row returns an empty pointer.
        std::function<std::shared_ptr<void>(QWidget*)> show;
        std::vector<Look> looks;
    };
    const std::vector<Case> cases = {
        {"toast",
         [](QWidget* host) {
             TLoading::ToastMessage(host, "Informe o usuário", Qt::AlignTop, nullptr, qnull, 0xFFFF0000, 0xFFFFFFFF, 4);
             // Taken to the middle of its time, where the toast is fully opaque; during a fade its
             // red would be mixed with the host's colours.
             host->findChild<QVariantAnimation*>("ToastAnimation")->setCurrentTime(2000);
             return std::shared_ptr<void>();
         },
         {{"ToastBand", 0xFFFF0000, 0.5}, {"ToastBand", 0xFFFFFFFF, 0.004}}},
        {"message box",
         [](QWidget* host) {
             auto box = std::make_shared<TKelmShowMessage>();
             box->KelmShowmsg(host, " FINALIZAÇÃO ", "Deseja finalizar a Conferência?", {mbNo, mbYes}, {"Não", "Sim"},
                              {nullptr, nullptr});
             return std::static_pointer_cast<void>(box);
         },
         {{"KELMSHOWPCXMSG", 0xFFFFFFFF, 0.5},
          {"KELMSHOWHEADER", 0xFFFF4500, 0.02},
          {"KELMSHOWBTN0", kCorBotaoNegativo, 0.5},
          {"KELMSHOWBTN0", 0xFFFFFFFF, 0.02},
          {"KELMSHOWBTN1", 0xFFFFFFFF, 0.02}}},
        {"action sheet",
         [](QWidget* host) {
             auto sheet = std::make_shared<TActionSheet>(host);
             sheet->AddItem("Alterar quantidade", nullptr, 0xFF4682B4, 17);
             sheet->ShowMenu();
             // The card has to be in its final place, or part of it could lie outside the grabbed
             // image.
             finishAnimations(host);
             return std::static_pointer_cast<void>(sheet);
         },
         {{"rectMenu", 0xFFFFFFFF, 0.5},
          {"lblTitulo", 0xFF6B6B6B, 0.01},
          {"lblItem", 0xFF4682B4, 0.01},
          {"rectCancelar", kCorOpcao, 0.004}}},
        {"wait overlay",
         [](QWidget* host) {
             auto aguarde = std::make_shared<TAguarde>();
             aguarde->Show(host, "Enviando pallets...");
             return std::static_pointer_cast<void>(aguarde);
         },
         {{"PAGUARDEREC", 0xFFFFFFFF, 0.5}, {"P_Aguarde", 0xFF000000, 0.01}}},
        {"keyboard",
         [](QWidget* host) {
             auto teclado = std::make_shared<TTeclado>(host, ttInteger);
             return std::static_pointer_cast<void>(teclado);
         },
         {{"Fundo", 0xFFFFFFFF, 0.5}, {"cBtn5", 0xFF383838, 0.02}, {"cBtnFechar", 0xFF383838, 0.02}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostForm host(480, 800);
        // Set before the overlay is created. A style sheet reaches the children of its widget, so
        // an overlay part that does not set its own colour comes out green, magenta or yellow and
        // misses its share.
        host.setStyleSheet(kHostileSheet);
        // Declared after the host, so the overlay is destroyed first, while the host it stands on
        // still exists.
        const std::shared_ptr<void> shown = c.show(&host);
        settle();
        const QImage image = host.grab().toImage();
        for (const Look& look : c.looks)
            EXPECT_GT(share(&host, image, look.widget, look.colour), look.atLeast)
                << look.widget << " " << std::hex << look.colour;
    }
    settle();
}

// A read's refusal is at its full colour at once and no toast replaces it unseen: a failure toast of the
// screen 0.3 s later, also at full colour at once, stands beside it, each at full colour for its time; a
// refusal of the same text takes the place of the one showing.
TEST(Toast, ARefusalIsSeenAtOnceAndALaterToastStandsBesideIt)
{
    // The test moves time by calls to advance(), which makes the 300 ms between the two toasts an
    // exact step and not a wait.
    testsupport::AnimationClock relogio;
    HostForm host(480, 800);
    const QString recusa =
        QStringLiteral("Leitura não recebida: aguarde o fim da leitura anterior e leia o código novamente.");
    TLoading::ToastRecusa(&host, recusa, nullptr, 0xFFB00020, 0xFFFFFFFF, 4);
    settle();
    // Finds a toast by its text, since two may be up under the same object name. The opacity sits
    // in an effect on the label's parent; -1 stands for no such toast or no effect and can never
    // pass for 1.0.
    const auto opacidade = [&](const QString& texto) {
        for (QLabel* l : host.findChildren<QLabel*>("ToastLabel"))
            if (l->text() == texto) {
                auto* efeito = qobject_cast<QGraphicsOpacityEffect*>(l->parentWidget()->graphicsEffect());
                return efeito ? efeito->opacity() : -1.0;
            }
        return -1.0;
    };
    // The band of the toast with this text, in host coordinates so that two bands can be
    // intersected. A null rectangle means that the toast is gone.
    const auto faixa = [&](const QString& texto) {
        for (QLabel* l : host.findChildren<QLabel*>("ToastLabel"))
            if (l->text() == texto)
                return QRect(l->parentWidget()->mapTo(&host, QPoint(0, 0)), l->parentWidget()->size());
        return QRect();
    };
    EXPECT_DOUBLE_EQ(opacidade(recusa), 1.0) << "at its full colour from the start";
    relogio.advance(300);
    TLoading::ToastMessage(&host, "Produto não encontrado", Qt::AlignBottom, nullptr, qUnsuccess, 0xFFB00020,
                           0xFFFFFFFF, 4);
    settle();
    EXPECT_DOUBLE_EQ(opacidade("Produto não encontrado"), 1.0) << "a failure is at its full colour at once too";
    // Has to come before the next check: a null rectangle intersects nothing, so a refusal that
    // had been replaced would pass as standing beside the other toast.
    ASSERT_FALSE(faixa(recusa).isNull()) << "the refusal was replaced";
    EXPECT_FALSE(faixa(recusa).intersects(faixa("Produto não encontrado"))) << "the later toast stands beside it";
    // 300 ms have passed before the loop and each turn adds 100 before it checks: t = 0 looks at
    // 400 ms and t = 2900 at 3300 ms, still inside the 4 seconds asked for.
    for (int t = 0; t < 3000; t += 100) {
        relogio.advance(100);
        EXPECT_DOUBLE_EQ(opacidade(recusa), 1.0) << "the refusal at " << t + 400 << " ms";
    }
    EXPECT_DOUBLE_EQ(opacidade("Produto não encontrado"), 1.0);
    // The same refusal again takes the place of the first; only one shows.
    TLoading::ToastRecusa(&host, recusa, nullptr, 0xFFB00020, 0xFFFFFFFF, 4);
    settle();
    int iguais = 0;
    // Counted by text and not by name, because the failure toast's label is also called
    // "ToastLabel".
    for (QLabel* l : host.findChildren<QLabel*>("ToastLabel"))
        iguais += l->text() == recusa ? 1 : 0;
    EXPECT_EQ(iguais, 1);
    // Longer than the 4 seconds of either toast. finishAnimations() then ends anything still
    // running, after which no toast may be registered as current.
    relogio.advance(5000);
    settle();
    finishAnimations(&host);
    EXPECT_EQ(TLoading::current(), nullptr);
}

TEST(Toast, StaysAboveEveryDimmingThatComesAfterIt)
{
    // A toast shown first, then the wait overlay, a box and a sheet over the host: the band keeps its own
    // colour under none of their grey layers, for a screen's toast and for a read's refusal alike.
    struct Caso {
        const char* nome;
        bool recusa;
    };
    for (const Caso& c : {Caso{"toast", false}, Caso{"refusal", true}}) {
        SCOPED_TRACE(c.nome);
        testsupport::AnimationClock relogio;
        HostForm host(480, 800);
        // Compared exactly later on, so even a light grey layer drawn over the band would change
        // the pixel and fail the check.
        constexpr QRgb cor = 0xFF0A7D3E;
        if (c.recusa)
            TLoading::ToastRecusa(&host, "Etiqueta já bipada!", nullptr, cor, 0xFFFFFFFF, 6);
        else
            TLoading::ToastMessage(&host, "Etiquetas confirmadas", Qt::AlignBottom, nullptr, qnull, cor, 0xFFFFFFFF, 6);
        settle();
        // 1500 of the toast's 6000 ms pass here and the overlays add 100, 100 and 600, so at the
        // last check 2300 ms have gone and the toast is still within its time.
        for (int t = 0; t < 1500; t += 100)  // past its fade in
            relogio.advance(100);
        settle();
        const auto corDaFaixa = [&] {
            QWidget* band = toastBand(&host);
            // An invalid QColor stands for "no visible band"; it equals no real colour, so the
            // comparison fails.
            if (!band || !band->isVisible())
                return QColor();
            // Inside the band, left of its text, clear of its rounded corners.
            const QPoint ponto = band->mapTo(&host, QPoint(6, band->height() / 2));
            // The whole host is grabbed and not the band alone, because only then do layers
            // stacked above the band show in the pixel.
            return QColor(host.grab().toImage().pixel(ponto));
        };
        // Stops the case if the colour is already wrong with no overlay up, since the later checks
        // would then tell nothing about dimming.
        ASSERT_EQ(corDaFaixa(), QColor(cor));

        // Each overlay stays up while the next one is added, so under the sheet the band has to
        // stand clear of three dimmed layers at once.
        TAguarde aguarde;
        aguarde.Show(&host, "Aguarde...");
        relogio.advance(100);
        settle();
        EXPECT_EQ(corDaFaixa(), QColor(cor)) << "under the wait overlay";

        TKelmShowMessage caixa;
        caixa.KelmShowmsg(&host, "AVISO", "Volume fechado.", {mbOk}, {"OK"}, {nullptr});
        relogio.advance(100);
        settle();
        EXPECT_EQ(corDaFaixa(), QColor(cor)) << "under the box";

        TActionSheet folha(&host);
        folha.AddItem(
            "Cancelar volume", [](QObject*) {}, 0xFFFF0000, 17);
        folha.ShowMenu();
        for (int t = 0; t < 600; t += 100)
            relogio.advance(100);
        settle();
        EXPECT_EQ(corDaFaixa(), QColor(cor)) << "under the sheet";
        // Closed in the reverse order of showing. The 10000 ms that follow outlast the toast's 6
        // seconds, so the next case starts with nothing left over from this one.
        folha.HideMenu();
        caixa.Hide();
        aguarde.Hide();
        relogio.advance(10000);
        finishAnimations(&host);
    }
}
