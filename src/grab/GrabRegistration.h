#pragma once

// Sets up the order-grabbing subsystem; the app calls it once at start-up, before the first
// notification can arrive:
//
//   registerGrab();
//
// It registers the pop-up cards (by class name) and their models (kit::ClassRegistry of
// ZQBiddingRoborderModel), and installs the push router as the app's PushRouting (the root
// page's notifications) and MessageBarTapRouter (tapped banners). Calling it again changes
// nothing. Main thread.
void registerGrab();
