#pragma once

#include <QtGlobal>

namespace kit {

// Errors of remote notifications: the registration and the push channel.
inline constexpr const char *kPushErrorDomain = "kit.push";
enum PushError : qint64 {
    PushTokenUnavailable = 1, // the channel was given no device token
    PushBadGateway = 2,       // the gateway's address is not a wss:// address with a host
    PushNotSignedIn = 3,      // the channel needs a user id and a sign-in value
    PushCertificateRefused = 4, // the gateway's certificate did not pass verification
    PushRefused = 5,          // the gateway refused the device token or the sign-in
    PushConnectionFailed = 6, // the connection could not be made or was lost
    PushTimedOut = 7,         // the gateway did not accept the device in time
    PushSignInRefused = 8,    // the gateway no longer knows the sign-in: the channel stops
    PushSignedInElsewhere = 9, // the merchant signed in on another device: the channel stops
};

} // namespace kit
