#include "toolkit/Rajada.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace toolkit {

namespace rajada {

int IntervaloDoValor(const QString& valor)
{
    bool ok = false;
    const int ms = valor.trimmed().toInt(&ok);
    return ok && ms >= kIntervaloMinimoMs && ms <= kIntervaloMaximoMs ? ms : kIntervaloMs;
}

}  // namespace rajada

namespace {

const char* const kMarcaCaixa = "caixaDeMensagem";

std::vector<QPointer<QWidget>>& caixas()
{
    static std::vector<QPointer<QWidget>> todas;
    return todas;
}

}  // namespace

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

void MarcaCaixa(QWidget* caixa)
{
    if (!caixa || EhCaixa(caixa))
        return;
    caixa->setProperty(kMarcaCaixa, true);
    auto& todas = caixas();
    todas.erase(std::remove_if(todas.begin(), todas.end(), [](const QPointer<QWidget>& c) { return c.isNull(); }),
                todas.end());
    if (std::find(todas.begin(), todas.end(), QPointer<QWidget>(caixa)) == todas.end())
        todas.emplace_back(caixa);
}

void DesmarcaCaixa(QWidget* caixa)
{
    if (caixa)
        caixa->setProperty(kMarcaCaixa, false);
}

bool EhCaixa(const QWidget* w)
{
    return w && w->property(kMarcaCaixa).toBool();
}

QWidget* CaixaAberta(const QWidget* janela)
{
    if (!janela)
        return nullptr;
    for (const QPointer<QWidget>& c : caixas()) {
        QWidget* caixa = c.data();
        if (!caixa || !caixa->isVisible() || !EhCaixa(caixa))
            continue;
        if (caixa->window() == janela)
            return caixa;
        // A box in a window of its own, over this one.
        if (caixa->isWindow() && caixa->parentWidget() && caixa->parentWidget()->window() == janela)
            return caixa;
    }
    return nullptr;
}

}  // namespace toolkit
