#pragma once

// Sets up the return pages; the app calls it once at start-up:
//
//   registerReturns();
//
// It registers the three return pages by the class names the order detail opens them with
// (context {"orderId"}, and for the status page "addEvidence" "1" or "0"), and deletes the
// temporary evidence photos whenever the merchant signs out (for as long as the application
// object lives, which must exist by then). Those a former run left behind go at launch, once the
// data files are checked. Only the program that holds the data folder
// (kit::SingleInstance) calls it: the folder's photos may belong to a running program's form.
// Calling it again changes nothing more. Main thread.
void registerReturns();
