#pragma once

#include "kit/core/Error.h"

#include <QString>

// Transport failures as kit::Error values in one network domain, with stable codes that callers
// may test (the list sources show their "network trouble" alert for any error of this domain).
//
//   if (error.domain == kit::kNetworkErrorDomain && error.code == kit::NetError::NotConnected) …
namespace kit {

inline const QString kNetworkErrorDomain = QStringLiteral("kit.network");

namespace NetError {
enum Code : qint64 {
    Unknown = -1,
    Cancelled = -999,
    BadUrl = -1000,
    TimedOut = -1001,
    UnsupportedUrl = -1002,
    CannotFindHost = -1003,
    CannotConnect = -1004,
    ConnectionLost = -1005,
    NotConnected = -1009,        // no network
    BadServerResponse = -1011,   // an HTTP status outside the accepted range, a refused redirect
    UnacceptableContentType = -1016,
    CannotParseResponse = -1017, // a body that is not the JSON the caller asked for
    InsecureConnection = -1022,  // a session call over plain http to a host beyond loopback
    FileNotReadable = -1100,     // a multipart file part could not be read when sending
    ResponseTooLarge = -1103,    // an answer's body beyond the call's size limit
    SecureConnectionFailed = -1202, // TLS: untrusted certificate, wrong host name, handshake
};
} // namespace NetError

// Keys of Error::userInfo set by the transport where they apply.
inline const QString kNetErrorStatusKey = QStringLiteral("statusCode");   // int, HTTP status
inline const QString kNetErrorUrlKey = QStringLiteral("url");             // text, the address
inline const QString kNetErrorDetailKey = QStringLiteral("detail");       // text, for debug lines
inline const QString kNetErrorContentTypeKey = QStringLiteral("contentType");

// An error of the network domain with the code's standard description; `detail` goes into the
// user information, with secrets masked (never into the description shown to people).
Error networkError(qint64 code, const QString &detail = QString());
// The description shown for a code ("请求超时。" for TimedOut …).
QString networkErrorDescription(qint64 code);

// Whether an error is a cancellation: code -999, whatever its domain (the transport's, the app's
// or one an error passed through on its way). The one test for "cancelled" wherever errors are
// sorted, so that a cancel is never reported as a failure.
bool isCancel(const Error &error);

} // namespace kit
