#pragma once

#include "kit/core/Service.h"

#include <QString>
#include <QStringList>

// Values this client is issued by others and must send or present as they are: the constant
// that the account server expects inside the sign-in check value, the outside reporters' keys
// and ids, and the speech engine's application id. They are deployment values kept apart from
// the code; the built-in ones are the defaults.
//
//   QString constant = ClientSettings::shared()->passportClientConstant; // "bx4m"
//
//   auto s = std::make_shared<ClientSettings>(ClientSettings::defaults());
//   s->statisticsExcludedUserIds = {"10001"};
//   ClientSettings::replace(s);
//
// shared() and replace() may be called from any thread; a replaced value is not changed in
// place afterwards.
class ClientSettings : public kit::Service<ClientSettings> {
public:
    // 4 characters, part of the account sign-in's "vcode".
    QString passportClientConstant;
    // The in-app issue reporter of test builds: 32 hexadecimal characters.
    QString issueReporterAppKey;
    // The usage-statistics reporter: 10 hexadecimal characters each.
    QString statisticsAppId;
    QString statisticsTestAppId;
    // Accounts whose use is never counted in production (the reporter does not start).
    QStringList statisticsExcludedUserIds;
    // The speech engine's application id (8 hexadecimal characters).
    QString speechAppId;

    static ClientSettings defaults();
};

template <>
std::shared_ptr<ClientSettings> kit::Service<ClientSettings>::makeDefault();
