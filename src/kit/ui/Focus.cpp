#include "kit/ui/Focus.h"

#include <QApplication>

#include <algorithm>

namespace kit {

QList<QWidget *> tabStopsWithin(QWidget *container)
{
    QList<QWidget *> stops;
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && w->isVisibleTo(container) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stops.append(w);
    return stops;
}

bool cycleFocus(const QList<QWidget *> &controls, bool next, qsizetype from)
{
    const qsizetype n = controls.size();
    if (n == 0) return false;
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    const qsizetype target = at < 0 ? std::clamp<qsizetype>(from, 0, n - 1) : (at + (next ? 1 : n - 1)) % n;
    controls.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace kit
