#pragma once

#include "kit/core/Error.h"

#include <QDateTime>
#include <QString>

// Small helpers of the request layer.
//
//   kit::Error shown = OVRequestTools::filterNetworkError(error); // -1009 -> "网络连接失败"
//   QDateTime expires = OVRequestTools::dateFromRFC1123String("Sun, 06 Nov 1994 08:49:37 GMT");
//
// Pure functions; any thread.
class OVRequestTools {
public:
    OVRequestTools() = delete;

    // An error with code -1009 (no network), whatever its domain, becomes the app's own
    // ZQERRORDOMAIN -1009 "网络连接失败"; every other error passes unchanged.
    static kit::Error filterNetworkError(const kit::Error &error);

    // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT", also without the weekday and without the
    // seconds ("06 Nov 1994 08:49 GMT"); the zone is GMT, UTC, UT, Z or a ±hhmm offset. Invalid
    // for anything else (such as "Sunday, 06-Nov-94 08:49:37 GMT").
    static QDateTime dateFromRFC1123String(const QString &text);
};
