#pragma once

// Sets up the message pages; the app calls it once at start-up:
//
//   registerMessages();
//
// It registers the row components of the message center, the stored-message lists and the
// notice list (ComponentRegistry), and the pages by class name (PageFactory): the message
// center, the grab-result and contact-reminder lists, the notice list and the text notice page
// (its context: "sysModel", the notice's dictionary, and "textTitle"). Calling it again changes
// nothing. Main thread.
void registerMessages();
