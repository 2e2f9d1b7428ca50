/*
 * Supplies kit with the app's name, its data folder name and the Chinese texts kit shows, through
 * a kit::Integration subclass, and installs that subclass as the shared integration. phrase maps
 * each listed kit::Phrase to a fixed text. registerBelvixIntegration swaps the shared instance
 * only when it is not already of this class.
 */
#include "foundation/integration/BelvixIntegration.h"

#include <memory>

QString BelvixIntegration::applicationName() const { return QStringLiteral("Belvix"); }

QString BelvixIntegration::dataFolderName() const { return QStringLiteral("belvix"); }

QString BelvixIntegration::phrase(kit::Phrase p) const
{
    using kit::Phrase;
    // The cases cover network errors, certificate files, the refresh and load-more titles, the
    // default dialog button, notifications, photo access, sharing, the movie player and the
    // unsent-input prompt.
    switch (p) {
    case Phrase::NetworkCancelled: return QStringLiteral("已取消");
    case Phrase::NetworkBadUrl: return QStringLiteral("网址无效");
    case Phrase::NetworkTimedOut: return QStringLiteral("请求超时。");
    case Phrase::NetworkUnsupportedUrl: return QStringLiteral("不支持的网址");
    case Phrase::NetworkCannotFindHost: return QStringLiteral("找不到服务器。");
    case Phrase::NetworkCannotConnect: return QStringLiteral("无法连接服务器。");
    case Phrase::NetworkConnectionLost: return QStringLiteral("网络连接已中断。");
    case Phrase::NetworkNotConnected: return QStringLiteral("网络未连接。");
    case Phrase::NetworkBadServerResponse: return QStringLiteral("服务器响应异常。");
    case Phrase::NetworkUnacceptableContentType: return QStringLiteral("服务器返回了无法处理的内容类型。");
    case Phrase::NetworkCannotParseResponse: return QStringLiteral("无法解析服务器返回的数据。");
    case Phrase::NetworkInsecureConnection: return QStringLiteral("登录信息不能通过未加密的连接发送，请求已取消。");
    case Phrase::NetworkResponseTooLarge: return QStringLiteral("服务器返回的数据过大。");
    case Phrase::NetworkFileNotReadable: return QStringLiteral("无法读取要上传的文件。");
    case Phrase::NetworkSecureConnectionFailed: return QStringLiteral("无法建立安全连接，服务器证书无效。");
    case Phrase::NetworkOtherFailure: return QStringLiteral("网络请求失败。");
    case Phrase::CertificateFileUnreadable: return QStringLiteral("无法读取证书文件。");
    case Phrase::CertificateFileInvalid: return QStringLiteral("证书文件无效。");
    case Phrase::RefreshIdle: return QStringLiteral("下拉刷新");
    case Phrase::RefreshPulling: return QStringLiteral("松开立即刷新");
    case Phrase::RefreshRefreshing: return QStringLiteral("正在刷新…");
    case Phrase::LoadMoreIdle: return QStringLiteral("上拉加载更多");
    case Phrase::LoadMoreLoading: return QStringLiteral("正在加载…");
    case Phrase::LoadMoreNoMoreData: return QStringLiteral("没有更多了");
    // The same text as the confirm button of the app's own error alerts.
    case Phrase::DialogDefaultButton: return QStringLiteral("确定");
    case Phrase::NotificationOpen: return QStringLiteral("查看");
    case Phrase::PhotoAccessTitle: return QStringLiteral("“Belvix”想访问您的照片");
    case Phrase::PhotoAccessMessage: return QStringLiteral("选择退单证据图片时，将读取您图片文件夹中的图片和视频。");
    case Phrase::PhotoAccessDeny: return QStringLiteral("不允许");
    case Phrase::PhotoAccessAllow: return QStringLiteral("好");
    case Phrase::PhotoAllPhotosAlbum: return QStringLiteral("所有照片");
    case Phrase::ShareCopy: return QStringLiteral("拷贝");
    case Phrase::ShareSaveCopy: return QStringLiteral("存储副本…");
    case Phrase::ShareOpen: return QStringLiteral("用默认程序打开");
    case Phrase::ShareCancel: return QStringLiteral("取消");
    case Phrase::MoviePlayerDone: return QStringLiteral("完成");
    case Phrase::UnsentInputTitle: return QStringLiteral("放弃编辑？");
    case Phrase::UnsentInputMessage: return QStringLiteral("填写的内容和选择的图片尚未提交，关闭窗口后将会丢失。");
    case Phrase::UnsentInputDiscard: return QStringLiteral("放弃");
    case Phrase::UnsentInputKeepEditing: return QStringLiteral("继续编辑");
    }
    // Reached only for a Phrase value with no case above, which then gets the base class's text.
    return Integration::phrase(p);
}

void registerBelvixIntegration()
{
    // The dynamic_pointer_cast tells this class apart from any other kit::Integration: an instance
    // of this class already in place makes the call return, so a second call changes nothing,
    // while any other integration is replaced by a fresh instance.
    if (kit::Integration::hasInstance() && std::dynamic_pointer_cast<BelvixIntegration>(kit::Integration::shared())) return;
    kit::Integration::replace(std::make_shared<BelvixIntegration>());
}
