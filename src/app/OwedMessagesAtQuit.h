#pragma once

#include "kit/core/Paths.h"

#include <QString>

namespace kit {
class Window;
}

// Messages owed at the end of a run (ZQBiddingSettingManager::owedMessageCount(): they came
// while the disk was full, for the merchant signed in or for one signed in earlier this run, and
// their histories store them once a write succeeds again). Closing the window while some are owed
// asks first (one of the window's close questions, kit::Window::addCloseQuestion()), saying how
// many would be lost and why: the merchant stays (he frees space, the retry stores them) or quits
// all the same. At the end of the run, however it came (the window closed, a signal to end), every
// save still owed (OwedSave: the messages, their unread counters, a sign-in or sign-out) is tried
// once more, and the messages still owed then are named on stderr, since they are lost.
//
//   owed_ = std::make_unique<OwedMessagesAtQuit>(window); // asks when the window is closed
//   … at willTerminate: owed_->lastTry();
//
// Main thread only.
class OwedMessagesAtQuit {
public:
    explicit OwedMessagesAtQuit(kit::Window *window);

    // Writes what is owed; names the messages that could not be written. For the end of the run.
    void lastTry();

    static const QString kQuestionTitle;
    static const QString kQuitButton;
    static const QString kStayButton;
    // The question for `count` owed messages that could not be written for want of room, or
    // for the reason of the place `failure` names.
    static QString question(qint64 count, const kit::Paths::WriteFailure &failure = {});
};
