/*
 * Turns network error codes into kit::Error values, each with a fixed description for its code.
 */
#include "kit/net/NetError.h"

#include "kit/core/Debug.h"

namespace kit {

QString networkErrorDescription(qint64 code)
{
    switch (code) {
    case NetError::Cancelled: return QStringLiteral("已取消");
    case NetError::BadUrl: return QStringLiteral("网址无效");
    case NetError::TimedOut: return QStringLiteral("请求超时。");
    case NetError::UnsupportedUrl: return QStringLiteral("不支持的网址");
    case NetError::CannotFindHost: return QStringLiteral("找不到服务器。");
    case NetError::CannotConnect: return QStringLiteral("无法连接服务器。");
    case NetError::ConnectionLost: return QStringLiteral("网络连接已中断。");
    case NetError::NotConnected: return QStringLiteral("网络未连接。");
    case NetError::BadServerResponse: return QStringLiteral("服务器响应异常。");
    case NetError::UnacceptableContentType: return QStringLiteral("服务器返回了无法处理的内容类型。");
    case NetError::CannotParseResponse: return QStringLiteral("无法解析服务器返回的数据。");
    case NetError::InsecureConnection: return QStringLiteral("登录信息不能通过未加密的连接发送，请求已取消。");
    case NetError::ResponseTooLarge: return QStringLiteral("服务器返回的数据过大。");
    case NetError::FileNotReadable: return QStringLiteral("无法读取要上传的文件。");
    case NetError::SecureConnectionFailed: return QStringLiteral("无法建立安全连接，服务器证书无效。");
    // Any code missing from the switch, Unknown included, gets the generic failure text.
    default: return QStringLiteral("网络请求失败。");
    }
}

// Only the code is compared; the domain plays no part.
bool isCancel(const Error &error) { return error.code == NetError::Cancelled; }

Error networkError(qint64 code, const QString &detail)
{
    Error e{kNetworkErrorDomain, code, networkErrorDescription(code), {}};
    // The detail is added only when it is non-empty, and then only after redactedText. Without
    // one, userInfo stays empty.
    if (!detail.isEmpty()) e.userInfo.insert(kNetErrorDetailKey, redactedText(detail));
    return e;
}

} // namespace kit
