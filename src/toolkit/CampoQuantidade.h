#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace toolkit {

// Turns an edit into a quantity field: it takes digits and decimal marks, whether typed on a hardware
// keyboard or on the on-screen keys, and shows them as typed (for a unit with decimals a point typed is its
// comma); any other key does nothing. Whether the unit takes a mark, or so many decimals, is the unit
// rule's (RecusaDaQuantidade), told where the quantity is taken: the field never drops a mark and joins
// the digits into another number. It has no rule of its own for the scanner: the scanner's reader asks Eh() and refuses
// a read while such a field has the focus, with TextoRecusa(), the quantity unchanged. The field's owner
// keeps the object (it is a child of the edit).
class TCampoQuantidade : public QObject {
    Q_OBJECT
public:
    static TCampoQuantidade* Instala(QLineEdit* campo, int casasDecimais);
    // Whether the control is a quantity field.
    static bool Eh(const QWidget* w);

    // The decimals the field takes now (a product's unit may change them).
    void SetCasasDecimais(int casasDecimais);
    int casasDecimais() const { return casas_; }

    static const QString& TextoRecusa();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCampoQuantidade(QLineEdit* campo, int casasDecimais);

    QLineEdit* campo_;
    int casas_ = 0;
};

}  // namespace toolkit
