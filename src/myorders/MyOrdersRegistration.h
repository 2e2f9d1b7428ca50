#pragma once

// Sets up the my-orders subsystem; the app calls it once at start-up:
//
//   registerMyOrders();
//
// It registers the row components of the three tabs (each stem's model and cell with
// ComponentRegistry) and the my-orders page with PageFactory. Calling it again changes
// nothing. Main thread.
void registerMyOrders();
