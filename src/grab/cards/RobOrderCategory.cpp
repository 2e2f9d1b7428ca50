/*
 * Holds the six category tables as function-local statics, each built once on its first call, so
 * the references and the pointers in all() stay valid until the program ends. Small helpers build
 * a field from its push key, model field name and caption, and return changed copies for red,
 * multiline and the business-scope field. forDisplayType scans all() in order 1 to 6.
 */
#include "grab/cards/RobOrderCategory.h"

namespace {

RobOrderCategoryField field(const char *pushKey, const char *name, const char *caption)
{
    const QString f = QString::fromLatin1(name);
    return {QString::fromLatin1(pushKey), f, f + QStringLiteral("Label"), f + QStringLiteral("FrontLabel"),
            QString::fromUtf8(caption)};
}
// red and lines take the field by value and return the changed copy, so they can wrap field()
// inline inside a table.
RobOrderCategoryField red(RobOrderCategoryField f)
{
    f.red = true;
    return f;
}
RobOrderCategoryField lines(RobOrderCategoryField f)
{
    f.multiline = true;
    return f;
}
// Cards 2 and 3: the business scope wraps by words and reads "未填写" when the bid has none.
RobOrderCategoryField business()
{
    RobOrderCategoryField f = field("business", "business", "经营范围：");
    f.multiline = true;
    f.wordWrap = true;
    f.unfilledWhenEmpty = true;
    return f;
}

} // namespace

const RobOrderCategory &RobOrderCategory::decorate()
{
    // A lambda is needed here because the type field's caption label breaks the naming rule: it is
    // "decorateFrontTypeLabel", not the "decorateTypeFrontLabel" that field() would give.
    static const RobOrderCategory c = [] {
        RobOrderCategoryField type = field("type", "decorateType", "装修方式：");
        type.captionLabel = QStringLiteral("decorateFrontTypeLabel");
        return RobOrderCategory{1, QStringLiteral("ZQBiddingDecorateRobOrderView"), QStringLiteral("ZQBiddingDecorateRobOrderModel"),
                                {field("space", "houseArea", "房屋面积："), red(field("budget", "budget", "装修预算：")), type,
                                 lines(field("location", "location", "所在区域："))}};
    }();
    return c;
}

const RobOrderCategory &RobOrderCategory::personalRegistration()
{
    static const RobOrderCategory c{2, QStringLiteral("ZQBiddingPCRRobOrderView"), QStringLiteral("ZQBiddingPCRRobOrderModel"),
                                    {field("registerType", "registerType", "注册类型："), business(),
                                     field("location", "location", "注册区域：")}};
    return c;
}

const RobOrderCategory &RobOrderCategory::companyRegistration()
{
    // The agency address arrives under "isProxyLocation" but is kept and shown as "proxyAddress".
    static const RobOrderCategory c{3, QStringLiteral("ZQBiddingICRRobOrderView"), QStringLiteral("ZQBiddingICRRobOrderModel"),
                                    {field("registerType", "registerType", "注册类型："), field("proxyTally", "proxyTally", "代理记账："),
                                     field("isProxyLocation", "proxyAddress", "代理地址："),
                                     field("registerLocation", "registerLocation", "注册区域："), business()}};
    return c;
}

const RobOrderCategory &RobOrderCategory::joinInvest()
{
    static const RobOrderCategory c{4, QStringLiteral("ZQBidJoinInvestRobOrderView"), QStringLiteral("ZQBidJoinInvestRobOrderModel"),
                                    {field("consultCategory", "consultCategory", "咨询类别："), field("budget", "budget", "投资预算："),
                                     field("investKeywords", "investKeywords", "投资意向："),
                                     field("investIndusty", "investIndusty", "投资行业：")}};
    return c;
}

const RobOrderCategory &RobOrderCategory::babySitter()
{
    static const RobOrderCategory c{5, QStringLiteral("ZQBidBabySitterRobOrderView"), QStringLiteral("ZQBidBabySitterRobOrderModel"),
                                    {field("serviceType", "serviceType", "服务类型："), red(field("employTime", "employTime", "雇佣时长：")),
                                     field("age", "age", "年龄要求："), field("experience", "experience", "工作经验："),
                                     field("startTime", "startTime", "上岗时间："), lines(field("location", "location", "服务地址："))}};
    return c;
}

const RobOrderCategory &RobOrderCategory::washClean()
{
    // The trailing true sets alwaysStrikeOriginal, and this is the only table that sets it.
    static const RobOrderCategory c{6,
                                    QStringLiteral("ZQBidWashCleanRobOrderView"),
                                    QStringLiteral("ZQBidWashCleanRobOrderModel"),
                                    {field("serviceType", "serviceType", "服务类型："), red(field("cleanSpace", "cleanSpace", "清洁面积：")),
                                     field("age", "age", "年龄要求："), field("needTools", "needTools", "清洁工具："),
                                     field("serveTime", "serveTime", "服务时间："), lines(field("location", "location", "服务地址："))},
                                    true};
    return c;
}

const QList<const RobOrderCategory *> &RobOrderCategory::all()
{
    // This list's order is the order forDisplayType searches; since each table's displayType is
    // distinct, the search returns the single match.
    static const QList<const RobOrderCategory *> list{&decorate(),   &personalRegistration(), &companyRegistration(),
                                                      &joinInvest(), &babySitter(),           &washClean()};
    return list;
}

const RobOrderCategory *RobOrderCategory::forDisplayType(qint64 displayType)
{
    for (const RobOrderCategory *c : all())
        if (c->displayType == displayType) return c;
    return nullptr;
}
