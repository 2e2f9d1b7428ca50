#pragma once

class QWidget;

// What every grab button shares ("抢单" of a list row, of the pop-up card and of the bid
// detail's bar): a double click is one tap. Its second click grabs nothing, neither on this
// button nor on another grab button that the first click's outcome brought under the pointer
// (the list a pushed outcome page is still sliding over, or a row under a pop-up that closed).
//
//   GrabButton::takeDoubleClickAsOneTap(robButton);
//
// Main thread only.
class GrabButton {
public:
    GrabButton() = delete;

    // From now on the button ignores the second press of a double click and its release.
    static void takeDoubleClickAsOneTap(QWidget *button);
};
