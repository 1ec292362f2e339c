#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "toolkit/Rajada.h"

class QLineEdit;

namespace toolkit {

// Turns an edit into a quantity field: it takes digits only (with the decimal comma and up to
// `casasDecimais` decimals when that is above 0), whether typed on a hardware keyboard or on the
// on-screen keys. A code read by the scanner that lands in it (a read holding anything but a number, or a
// burst of hardware keys faster than a hand types) is refused when its Enter comes: the field gets back
// the text it had before the read, the Enter goes no further and `recusa` tells the operator.
// The field's owner keeps the object (it is a child of the edit).
class CampoQuantidade : public QObject {
    Q_OBJECT
public:
    static CampoQuantidade* Instala(QLineEdit* campo, int casasDecimais, std::function<void(const QString&)> recusa);

    // The decimals the field takes now (a product's unit may change them).
    void SetCasasDecimais(int casasDecimais);
    int casasDecimais() const { return casas_; }

    static const QString& TextoRecusa();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CampoQuantidade(QLineEdit* campo, int casasDecimais, std::function<void(const QString&)> recusa);
    void reinicia();
    void devolve(const QString& antes);

    QLineEdit* campo_;
    int casas_ = 0;
    std::function<void(const QString&)> recusa_;
    // The read in progress: the text before its first key, whether a key was refused, its burst.
    QString antes_;
    bool recusou_ = false;
    RajadaDeTeclas rajada_;
};

}  // namespace toolkit
