#pragma once

#include <QCalendarWidget>
#include <QDateEdit>
#include <QPixmap>

namespace toolkit {

// The calendar of a date field, for a finger: Brazilian Portuguese month and day names, the week from
// Sunday, cells and buttons of at least 44 px, the month chosen from a list in two taps and the year
// from a list of the years around the one shown, also in two taps. Opened by a date field, it stands as the
// program's boxes do: in the middle of the field's window, over the whole page dimmed; a tap on the dimmed
// page closes it.
class TCalendario : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TCalendario(QWidget* parent = nullptr);

    static constexpr int kCelula = 48;
    static constexpr int kLargura = 60;

    // Opens the list of years (the year button's tap).
    void EscolheAno();

    // The side margin of the calendar over the dimmed page.
    static constexpr int kMargem = 12;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preparaNavegacao();
    void cobreAJanela(QWidget* popup);
    bool preparado_ = false;
    QWidget* camada_ = nullptr;
    // The field's window as it was when the calendar opened, dimmed.
    QPixmap fundo_;
};

// A date field typed as dd/mm/aaaa, on a keyboard or on the on-screen pad, as many times as the operator
// wants (a digit typed after the year starts again at the day), or chosen on its calendar (TCalendario,
// opened by its arrow).
class TCampoData : public QDateEdit {
    Q_OBJECT
public:
    explicit TCampoData(QWidget* parent = nullptr);

    // The width of the arrow that opens the calendar: a finger's.
    static constexpr int kSeta = 44;

    TCalendario* Calendario() const { return calendario_; }

    // Shows no date (the field blank) until one is picked on the calendar, typed or set: a date the
    // program would not take never looks entered. Typing starts from today's date.
    void MostraSemData();
    bool SemData() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    TCalendario* calendario_;
};

}  // namespace toolkit
