#pragma once

#include "kit/core/Error.h"

#include <QByteArray>

// Hears the captcha pictures that ZQLoginManager fetches when the account server asks for
// one. Main thread.
class ZQPassportValidCodeDelegate {
public:
    virtual ~ZQPassportValidCodeDelegate() = default;
    // Never sent by the manager; for callers that announce a fetch of their own.
    virtual void startGetValidCodeImage() = 0;
    virtual void didGetValidCodeImageData(const QByteArray &imageData) = 0;
    virtual void failedGetValidCodeImageData(const kit::Error &error) = 0;
};
