#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kit {

// Keeps one gesture on the page it was meant for. A click that opens or closes a page ends its
// gesture there: what else that gesture brings acts on neither the page it was made on nor the
// page that took its place. That is the second click of a double click (its press, the
// double-click event and its release), and the release of a button still held when the page
// changed, which ends that press away from every control (a control takes it as a release
// outside itself, a list as a drag: nothing is tapped). The next press of a button of its own
// is a new gesture again. A view that leaves the screen (sliding out, or going under a page
// that slides in) takes no input until its slide ended.
//
//   kit::InputFence::shared()->pageChanging(fromView); // kit's containers; pages never need to
//
// Navigation controllers, presented pages and windows whose root page changes call
// pageChanging(); the fence follows the app's input from its first call on. Main thread only.
class InputFence : public QObject {
    Q_OBJECT
public:
    static InputFence *shared();

    // The page on screen is about to change; `leaving` (may be null) is the view that goes away
    // or under, `arriving` (may be null) the one that comes (it takes input again, should it
    // have left before).
    void pageChanging(QWidget *leaving, QWidget *arriving = nullptr);

    // Whether the rest of the current gesture is held off (a page changed since its press).
    bool isRaised() const { return raised_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputFence();
    bool isLeaving(const QWidget *widget);
    // Sends `watched` the release of a press that began before the page changed, far outside
    // every widget.
    void releaseAway(QWidget *watched, const QMouseEvent *release);

    bool raised_ = false;
    bool heldAcross_ = false;   // a button was down when the page changed
    bool dropRelease_ = false;  // a press was dropped: its moves and release go too
    Qt::MouseButtons buttons_;  // the buttons down after the last mouse event seen
    bool sending_ = false;
    QList<QPointer<QWidget>> leaving_;
};

} // namespace kit
