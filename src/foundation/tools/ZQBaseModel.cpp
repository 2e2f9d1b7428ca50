#include "foundation/tools/ZQBaseModel.h"

#include "kit/core/Values.h"

QString ZQBaseModel::placeholderText() { return QStringLiteral("暂无数据"); }

QVariantMap ZQBaseModel::cleanedDictionary(const QVariantMap &dic)
{
    QVariantMap cleaned = dic;
    for (auto it = cleaned.begin(); it != cleaned.end(); ++it) {
        const QVariant &v = it.value();
        bool replace = kit::isNull(v);
        if (!replace && kit::isString(v)) {
            const QString s = v.toString();
            replace = s == u"null" || s == u"<null>" || s == u"(null)";
        }
        if (replace) it.value() = placeholderText();
    }
    return cleaned;
}

void ZQBaseModel::setDic(const QVariantMap &dic)
{
    dic_ = cleanedDictionary(dic);
    hasDic_ = true;
    update();
}

void ZQBaseModel::setDic(const QVariant &dic) { setDic(kit::toMap(dic)); }
