#pragma once

#include "kit/core/Timer.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kit {

// The on-screen keyboard a page would make room for, derived from input focus: it "shows" when
// a widget that takes text input (a line edit, an editable text edit, anything with
// Qt::WA_InputMethodEnabled) gains focus in the key window, and "hides" when focus leaves text
// input. Moving focus between text inputs changes nothing.
//
//   connect(&kit::Keyboard::shared(), &kit::Keyboard::willShow, this, [this](int height, double duration) {
//       kit::Animation::animate(duration, [&] { kit::ui::setFrame(view(), view()->geometry().translated(0, -150)); });
//   });
//
// Each show is willShow, then didShow after the animation duration (kDuration scaled by the
// animation factor, at once when that is 0); each hide likewise willHide, didHide. A hide that
// comes before the didShow of its show sends that didShow first, so the signals always pair
// up. The signals carry the keyboard's height and the unscaled duration. Tracking starts when
// shared() is first called (the first kit::Window calls it). Main thread only.
class Keyboard : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeight = 216;
    static constexpr double kDuration = 0.25;

    static Keyboard &shared();

    bool isShown() const { return shown_; }
    // The focused text input while the keyboard is shown.
    QWidget *inputWidget() const { return input_; }
    // Takes focus from the text input when it lies within `view` (any text input for null),
    // which hides the keyboard.
    static void endEditing(QWidget *view = nullptr);
    // Whether `widget` takes text input.
    static bool acceptsTextInput(const QWidget *widget);

signals:
    void willShow(int height, double duration);
    void didShow(int height, double duration);
    void willHide(int height, double duration);
    void didHide(int height, double duration);

private:
    Keyboard();
    void focusChanged(QWidget *old, QWidget *now);
    void flushPending();

    bool shown_ = false;
    QPointer<QWidget> input_;
    Timer pending_;
    bool pendingIsShow_ = false;
};

} // namespace kit
