#pragma once

#include "kit/core/Timer.h"

#include <QObject>

class QWidget;

namespace kit {

// The on-screen keyboard a page makes room for: the platform's input panel (QInputMethod). It
// shows only where an on-screen keyboard really appears (a tablet, a virtual keyboard); on a
// desktop with a physical keyboard a focused text field shows nothing, and pages stay as they
// are.
//
//   connect(&kit::Keyboard::shared(), &kit::Keyboard::willShow, this, [this](int height, double duration) {
//       kit::Animation::animate(duration, [&] { kit::ui::setFrame(view(), view()->geometry().translated(0, -150)); });
//   });
//
// Each show is willShow, then didShow after the animation duration (kDuration scaled by the
// animation factor, at once when that is 0); each hide likewise willHide, didHide. A hide that
// comes before the didShow of its show sends that didShow first, so the signals always pair
// up. The signals carry the panel's height and the unscaled duration. Tracking starts when
// shared() is first called (the first kit::Window calls it). Main thread only.
class Keyboard : public QObject {
    Q_OBJECT
public:
    static constexpr double kDuration = 0.25;

    static Keyboard &shared();

    bool isShown() const { return shown_; }
    int height() const { return height_; }
    // The platform's input panel became visible (`height` high) or hidden. The shared keyboard
    // hears QInputMethod here; tests report a panel the same way.
    void panelChanged(bool visible, int height);

    // Takes focus from the text input when it lies within `view` (any text input for null),
    // which ends its editing (and hides an on-screen keyboard).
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
    void flushPending();

    bool shown_ = false;
    int height_ = 0;
    Timer pending_;
    bool pendingIsShow_ = false;
};

} // namespace kit
