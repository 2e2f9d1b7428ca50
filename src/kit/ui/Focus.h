#pragma once

#include <QList>
#include <QWidget>

// Keyboard focus kept inside one part of a window (an open dialog, an overlay, a page shown over
// another), so that keys never reach what the merchant no longer sees. Main thread only.
namespace kit {

// The controls inside `container` that Tab can reach (shown, enabled, taking focus by Tab), in
// the window's focus-chain order.
QList<QWidget *> tabStopsWithin(QWidget *container);

// Moves the focus one step forwards or back among `controls`, round from the last to the first;
// when none of them has it, to controls[from]. False (and nothing moves) when there are none.
bool cycleFocus(const QList<QWidget *> &controls, bool next, qsizetype from);

} // namespace kit
