#pragma once

// Sets up the grabbable-bid list; the app calls it once at start-up, after the stand-ins:
//
//   registerBidList();
//
// It registers the seven row components (models and cells by stem, ComponentRegistry) and the
// two list pages ("ZQBiddingServiceStateViewController", "ZQBiddingRelaxStateViewController",
// PageFactory), over any stand-ins. Calling it again changes nothing. Main thread.
void registerBidList();
