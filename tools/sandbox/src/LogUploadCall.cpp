#include "BusinessApi.h"
#include "UploadCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace sandbox {

namespace {
// The log file's records are written one after the other, each followed by a comma, and sent
// wrapped in "[" and "]": the comma before "]" is dropped to read them as JSON.
QJsonValue recordsOf(const QByteArray &text)
{
    QByteArray t = text.trimmed();
    if (t.endsWith(']')) {
        const QByteArray inner = t.chopped(1).trimmed();
        if (inner.endsWith(',')) t = inner.chopped(1) + ']';
    }
    const QJsonDocument doc = QJsonDocument::fromJson(t);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(QJsonValue::Null);
}
} // namespace

void addLogUploadCall(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/log/upload"), "POST", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const auto data = decodeUploadField(c.request.param(QStringLiteral("data")).toLatin1());
        const auto common = decodeUploadField(c.request.param(QStringLiteral("common")).toLatin1());
        if (!data || !common) return ApiAnswer::failed(QStringLiteral("上传数据无法解析"));
        const QJsonDocument commonDoc = QJsonDocument::fromJson(*common);
        c.state.addUpload(QJsonObject{
            {"userId", c.merchant->userId},
            {"t", c.request.param(QStringLiteral("t"))},
            {"data", QString::fromUtf8(*data)},
            {"records", recordsOf(*data)},
            {"commonText", QString::fromUtf8(*common)},
            {"common", commonDoc.isObject() ? QJsonValue(commonDoc.object()) : QJsonValue(QJsonValue::Null)},
        });
        return ApiAnswer::done();
    });
}

} // namespace sandbox
