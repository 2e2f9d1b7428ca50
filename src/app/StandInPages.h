#pragma once

// Registers a stand-in page (StandInPage) with PageFactory for every page that the shell and
// the pages below it open by class name and that a later part of the app builds (the return
// pages get the order id of their context). Run once at start-up, before those parts register
// their real pages over them. Main thread.
void registerStandInPages();
