#include "toolkit/CampoData.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace toolkit {

namespace {

const QLocale& ptBR()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

const char* const kEstiloCalendario = R"(
QCalendarWidget QWidget#qt_calendar_navigationbar { background: #14483B; min-height: 48px; }
QCalendarWidget QToolButton { color: white; font-size: 18px; font-weight: bold; min-height: 44px; min-width: 44px;
              background: transparent; border: none; padding: 0 8px; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QAbstractItemView { font-size: 18px; selection-background-color: #14483B; selection-color: white; }
QMenu { font-size: 18px; }
QMenu::item { min-height: 44px; padding: 0 28px; }
)";

}  // namespace

TCalendario::TCalendario(QWidget* parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("CalendarioData"));
    setLocale(ptBR());
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(false);
    setStyleSheet(QString::fromLatin1(kEstiloCalendario));
    // Seven columns wide enough for the day names ("dom.") and the row of names plus six weeks, each a
    // finger high, under the navigation bar.
    setMinimumSize(7 * kLargura + 4, 7 * kCelula + 52);
    preparaNavegacao();
}

void TCalendario::preparaNavegacao()
{
    if (preparado_)
        return;
    auto* ano = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (!ano)
        return;
    preparado_ = true;
    // The year is chosen from a list, not stepped one by one.
    QObject::disconnect(ano, nullptr, this, nullptr);
    connect(ano, &QToolButton::clicked, this, &TCalendario::EscolheAno);
    for (const char* nome : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(nome)))
            b->setMinimumSize(kCelula, kCelula);
    if (auto* mes = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
        mes->setMinimumHeight(44);
        if (QMenu* menu = mes->menu())
            menu->setLocale(ptBR());
    }
}

void TCalendario::showEvent(QShowEvent* event)
{
    preparaNavegacao();
    QCalendarWidget::showEvent(event);
    if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        view->horizontalHeader()->setMinimumSectionSize(kCelula);
        view->verticalHeader()->setMinimumSectionSize(kCelula);
    }
}

void TCalendario::EscolheAno()
{
    auto* botao = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MenuAnos"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int atual = yearShown();
    for (int a = atual - 6; a <= atual + 6; ++a) {
        QAction* acao = menu->addAction(QString::number(a));
        acao->setCheckable(true);
        acao->setChecked(a == atual);
        connect(acao, &QAction::triggered, this, [this, a] { setCurrentPage(a, monthShown()); });
    }
    const QPoint onde = botao ? botao->mapToGlobal(QPoint(0, botao->height())) : mapToGlobal(QPoint(0, 0));
    menu->popup(onde);
}

TCampoData::TCampoData(QWidget* parent) : QDateEdit(parent), calendario_(new TCalendario)
{
    setLocale(ptBR());
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setCalendarWidget(calendario_);
    setMinimumHeight(44);
}

void TCampoData::keyPressEvent(QKeyEvent* event)
{
    // A date typed whole leaves the cursor after the year: the next digit begins a new date at the day.
    const QString t = event->text();
    if (!t.isEmpty() && t.at(0).isDigit() && currentSection() == QDateTimeEdit::YearSection &&
        lineEdit()->text().size() == displayFormat().size() && lineEdit()->cursorPosition() >= lineEdit()->text().size() &&
        !lineEdit()->hasSelectedText())
        setSelectedSection(QDateTimeEdit::DaySection);
    QDateEdit::keyPressEvent(event);
}

void TCampoData::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Typing starts at the day, whatever part was touched.
    QTimer::singleShot(0, this, [this] { setSelectedSection(QDateTimeEdit::DaySection); });
}

}  // namespace toolkit
