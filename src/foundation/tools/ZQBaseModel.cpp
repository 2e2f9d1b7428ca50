#include "foundation/tools/ZQBaseModel.h"

#include "kit/core/Values.h"

QString ZQBaseModel::placeholderText() { return QStringLiteral("暂无数据"); }

namespace {

// A top-level value that stands for a missing one: JSON null, or a text that is exactly one of
// the null markers other systems write.
bool isNullMarker(const QVariant &v)
{
    if (kit::isNull(v)) return true;
    if (!kit::isString(v)) return false;
    const QString &s = *static_cast<const QString *>(v.constData()); // read in place, no copy
    return s == u"null" || s == u"<null>" || s == u"(null)";
}

} // namespace

QVariantMap ZQBaseModel::cleanedDictionary(const QVariantMap &dic)
{
    // Most rows hold no marker: they are kept as they are, shared with the caller (a change on
    // either side copies then), and only a row with a marker is copied to be cleaned.
    auto it = dic.constBegin();
    while (it != dic.constEnd() && !isNullMarker(it.value())) ++it;
    if (it == dic.constEnd()) return dic;
    QVariantMap cleaned = dic;
    for (auto c = cleaned.begin(); c != cleaned.end(); ++c)
        if (isNullMarker(c.value())) c.value() = placeholderText();
    return cleaned;
}

void ZQBaseModel::setDic(const QVariantMap &dic)
{
    dic_ = cleanedDictionary(dic);
    hasDic_ = true;
    update();
}

void ZQBaseModel::setDic(const QVariant &dic) { setDic(kit::toMap(dic)); }
