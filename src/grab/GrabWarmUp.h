#pragma once

#include <QList>

#include <functional>

// What the first bid's pop-up would otherwise make on its way to the screen, made ahead of
// time: the cards' and the close button's pictures, the font faces at the cards' sizes with the
// texts every card shows, the pop-up's mediator, and a card of the common kind drawn once off
// screen (never shown). The speech engine is not among them: it is readied once the start has
// settled (AppDelegate::setSettledWork). Each step is short and may run on any turn of the main
// thread; a step already done costs next to nothing when run again, and a bid that comes before
// a step ran makes what it needs itself.
//
//   for (const auto &step : GrabWarmUp::steps()) runOnALaterTurn(step);
//
// Main thread only.
class GrabWarmUp {
public:
    static QList<std::function<void()>> steps();
};
