#include "kit/ui/windows/Keyboard.h"

#include "kit/ui/anim/Animation.h"
#include "kit/ui/windows/Window.h"

#include <QApplication>
#include <QWidget>

namespace kit {

Keyboard &Keyboard::shared()
{
    static Keyboard *keyboard = new Keyboard; // lives for the process
    return *keyboard;
}

Keyboard::Keyboard()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &Keyboard::focusChanged);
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
    if (pendingIsShow_) emit didShow(kHeight, kDuration);
    else emit didHide(kHeight, kDuration);
}

void Keyboard::focusChanged(QWidget *, QWidget *now)
{
    bool input = acceptsTextInput(now);
    if (input) {
        const Window *key = Window::keyWindow();
        input = !key || now->window() == key->window();
    }
    if (input) input_ = now;
    if (input == shown_) return;
    flushPending();
    shown_ = input;
    if (!input) input_ = nullptr;
    pendingIsShow_ = input;
    if (input) emit willShow(kHeight, kDuration);
    else emit willHide(kHeight, kDuration);

    const double delay = Animation::scaledDuration(kDuration);
    if (delay <= 0) {
        if (input) emit didShow(kHeight, kDuration);
        else emit didHide(kHeight, kDuration);
        return;
    }
    pending_.start(delay, [this] {
        pending_.stop(); // done: a focus change from a slot below has nothing to flush
        if (pendingIsShow_) emit didShow(kHeight, kDuration);
        else emit didHide(kHeight, kDuration);
    });
}

} // namespace kit
