#pragma once

// Taps of the product list's badges and of the action sheet, for the screen tests and screenshots of
// picked items and finalisation.

#include <QWidget>

#include "TelaSeparacaoFixture.h"

namespace pickingtest {

// Taps the first item of the action sheet on screen and waits for the screen to settle.
inline bool tocaItemDoMenu(TelaSeparacao& t)
{
    for (QWidget* w : t.form->findChildren<QWidget*>(QStringLiteral("lblItem")))
        if (w->isVisible())
            return testsupport::waitUntil([w] { return testsupport::reachable(w); }) && testsupport::tap(w) &&
                   t.espera();
    return false;
}

// Taps a badge of a product row (RegioesProduto::separados or ::corte).
inline bool tocaSelo(TelaSeparacao& t, int row, QRect picking::RegioesProduto::*selo)
{
    auto* l = t.lista("lvSeparaProdutos");
    if (!l || row < 0)
        return false;
    const auto& textos = static_cast<picking::TModeloProdutos*>(l->model())->item(row).textos;
    const QRect r = picking::RegioesProduto::De(l->viewport()->width(), textos).*selo;
    return !r.isEmpty() && t.tocaLinha("lvSeparaProdutos", row, r.center()) && t.espera();
}

}  // namespace pickingtest
