/*
 * Marks widgets as boxes with a dynamic property and remembers them in one static list, which
 * CaixaAberta searches for a visible box over a given window. Unmarking clears only the property,
 * so the entry stays listed until a later marking finds its widget destroyed.
 */
#include "toolkit/Caixas.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

const char* const kMarcaCaixa = "caixaDeMensagem";

std::vector<QPointer<QWidget>>& caixas()
{
    static std::vector<QPointer<QWidget>> todas;
    return todas;
}

}  // namespace

void MarcaCaixa(QWidget* caixa)
{
    if (!caixa || EhCaixa(caixa))
        return;
    caixa->setProperty(kMarcaCaixa, true);
    auto& todas = caixas();
    todas.erase(std::remove_if(todas.begin(), todas.end(), [](const QPointer<QWidget>& c) { return c.isNull(); }),
                todas.end());
    // A box unmarked and then marked again is still listed, so it must not be added twice.
    if (std::find(todas.begin(), todas.end(), QPointer<QWidget>(caixa)) == todas.end())
        todas.emplace_back(caixa);
}

void DesmarcaCaixa(QWidget* caixa)
{
    if (caixa)
        caixa->setProperty(kMarcaCaixa, false);
}

bool EhCaixa(const QWidget* w) { return w && w->property(kMarcaCaixa).toBool(); }

QWidget* CaixaAberta(const QWidget* janela)
{
    if (!janela)
        return nullptr;
    // With several boxes open, the one listed first is returned, whichever is on top.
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
