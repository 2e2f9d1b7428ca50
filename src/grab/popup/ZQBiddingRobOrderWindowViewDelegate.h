#pragma once

// What a pop-up card asks of the pop-up's window side: closing it, after a grab outcome that
// ends the pop-up.
//
//   card->setWindowDelegate(mediator);   // held weakly
//
// Main thread only.
class ZQBiddingRobOrderWindowViewDelegate {
public:
    virtual ~ZQBiddingRobOrderWindowViewDelegate() = default;
    virtual void shutDownWindow() = 0;
};
