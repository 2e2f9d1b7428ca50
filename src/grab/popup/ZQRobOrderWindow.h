#pragma once

#include "kit/ui/views/Button.h"
#include "kit/ui/windows/Window.h"

#include <QPointer>

#include <functional>

// The pop-up's window: a dimmed overlay over the app's main window (black at half opacity, the
// normal level) that holds one bid card and a close button at the card's top right corner.
//
//   auto *window = new ZQRobOrderWindow(kit::Window::mainWindow());
//   window->show();                                      // key and visible, isShow()
//   window->placeCloseButton(card, [=] { close(); });    // for each new card
//   window->hideWindow();                                // the closing steps (see there)
//
// A grab is never made by a key: the pop-up comes while the merchant may be typing, and a key
// meant for the page must press none of its buttons. It keeps the keyboard's focus itself (Tab
// moves it nowhere, so no key reaches a button of the card), and takes Escape alone, which
// closes it as its close button does (no sooner than a click would: kit::InputFence).
//
// Main thread only.
class ZQRobOrderWindow : public kit::Window {
    Q_OBJECT
public:
    explicit ZQRobOrderWindow(kit::Window *over);

    // The close button's picture.
    static QString closeImageName();

    bool isShow() const { return isShow_; }
    kit::Button *closeButton() const { return closeButton_; }

    // Dims, becomes the key window and shows; isShow() is true.
    void show();
    // Puts the close button (image "CloseButton", 20 × 20) over the card's top right corner,
    // constrained to it; its tap, or Escape while the window is key, runs `onClose` (and no
    // earlier card's). One button serves every card: it is made with the first and only moved
    // and shown again for the next, so a new card costs no new button, picture or layout pass.
    // It shows with the window's next layout pass (the caller's layoutIfNeeded()).
    void placeCloseButton(QWidget *card, std::function<void()> onClose);
    // The end of every pop-up: logs event "312", hides the window and its close button, stops
    // the speech, drops the bids still waiting, isShow() false, and reports the statistics
    // event "ZQBidPopWindowCloseBtn". The card stays inside until the next card replaces it.
    void hideWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void hideCloseButton();

    bool isShow_ = false;
    QPointer<kit::Button> closeButton_;
    std::function<void()> onClose_;
};
