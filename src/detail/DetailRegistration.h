#pragma once

// Sets up the detail pages; the app calls it once at start-up:
//
//   registerDetail();
//
// It registers every detail component (ComponentRegistry: the stems of the bid and order
// detail pages) and installs the detail page factory as PageFactory's detail factory, which
// the push router, the bid lists and the order lists open detail pages through. Calling it
// again changes nothing. Main thread.
void registerDetail();
