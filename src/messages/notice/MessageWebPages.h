#pragma once

// Registers with PageFactory the notice web page ("ZQBidH5ViewController"; its context gives
// "requestUrl" and "h5title"). Once at start-up, on the main thread.
void registerMessageWebPages();
