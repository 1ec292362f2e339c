#include "toolkit/CampoData.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace toolkit {

namespace {

const QLocale& ptBR()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// The date field's arrow, which opens the calendar, a finger wide: the style's narrow arrow widened to
// the field's right end, the text field giving up the room.
class SetaLarga : public QProxyStyle {
public:
    // On the program's own style (the proxy owns it), whatever style sheet stands over it.
    SetaLarga() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override
    {
        QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
        if (cc != CC_ComboBox || !opt)
            return r;
        const QRect campo = opt->rect;
        if (sc == SC_ComboBoxArrow)
            return {campo.right() - TCampoData::kSeta + 1, campo.top(), TCampoData::kSeta, campo.height()};
        if (sc == SC_ComboBoxEditField)
            r.setRight(std::min(r.right(), campo.right() - TCampoData::kSeta));
        return r;
    }
};

}  // namespace

TCalendario::TCalendario(QWidget* parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("CalendarioData"));
    setLocale(ptBR());
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(false);
    // Weekend days in a red that reads on the white cells (the style's pure red does not).
    QTextCharFormat fimDeSemana = weekdayTextFormat(Qt::Saturday);
    fimDeSemana.setForeground(QColor(0xD0, 0x00, 0x00));
    setWeekdayTextFormat(Qt::Saturday, fimDeSemana);
    setWeekdayTextFormat(Qt::Sunday, fimDeSemana);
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
    // The month arrows a finger wide, their arrows large enough to see.
    for (const char* nome : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(nome))) {
            b->setMinimumSize(kCelula, kCelula);
            b->setIconSize(QSize(28, 28));
        }
    ano->setMinimumHeight(kCelula - 4);
    if (auto* mes = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
        mes->setMinimumHeight(kCelula - 4);
        if (QMenu* menu = mes->menu())
            menu->setLocale(ptBR());
    }
}

void TCalendario::showEvent(QShowEvent* event)
{
    preparaNavegacao();
    QCalendarWidget::showEvent(event);
    // Opened as a date field's pop-up, the calendar covers the field's window: no strip of the page stays
    // beside, above or below it to be read or tapped as if it were still there.
    QWidget* popup = window();
    if (popup != this && popup->parentWidget())
        cobreAJanela(popup);
    // A field that shows no date opens its calendar on this month.
    if (selectedDate() == minimumDate())
        setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        view->horizontalHeader()->setMinimumSectionSize(kCelula);
        view->verticalHeader()->setMinimumSectionSize(kCelula);
    }
}

void TCalendario::cobreAJanela(QWidget* popup)
{
    QWidget* janela = popup->parentWidget()->window();
    const QRect area(janela->mapToGlobal(QPoint(0, 0)), janela->size());
    // The page under it, dimmed as under the program's boxes; drawn by the pop-up itself, which is a window
    // of its own.
    fundo_ = janela->grab();
    {
        QPainter p(&fundo_);
        p.fillRect(QRect(QPoint(0, 0), fundo_.size() / fundo_.devicePixelRatio()), QColor(0, 0, 0, 120));
    }
    if (camada_ != popup) {
        camada_ = popup;
        popup->installEventFilter(this);
    }
    const int largura = std::max(minimumWidth(), area.width() - 2 * kMargem);
    const int altura = std::max(minimumHeight(), sizeHint().height());
    if (QLayout* l = popup->layout()) {
        const int lado = std::max(0, (area.width() - largura) / 2);
        const int topo = std::max(0, (area.height() - altura) / 2);
        l->setContentsMargins(lado, topo, std::max(0, area.width() - largura - lado),
                              std::max(0, area.height() - altura - topo));
    }
    if (popup->geometry() != area)
        popup->setGeometry(area);
}

bool TCalendario::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == camada_) {
        if (event->type() == QEvent::Paint) {
            QPainter p(camada_);
            p.drawPixmap(0, 0, fundo_);
            return true;
        }
        // A tap on the dimmed page closes the calendar, the date unchanged.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            if (!geometry().contains(e->position().toPoint())) {
                camada_->close();
                return true;
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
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
    auto* seta = new SetaLarga;
    seta->setParent(this);
    setStyle(seta);
}

void TCampoData::MostraSemData()
{
    static const QDate kPrimeira(2000, 1, 1);
    if (minimumDate() < kPrimeira)
        setMinimumDate(kPrimeira);
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
}

bool TCampoData::SemData() const { return !specialValueText().isEmpty() && date() == minimumDate(); }

void TCampoData::keyPressEvent(QKeyEvent* event)
{
    // A digit typed in a field that shows no date starts from today's date, at the day.
    if (SemData() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    // A date typed whole leaves the cursor after the year: the next digit begins a new date at the day.
    const QString t = event->text();
    if (!t.isEmpty() && t.at(0).isDigit() && currentSection() == QDateTimeEdit::YearSection &&
        lineEdit()->text().size() == displayFormat().size() &&
        lineEdit()->cursorPosition() >= lineEdit()->text().size() && !lineEdit()->hasSelectedText())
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
