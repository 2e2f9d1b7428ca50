#pragma once

#include "kit/ui/views/Control.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/TextField.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

namespace kit::test {

// The controls, buttons and text fields inside `top` that show only in part: cut by the edge of `top`
// or of a view they lie in. One entirely out of sight (another page of a scroll view, a row
// scrolled away) does not count, nor one cut only along the axis a scroll view around it scrolls
// (a row half scrolled into sight: scrolling shows the rest). Each is named by its object name
// (else its class).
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
        bool scrollsX = false, scrollsY = false; // a scroll view around it scrolls along the axis
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (const auto *scroll = qobject_cast<const kit::ScrollView *>(p)) {
                scrollsX |= scroll->contentSize().width() > scroll->width();
                scrollsY |= scroll->contentSize().height() > scroll->height();
            }
            QRect clip(p->mapTo(top, QPoint(0, 0)), p->size());
            if (scrollsX) clip.setLeft(whole.left()), clip.setRight(whole.right());
            if (scrollsY) clip.setTop(whole.top()), clip.setBottom(whole.bottom());
            shown &= clip;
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
