#pragma once

#include <QString>

// Who is signed in and how, as the lower parts of foundation need it: the request headers and
// the single-device check (user id, sign-in value, access token), the per-user folders and
// addresses (user id), the log description (phone number), the service mode and the
// environment switch. A plain value; the account state publishes the current one on
// SessionBoard at every change, so readers never reach up into the account state.
//
//   const Session session = SessionBoard::current();
//   if (session.isSignedIn()) headers.insert("userId", session.userId);
struct Session {
    QString userId;      // empty while nobody is signed in
    QString ppu;         // the account server's sign-in value
    QString accessToken; // the single-device token of the business sign-in
    QString phoneNumber; // the bound phone, as the last initial configuration reported it
    qint64 serviceType = 0; // 0 service mode, 1 rest mode (ZQUserServiceType)
    bool testEnv = false;   // the test environment is selected

    bool isSignedIn() const { return !userId.isEmpty(); }
    friend bool operator==(const Session &, const Session &) = default;
};
