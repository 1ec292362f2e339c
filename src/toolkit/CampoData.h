#pragma once

#include <QCalendarWidget>
#include <QDateEdit>

namespace toolkit {

// The calendar of a date field, for a finger: Brazilian Portuguese month and day names, the week from
// Sunday, cells and buttons of at least 44 px, the month chosen from a list in two taps and the year
// from a list of the years around the one shown, also in two taps.
class TCalendario : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TCalendario(QWidget* parent = nullptr);

    static constexpr int kCelula = 48;
    static constexpr int kLargura = 60;

    // Opens the list of years (the year button's tap).
    void EscolheAno();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void preparaNavegacao();
    bool preparado_ = false;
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
