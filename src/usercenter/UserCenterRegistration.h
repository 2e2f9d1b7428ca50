#pragma once

// Sets up the user center and the wallet; the app calls it once at start-up:
//
//   registerUserCenter();
//
// It registers the row components of the user center and the records (ComponentRegistry) and
// the pages by class name (PageFactory): the user center, the wallet and the consumption
// records. Calling it again changes nothing. Main thread.
void registerUserCenter();
