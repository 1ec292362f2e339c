#include "shell/TeclasDeLeitura.h"

#include <QKeyEvent>

#include "shell/ClassificadorLeitura.h"

namespace teclas {

bool Enter(const QKeyEvent* key)
{
    // A scanner may end its read with a line feed in place of the Enter key.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\r") ||
           key->text() == QLatin1String("\n");
}

bool Tab(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab &&
           !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool Modificadora(const QKeyEvent* key)
{
    switch (key->key()) {
    case 0:
        return key->text().isEmpty();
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

bool DeLeitura(const QKeyEvent* key)
{
    if (Enter(key))
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

int IntervaloDoValor(const QString& valor)
{
    using C = TClassificadorLeitura;
    bool ok = false;
    const int ms = valor.trimmed().toInt(&ok);
    return ok && ms >= C::kIntervaloMinimoMs && ms <= C::kIntervaloMaximoMs ? ms : C::kIntervaloMs;
}

}  // namespace teclas
