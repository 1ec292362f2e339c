// What a finger and a scanner meet on every screen: lists that follow a drag, taps that do not fall
// through a closing panel, and quantity fields that take numbers only and refuse a code read into them.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "Screens.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/CampoData.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Toque.h"

using testscreens::HostForm;
using testscreens::settle;

namespace {

QListWidget* listaLonga(HostForm& host, int linhas)
{
    auto* lista = new QListWidget(&host);
    lista->setObjectName("Lista");
    for (int i = 0; i < linhas; ++i)
        lista->addItem(QStringLiteral("LINHA %1").arg(i));
    host.layout()->addWidget(lista);
    host.layout()->activate();
    settle();
    return lista;
}

// A mouse event at a point of the widget with the time given (the finger's own clock).
void envia(QWidget* w, QEvent::Type tipo, QPoint p, quint64 instante)
{
    const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botoes, Qt::NoModifier);
    e.setTimestamp(instante);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(Toque, ADragScrollsAListAndATapStillChoosesARow)
{
    toolkit::InstalaToque();
    HostForm host(480, 400);
    QListWidget* lista = listaLonga(host, 200);
    ASSERT_GT(lista->verticalScrollBar()->maximum(), 0);
    QWidget* vp = lista->viewport();

    // The finger goes up the list: the list follows it (the scroller moves the list on its own ticks, so
    // the event loop runs while the finger moves and until the list has followed it), then it lets go.
    const QPoint inicio(vp->width() / 2, vp->height() - 20);
    QTest::mousePress(vp, Qt::LeftButton, {}, inicio);
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseMove(vp, inicio - QPoint(0, i * 12), 10);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(testsupport::waitFor("the list to follow the finger",
                                     [&] { return lista->verticalScrollBar()->value() > 100; }));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, inicio - QPoint(0, 240), 10);

    // A tap without a drag is a tap on its row, once the flick has come to rest.
    ASSERT_TRUE(testsupport::waitFor("the flick to end",
                                     [&] { return QScroller::scroller(vp)->state() == QScroller::Inactive; }));
    QSignalSpy clicado(lista, &QListWidget::itemClicked);
    QListWidgetItem* item = lista->item(lista->indexAt(QPoint(5, 5)).row() + 1);
    const QRect linha = lista->visualItemRect(item);
    QTest::mouseClick(vp, Qt::LeftButton, {}, linha.center());
    ASSERT_TRUE(testsupport::waitFor("the tap to choose its row", [&] { return clicado.count() > 0; }));
    EXPECT_EQ(clicado.count(), 1);
    EXPECT_EQ(clicado.at(0).at(0).value<QListWidgetItem*>(), item);
}

TEST(Toque, ASecondTapOnAPanelThatClosedGoesNowhere)
{
    toolkit::InstalaToque();
    HostForm host(480, 800);
    QListWidget* lista = listaLonga(host, 30);
    // A panel over the list whose button closes it, as a compose panel's CONFIRMAR does.
    auto* painel = new QWidget(&host);
    painel->setGeometry(lista->geometry());
    auto* confirmar = new QPushButton("CONFIRMAR", painel);
    confirmar->setGeometry(40, painel->height() / 2 - 30, 400, 60);
    QObject::connect(confirmar, &QPushButton::clicked, painel, &QWidget::hide);
    painel->show();
    painel->raise();
    settle();
    QSignalSpy naLista(lista, &QListWidget::itemPressed);

    const QPoint p = confirmar->rect().center();
    const QPoint naJanela = confirmar->mapTo(&host, p);
    envia(confirmar, QEvent::MouseButtonPress, p, 10000);
    envia(confirmar, QEvent::MouseButtonRelease, p, 10080);
    settle();
    ASSERT_TRUE(painel->isHidden());
    // The second tap of a double tap, 150 ms later, lands where the button was: on the list.
    QWidget* debaixo = host.childAt(naJanela);
    ASSERT_TRUE(debaixo && lista->isAncestorOf(debaixo));
    const QPoint emBaixo = debaixo->mapFrom(&host, naJanela);
    envia(debaixo, QEvent::MouseButtonPress, emBaixo, 10230);
    envia(debaixo, QEvent::MouseButtonRelease, emBaixo, 10300);
    settle();
    EXPECT_EQ(naLista.count(), 0) << "the tap fell through the closed panel";

    // A tap that comes later is the operator's next one.
    envia(debaixo, QEvent::MouseButtonPress, emBaixo, 11000);
    envia(debaixo, QEvent::MouseButtonRelease, emBaixo, 11080);
    settle();
    EXPECT_EQ(naLista.count(), 1);
}

// What comes up under a double tap answers the first tap on it: a panel's CONFIRMAR closes the panel and
// brings up a box, the sheet or another panel; the double tap's second tap, where the closed panel was,
// goes nowhere (it answers nothing, and the field under it takes no focus), and the next tap on what came
// up (a moment later on the finger's clock) is its answer. The taps reach the window as the window system
// gives them.
TEST(Toque, WhatComesUpUnderADoubleTapAnswersTheFirstTapOnIt)
{
    struct Caso {
        const char* nome;
        // Shows it over the host and gives the control to tap; `respondeu` is set by its answer.
        std::function<QWidget*(HostForm& host, bool& respondeu)> mostra;
    };
    std::unique_ptr<TKelmShowMessage> caixa;
    std::unique_ptr<TActionSheet> folha;
    const Caso casos[] = {
        {"caixa",
         [&](HostForm& host, bool& respondeu) -> QWidget* {
             caixa = std::make_unique<TKelmShowMessage>();
             caixa->KelmShowmsg(&host, "ATENÇÃO", "Etiqueta já está separada!", {mbOk}, {"OK"},
                                {[&respondeu] { respondeu = true; }});
             return caixa->layer()->findChild<QWidget*>("KELMSHOWBTN0");
         }},
        {"folha",
         [&](HostForm& host, bool& respondeu) -> QWidget* {
             folha = std::make_unique<TActionSheet>(&host);
             folha->AddItem(
                 "Enviar Contagem", [&respondeu](QObject*) { respondeu = true; }, kCorOpcao, 17);
             folha->ShowMenu();
             return testsupport::opcaoDaFolha(&host, "Enviar Contagem");
         }},
        {"painel",
         [&](HostForm& host, bool& respondeu) -> QWidget* {
             auto* outro = new QPushButton("OK", &host);
             outro->setGeometry(40, 600, 400, 60);
             QObject::connect(outro, &QPushButton::clicked, [&respondeu] { respondeu = true; });
             outro->show();
             return outro;
         }},
    };
    toolkit::InstalaToque();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        HostForm host(480, 800);
        // A field under the panel's CONFIRMAR, that the second tap would reach.
        auto* debaixo = new QLineEdit(&host);
        debaixo->setGeometry(40, 350, 400, 60);
        debaixo->show();
        auto* painel = new QWidget(&host);
        painel->setGeometry(0, 100, 480, 600);
        auto* confirmar = new QPushButton("CONFIRMAR", painel);
        confirmar->setGeometry(40, 250, 400, 60);
        bool respondeu = false;
        QWidget* alvo = nullptr;
        QObject::connect(confirmar, &QPushButton::clicked, [&] {
            painel->hide();
            alvo = c.mostra(host, respondeu);
        });
        painel->show();
        painel->raise();
        settle();

        const QPoint p = testsupport::centreInWindow(confirmar);
        testsupport::toqueNoInstante(&host, p, QEvent::MouseButtonPress, 20000);
        testsupport::toqueNoInstante(&host, p, QEvent::MouseButtonRelease, 20080);
        settle();
        ASSERT_TRUE(painel->isHidden());
        ASSERT_TRUE(alvo);
        testsupport::toqueNoInstante(&host, p, QEvent::MouseButtonPress, 20230);
        testsupport::toqueNoInstante(&host, p, QEvent::MouseButtonRelease, 20300);
        settle();
        EXPECT_FALSE(respondeu) << "the double tap's second tap answered it";
        EXPECT_NE(QApplication::focusWidget(), debaixo)
            << "the double tap's second tap gave the field under it the focus";

        ASSERT_TRUE(testsupport::toqueNaJanela(alvo, 22000));
        settle();
        EXPECT_TRUE(respondeu) << "the first tap on it was lost";
        caixa.reset();
        folha.reset();
    }
}

TEST(TCampoQuantidade, TakesNumbersOnlyFromTheKeysAndTheKeyboard)
{
    // What is typed stays as typed, whatever the unit: a mark the unit does not take, or a key that is no
    // digit, is refused where the quantity is taken, never dropped so that the digits join into another
    // number.
    struct Caso {
        int casas;
        const char* digitado;
        const char* fica;
    };
    const Caso casos[] = {
        {0, "36", "36"},       {0, "3a6", "3a6"},   {0, "1,5", "1,5"}, {0, "12.5", "12.5"},
        {0, "1,", "1,"},       {0, ",5", ",5"},     {0, "007", "007"}, {0, "1,2,3", "1,2,3"},
        {3, "12,5", "12,5"},   {3, "12.5", "12,5"},  // a point typed for a weighed quantity is its comma
        {2, "1,234", "1,234"}, {0, "-4", "-4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        HostForm host;
        toolkit::TCampoQuantidade::Instala(host.edit, c.casas);
        QTest::keyClicks(host.edit, QString::fromUtf8(c.digitado));
        EXPECT_EQ(host.edit->text(), QString::fromUtf8(c.fica));
    }

    // The pad of a weighed quantity has its comma.
    HostForm host;
    toolkit::TCampoQuantidade::Instala(host.edit, 3);
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, host.edit, ttInteger, "Qtde.", 0);
    settle();
    for (const char* k : {"cBtn1", "cBtn2", "cBtnVir", "cBtn5"})
        ASSERT_TRUE(testscreens::tap(&host, k)) << k;
    EXPECT_EQ(host.edit->text(), "12,5");
}

TEST(CampoData, TypedAsOftenAsWantedOnTheKeyboardAndThePad)
{
    HostForm host;
    auto* data = new toolkit::TCampoData(&host);
    host.layout()->addWidget(data);
    data->setDate(QDate(2026, 12, 16));
    data->setFocus();
    settle();
    QTest::keyClicks(data, "15032025");
    EXPECT_EQ(data->date(), QDate(2025, 3, 15));
    QTest::keyClicks(data, "01012024");  // a second date typed over the first
    EXPECT_EQ(data->date(), QDate(2024, 1, 1));

    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, &host, data, ttData, "Validade", 0);
    settle();
    for (const char* k : {"cBtn3", "cBtn0", "cBtn0", "cBtn6", "cBtn2", "cBtn0", "cBtn2", "cBtn7"})
        ASSERT_TRUE(testscreens::tap(&host, k)) << k;
    EXPECT_EQ(data->date(), QDate(2027, 6, 30));
    EXPECT_EQ(data->text(), "30/06/2027");
}

TEST(CampoData, TheCalendarSpeaksPortugueseAndTakesAFinger)
{
    HostForm host;
    auto* data = new toolkit::TCampoData(&host);
    host.layout()->addWidget(data);
    data->setDate(QDate(2026, 12, 16));
    toolkit::TCalendario* cal = data->Calendario();
    cal->setSelectedDate(data->date());
    cal->show();
    settle();
    auto* view = cal->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(view, nullptr);
    // The first row holds the day names, the week beginning on Sunday.
    const QString domingo = view->model()->index(0, 0).data().toString().toLower();
    EXPECT_TRUE(domingo.startsWith("dom")) << qPrintable(domingo);
    EXPECT_EQ(cal->locale().monthName(12), "dezembro");
    EXPECT_GE(view->columnWidth(0), 44);
    EXPECT_GE(view->rowHeight(1), 44);
    for (const char* nome :
         {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        auto* b = cal->findChild<QToolButton*>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_GE(b->height(), 44) << nome;
    }

    // Last year in two taps: the year, then the year wanted.
    QTest::mouseClick(cal->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
    settle();
    QMenu* anos = cal->findChild<QMenu*>("MenuAnos");
    ASSERT_NE(anos, nullptr);
    QAction* passado = nullptr;
    for (QAction* a : anos->actions())
        if (a->text() == "2025")
            passado = a;
    ASSERT_NE(passado, nullptr);
    QTest::mouseClick(anos, Qt::LeftButton, {}, anos->actionGeometry(passado).center());
    settle();
    EXPECT_EQ(cal->yearShown(), 2025);
    EXPECT_EQ(cal->monthShown(), 12);
    cal->hide();
}
