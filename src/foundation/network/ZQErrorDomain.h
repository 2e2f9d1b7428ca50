#pragma once

#include "kit/core/Error.h"

#include <QString>
#include <QVariantMap>

// The app's own error domain: every failure that the request layer makes out of an answer
// (server refusals, forced update, sign-in elsewhere or expired, no network) and the login
// input errors. Transport failures other than "no network" keep kit's network domain.
//
//   if (error.domain == ZQERRORDOMAIN && error.code == ZQErrorCodeExpired) reLogin();
inline const QString ZQERRORDOMAIN = QStringLiteral("ZQERRORDOMAIN");

enum ZQErrorCode : qint64 {
    ZQErrorCodeNoNetwork = -1009,  // "网络连接失败"
    ZQErrorCodeOtherDevice = 2000, // signed in on another device
    ZQErrorCodeExpired = 2001,     // the sign-in has expired
    ZQErrorCodeUpdate = 2002,      // a newer build exists; userInfo "forceUpdate" (bool)
};

// The text shown when an answer carries none of its own.
inline const QString ZQUnknownErrorText = QStringLiteral("未知错误");

inline kit::Error ZQError(qint64 code, const QString &description, const QVariantMap &userInfo = {})
{
    return kit::Error{ZQERRORDOMAIN, code, description, userInfo};
}
