#pragma once

// Registers with PageFactory the user center's pages that show the servers' web pages, and the
// pages around them: settings ("ZQBidSettingViewController") with the custom order-receiving
// page ("ZQBidConditionSettingViewController"), help ("ZQBiddingHelpViewController"), about
// ("ZQBiddingAboutViewController"), function introduction ("ZQBiddingFunctionViewController")
// and usage protocol ("ZQBidProtocolViewController"), and the link scheme of "pm://back".
// Once at start-up, before the first web view, on the main thread.
void registerUserCenterWebPages();
