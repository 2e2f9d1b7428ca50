#pragma once

#include <QString>
#include <QtGlobal>

// Where a grab was started; sent as the grab form's "bidSource" and logged as "grabOrderStyle".
enum ZQRobSource : qint64 {
    ZQRobSourceList = 1,      // a row of the service-mode or rest-mode bid list
    ZQRobSourceDetail = 2,    // the bid detail page
    ZQRobSourcePopWindow = 4, // a pop-up card (always in service mode)
};

// What the server answers for a grab: "result"."data"."status".
enum ZQRobOrderResultStatus : qint64 {
    ZQRobResultError = 0, // also an absent, negative or unknown status
    ZQRobResultSoldOut = 1,
    ZQRobResultNoBalance = 2,
    ZQRobResultSuccess = 3,
    ZQRobResultRepeated = 4,
    ZQRobResultFailed = 5,
};

// What a grab's caller hears (the finish callback of ZQBiddingRobOrderWrapper). Kept apart from
// the server's status on purpose: the numbers differ (status 1 is code 6, status 5 code 1 …).
enum class RobOrderOutcome : qint64 {
    NotGrabbed = 0, // the request failed or was cancelled
    Failed = 1,     // status 5: the membership does not allow it
    Grabbed = 3,    // status 3
    NoBalance = 4,  // status 2
    SoldOut = 6,    // status 1
    Repeated = 7,   // status 4
    Error = 8,      // status 0 or any status outside 1 to 5
    // No answer came although the grab may have reached the server (a time-out, a connection
    // lost after the request left): the outcome page confirms it by the grab-result push.
    Unconfirmed = 9,
};

// How one answered status is handled: the alert text (null: none), the outcome page's state
// (0: no page) and the caller's outcome. Pure; any thread.
struct RobOrderStatusHandling {
    QString alert;
    qint64 pageState = 0;
    RobOrderOutcome outcome = RobOrderOutcome::Error;

    static RobOrderStatusHandling forStatus(qint64 status);
};
