#pragma once

#include "kit/ui/views/Control.h"
#include "kit/ui/views/TextField.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

namespace kit::test {

// The controls, buttons and text fields inside `top` that show only in part: cut by the edge of `top`
// or of a view they lie in. One entirely out of sight (another page of a scroll view, a row
// scrolled away) does not count. Each is named by its object name (else its class).
//
//   window.resize(kit::Window::kMinimumSize);
//   EXPECT_EQ(kit::test::clippedControls(&window), QStringList());
inline QStringList clippedControls(QWidget *top)
{
    QStringList cut;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->size().isEmpty()) continue;
        if (!qobject_cast<kit::Control *>(w) && !qobject_cast<kit::TextField *>(w) && !qobject_cast<QAbstractButton *>(w))
            continue;
        const QRect whole(w->mapTo(top, QPoint(0, 0)), w->size());
        QRect shown = whole;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
            if (p == top) break;
        }
        if (shown.isEmpty()) continue;
        if (shown != whole) {
            const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            cut << QStringLiteral("%1 %2,%3 %4x%5").arg(name).arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height());
        }
    }
    return cut;
}

} // namespace kit::test
