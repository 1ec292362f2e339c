#include "toolkit/Rajada.h"

#include <QKeyEvent>

namespace toolkit {

namespace rajada {

int IntervaloDoValor(const QString& valor)
{
    bool ok = false;
    const int ms = valor.trimmed().toInt(&ok);
    return ok && ms >= kIntervaloMinimoMs && ms <= kIntervaloMaximoMs ? ms : kIntervaloMs;
}

}  // namespace rajada

bool TeclaEnter(const QKeyEvent* key)
{
    // A scanner may end its read with a line feed in place of the Enter key.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\r") ||
           key->text() == QLatin1String("\n");
}

bool TeclaModificadora(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Multi_key:
        return true;
    default:
        // A dead key (an accent the next key composes with) comes inside a read of accented letters.
        return key->key() >= Qt::Key_Dead_Grave && key->key() <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

bool TeclaDeLeitura(const QKeyEvent* key)
{
    if (TeclaEnter(key))
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace toolkit
