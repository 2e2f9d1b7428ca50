#pragma once

#include "foundation/account/ZQBiddingSettingManager.h"

#include <QString>

namespace kit {
class Window;
}

// What a full disk (or a folder that refuses writes) still keeps from the files at the end of a
// run (ZQBiddingSettingManager::owedSaves(): new messages, a message list cleared or thinned,
// unread counts and read marks, the service mode, a sign-in or sign-out; the current merchant's,
// or those of a merchant signed in earlier this run), each stored once a write succeeds again.
// Closing the window while any is owed asks first (one of the window's close questions,
// kit::Window::addCloseQuestion()), naming each that would be lost and why: the merchant stays
// (he frees space, the retry stores them) or quits all the same. At the end of the run, however
// it came (the window closed, a signal to end), every save still owed (OwedSave) is tried once
// more, and what is still owed then is named on stderr, since it is lost.
//
//   owed_ = std::make_unique<OwedMessagesAtQuit>(window); // asks when the window is closed
//   … at willTerminate: owed_->lastTry();
//
// Main thread only.
class OwedMessagesAtQuit {
public:
    explicit OwedMessagesAtQuit(kit::Window *window);

    // Writes what is owed; names what could not be written. For the end of the run.
    void lastTry();

    static const QString kQuestionTitle;
    static const QString kQuitButton;
    static const QString kStayButton;
    // The question for what is owed, and why it could not be written: for want of room, or for
    // the reason of the place its failure names.
    static QString question(const ZQBiddingSettingManager::OwedSaves &owed);
    // The stderr line (without the program's name) for what the end of the run loses.
    static QString lostLine(const ZQBiddingSettingManager::OwedSaves &owed);
};
