/*
 * Packs the usage log for upload and sends it. packLogFile() reads the file through LogFile, wraps
 * it as a JSON array and compresses and encodes it, on any thread. startUpload() adds the encoded
 * common dictionary, sets the request's arguments and URL and starts it. It keeps the bytes that
 * were sent so a successful answer can trim exactly those from the file.
 */
#include "foundation/log/ZQUploadDataSource.h"

#include "foundation/log/LogFile.h"
#include "foundation/log/ZQLogCommonInfo.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Compress.h"

void ZQUploadDataSource::createRequest()
{
    OVDataSource::createRequest();
    // The request is not cancelled when released, which lets an upload the engine has replaced
    // still finish.
    request()->setAutoCancelWhenRelease(false);
}

QString ZQUploadDataSource::compressAndEncodeString(const QString &text)
{
    if (text.isEmpty()) return QString();
    const QByteArray packed = kit::gzip(text.toUtf8());
    if (packed.isEmpty()) return QString();
    return QString::fromLatin1(packed.toBase64());
}

LogUploadPayload ZQUploadDataSource::packLogFile(const QString &path)
{
    const QByteArray bytes = LogFile::read(path);
    const QString text = QString::fromUtf8(bytes);
    // A missing, unreadable or empty file gives an empty payload, and startUpload() then sends
    // nothing.
    if (OVCommonTools::isEmptyString(text)) return {};
    const QString data = compressAndEncodeString(u'[' + text + u']');
    if (data.isNull()) return {};
    return {bytes, data};
}

void ZQUploadDataSource::startUpload() { startUpload(packLogFile(filePath_)); }

void ZQUploadDataSource::startUpload(const LogUploadPayload &payload)
{
    // Cleared first, so every early return leaves nothing recorded as sent.
    sentText_.clear();
    request()->setRequestMethod(1);
    if (payload.isEmpty()) return;
    const QString common =
        compressAndEncodeString(OVCommonTools::jsonStringFromDic(ZQLogCommonInfo::sharedInstance()->getCurrentCommonInfoDic()));
    // Null only when compressing the common dictionary fails; the request is then never started.
    if (common.isNull()) return;
    request()->setRequestArgument({{QStringLiteral("data"), payload.data}, {QStringLiteral("common"), common}, {QStringLiteral("t"), 0}});
    request()->setRequestURL(ZQBiddingURLProxy::getUploadUrl());
    sentText_ = payload.sentText;
    start();
}
