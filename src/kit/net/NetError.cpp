#include "kit/net/NetError.h"

#include "kit/core/Debug.h"
#include "kit/core/Integration.h"

namespace kit {

QString networkErrorDescription(qint64 code)
{
    switch (code) {
    case NetError::Cancelled: return phrase(Phrase::NetworkCancelled);
    case NetError::BadUrl: return phrase(Phrase::NetworkBadUrl);
    case NetError::TimedOut: return phrase(Phrase::NetworkTimedOut);
    case NetError::UnsupportedUrl: return phrase(Phrase::NetworkUnsupportedUrl);
    case NetError::CannotFindHost: return phrase(Phrase::NetworkCannotFindHost);
    case NetError::CannotConnect: return phrase(Phrase::NetworkCannotConnect);
    case NetError::ConnectionLost: return phrase(Phrase::NetworkConnectionLost);
    case NetError::NotConnected: return phrase(Phrase::NetworkNotConnected);
    case NetError::BadServerResponse: return phrase(Phrase::NetworkBadServerResponse);
    case NetError::UnacceptableContentType: return phrase(Phrase::NetworkUnacceptableContentType);
    case NetError::CannotParseResponse: return phrase(Phrase::NetworkCannotParseResponse);
    case NetError::InsecureConnection: return phrase(Phrase::NetworkInsecureConnection);
    case NetError::ResponseTooLarge: return phrase(Phrase::NetworkResponseTooLarge);
    case NetError::FileNotReadable: return phrase(Phrase::NetworkFileNotReadable);
    case NetError::SecureConnectionFailed: return phrase(Phrase::NetworkSecureConnectionFailed);
    default: return phrase(Phrase::NetworkOtherFailure);
    }
}

bool isCancel(const Error &error) { return error.code == NetError::Cancelled; }

Error networkError(qint64 code, const QString &detail)
{
    Error e{kNetworkErrorDomain, code, networkErrorDescription(code), {}};
    if (!detail.isEmpty()) e.userInfo.insert(kNetErrorDetailKey, redactedText(detail));
    return e;
}

} // namespace kit
