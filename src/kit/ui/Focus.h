#pragma once

#include <QList>
#include <QObject>
#include <QWidget>

class QImage;
class QPainter;
class QPainterPath;

// Keyboard focus on a desktop: kept inside one part of a window (an open dialog, an overlay, a
// page shown over another), so that keys never reach what the merchant no longer sees; brought
// back where it was when that part goes; and shown by a ring around the focused control while
// the merchant works with the keyboard. Main thread only.
//
//   void MyControl::paintEvent(QPaintEvent *) {
//       QPainter p(this);
//       …
//       if (kit::showsFocusRing(this)) kit::drawFocusRing(p, kit::focusRingPath(rect()));
//   }
namespace kit {

// The controls inside `container` that Tab can reach (shown, enabled, taking focus by Tab), in
// the window's focus-chain order.
QList<QWidget *> tabStopsWithin(QWidget *container);

// Moves the focus one step forwards or back among `controls`, round from the last to the first;
// when none of them has it, to the first of them after (before, going back) the focused widget
// in the focus chain if that one has just stopped taking the focus (disabled or hidden as it
// acted: a button that starts a countdown), else to controls[from]. False (and nothing moves)
// when there are none.
bool cycleFocus(const QList<QWidget *> &controls, bool next, qsizetype from);

// The first control inside `container` that takes typed text (a text field or text view, shown,
// enabled, reached by Tab), in the window's focus-chain order, or null: where the keys go when a
// form comes on screen.
QWidget *firstTextEntryWithin(QWidget *container);
// Gives the focus to firstTextEntryWithin(container) when there is one; false otherwise.
bool focusFirstTextEntry(QWidget *container);

// Puts the widgets in this order for Tab, as the page reads (a field stands for the editor
// that takes its focus). A widget that takes no focus itself marks a place: the ones after it
// come right after it (and before what follows it in the window's order).
void setTabOrder(const QList<QWidget *> &widgets);

// The widget inside `container` that had the focus last and can take it again (alive, shown,
// enabled), or null: where the focus goes back to when what covered `container` goes (a dialog
// closed, a page popped) while the focus is nowhere, also when the page itself had let go of
// it (a form that ended editing before it sent). Widgets inside `except` (what is leaving)
// do not count.
QWidget *lastFocusWithin(const QWidget *container, const QWidget *except = nullptr);

// Focus rings show while the merchant works with the keyboard: from a key press until the next
// press of a mouse button, as desktop programs do. A widget shows its ring when it has the
// focus then.
bool focusRingsShown();
bool showsFocusRing(const QWidget *widget);
// Tells views that draw a ring away from the focused widget itself (a scroll view draws it
// above its content) that rings came or went.
// The first call starts following the focus and the input (windows and controls make it).
class FocusRings : public QObject {
    Q_OBJECT
public:
    static FocusRings *shared();
signals:
    void shownChanged();
};
// The ring's outline for a control of bounds `rect` (inside it, so that nothing clips it).
QPainterPath focusRingPath(const QRectF &rect, double cornerRadius = 0);
// The ring's outline along what `picture` covers when it is drawn to fill `rect` (a pill, a
// circle, a card with rounded corners): the covered part's box with the picture's own corner
// radius, read from where its corners start to be covered. A box within a point of `rect` takes
// `rect`'s edges; a picture that covers nothing gives the outline of `rect`.
QPainterPath focusRingPathAround(const QImage &picture, const QRectF &rect);
// Draws the ring: dark on light backgrounds and light on dark ones (a white inner edge).
void drawFocusRing(QPainter &painter, const QPainterPath &path);

} // namespace kit
