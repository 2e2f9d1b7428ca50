/*
 * Installs on a button a filter that eats the second press of a double click and the release that
 * follows it, so the double click counts as one tap.
 */
#include "grab/rob/GrabButton.h"

#include <QEvent>
#include <QWidget>

namespace {

// Lives as a child of its button.
class SecondClickFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            swallowRelease_ = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && swallowRelease_) {
            swallowRelease_ = false;
            return true;
        }
        // A fresh press clears any pending swallow, so a lost release cannot eat the next tap's
        // release.
        if (event->type() == QEvent::MouseButtonPress) swallowRelease_ = false;
        return QObject::eventFilter(watched, event);
    }

private:
    bool swallowRelease_ = false;
};

} // namespace

void GrabButton::takeDoubleClickAsOneTap(QWidget *button)
{
    if (button) button->installEventFilter(new SecondClickFilter(button));
}
