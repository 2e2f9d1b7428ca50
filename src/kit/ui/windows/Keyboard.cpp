/*
 * Follows the platform input panel and passes on its coming and going as will/did show and hide
 * signals, with the panel height and a fixed duration. Qt's visibleChanged feeds panelChanged,
 * which emits the will signal at once and the did signal after the animation-scaled duration. A
 * newer change first flushes a pending did signal, so each will is followed by its did in order.
 */
#include "kit/ui/windows/Keyboard.h"

#include "kit/ui/anim/Animation.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

namespace kit {

Keyboard &Keyboard::shared()
{
    static Keyboard *keyboard = new Keyboard; // lives for the process
    return *keyboard;
}

Keyboard::Keyboard()
{
    // Without a GUI application there is no input method, so the shared keyboard never signals.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    QInputMethod *panel = QGuiApplication::inputMethod();
    connect(panel, &QInputMethod::visibleChanged, this, [this, panel] {
        panelChanged(panel->isVisible(), qRound(panel->keyboardRectangle().height()));
    });
    connect(panel, &QInputMethod::keyboardRectangleChanged, this, [this, panel] {
        if (shown_) height_ = qRound(panel->keyboardRectangle().height());
    });
}

bool Keyboard::acceptsTextInput(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

void Keyboard::endEditing(QWidget *view)
{
    QWidget *focus = QApplication::focusWidget();
    if (!acceptsTextInput(focus)) return;
    if (view && focus != view && !view->isAncestorOf(focus)) return;
    focus->clearFocus();
}

void Keyboard::flushPending()
{
    if (!pending_.isActive()) return;
    pending_.stop();
    if (pendingIsShow_) emit didShow(height_, kDuration);
    else emit didHide(height_, kDuration);
}

void Keyboard::panelChanged(bool visible, int height)
{
    // The height is taken only while the panel shows, so didHide reports the height it had.
    if (visible) height_ = height;
    if (visible == shown_) return;
    flushPending();
    shown_ = visible;
    pendingIsShow_ = visible;
    if (visible) emit willShow(height_, kDuration);
    else emit willHide(height_, kDuration);

    const double delay = Animation::scaledDuration(kDuration);
    // With animations scaled to zero, the did signal follows at once.
    if (delay <= 0) {
        if (visible) emit didShow(height_, kDuration);
        else emit didHide(height_, kDuration);
        return;
    }
    pending_.start(delay, [this] {
        pending_.stop(); // done: a change from a slot below has nothing to flush
        if (pendingIsShow_) emit didShow(height_, kDuration);
        else emit didHide(height_, kDuration);
    });
}

} // namespace kit
