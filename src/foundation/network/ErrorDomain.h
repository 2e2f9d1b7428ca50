#pragma once

#include "kit/core/Error.h"

#include <QString>
#include <QVariantMap>

// The app's own error domain: every failure that the request layer makes out of an answer
// (server refusals, forced update, sign-in elsewhere or expired, no network) and the login
// input errors. Transport failures other than "no network" keep kit's network domain.
//
//   if (error.domain == ZQERRORDOMAIN && error.code == ErrorCodeExpired) reLogin();
inline const QString ZQERRORDOMAIN = QStringLiteral("ZQERRORDOMAIN");

enum ErrorCode : qint64 {
    ErrorCodeNoNetwork = -1009,  // "网络连接失败"
    ErrorCodeOtherDevice = 2000, // signed in on another device
    ErrorCodeExpired = 2001,     // the sign-in has expired
    ErrorCodeUpdate = 2002,      // a newer build exists; userInfo "forceUpdate" (bool)
};

// The text shown when an answer carries none of its own.
inline const QString UnknownErrorText = QStringLiteral("未知错误");

inline kit::Error appError(qint64 code, const QString &description, const QVariantMap &userInfo = {})
{
    return kit::Error{ZQERRORDOMAIN, code, description, userInfo};
}
