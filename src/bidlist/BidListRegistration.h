#pragma once

// Sets up the grabbable-bid list; the app calls it once at start-up:
//
//   registerBidList();
//
// It registers the seven row components (models and cells by stem, ComponentRegistry) and the
// two list pages ("ZQBiddingServiceStateViewController", "ZQBiddingRelaxStateViewController",
// PageFactory). Calling it again changes nothing. Main thread.
void registerBidList();
