#pragma once

#include <QString>

// Dials a customer's number once the merchant has confirmed the call (from the order detail or
// a my-orders row). Where the desktop cannot place calls (no application takes "tel:"
// addresses), the merchant is told so with the number, to dial it on a phone: the alert
// "无法拨打电话" / "本机没有可拨打电话的程序，请用手机拨打：NUMBER" (确定).
//
//   if (!CustomerCallDialer::dial(number)) return; // a call never placed is never reported
//   reportTheCall();
//
// Main thread.
class CustomerCallDialer {
public:
    CustomerCallDialer() = delete;

    // True when the desktop took the call; false (and nothing dialled) otherwise.
    static bool dial(const QString &number);
};
