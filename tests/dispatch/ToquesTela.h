#pragma once

// What the dispatch and loading screen tests do the same way: wait for a screen's worker and timers, read
// and tap a list's rows, scan into an edit.
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <vector>

#include "dispatch/ListasTelaExpedicao.h"
#include "shell/TelaOperacao.h"
#include "support/Touch.h"
#include "support/Wait.h"

namespace dispatchtest {

// No worker runs and none of the screen's timers waits to fire (a closed screen is idle).
inline bool telaOciosa(TTelaOperacao* tela)
{
    if (!tela)
        return true;
    if (tela->Worker().running())
        return false;
    for (QTimer* timer : tela->findChildren<QTimer*>())
        if (timer->isActive() && timer->objectName().startsWith(QLatin1String("Timer")))
            return false;
    return true;
}

// What each row of the list shows, as the accessibility text gives it.
inline std::vector<QString> linhasDaLista(const QAbstractItemView* l)
{
    std::vector<QString> out;
    for (int r = 0; r < l->model()->rowCount(); ++r)
        out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
    return out;
}

// A scan as the scanner gives it: the text, then Enter.
inline void escaneiaEdit(QLineEdit* e, const QString& codigo) { testsupport::leNoCampo(e, codigo); }

}  // namespace dispatchtest
