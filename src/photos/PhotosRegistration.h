#pragma once

// Puts the photo library's evidence picker and photo browser behind the return pages: the app
// calls it once at start-up, after registerReturns():
//
//   registerPhotos();
//
// A return page with an evidence grid then loads the library's photos (newest first) each time
// it appears, once the merchant allowed the library; its add tile opens the evidence picker over
// them with room for what the grid can still take (the first tap asks for access, and the
// picker opens on the answer); a tapped tile opens the photo browser over the grid's pictures
// from that tile. Calling it again changes nothing more. Main thread.
void registerPhotos();
