/*
 * Makes the sandbox's random demo bids and gives their JSON form. BidMaker::make draws a district,
 * a fee and possibly a discount from random_, then fills the title, category fields and spoken
 * text according to displayType. Bid::info merges a bid's fields with its id, type, title and
 * unit-bearing prices. feeCents turns the fee text into cents for money arithmetic.
 */
#include "Bids.h"

#include <QJsonArray>

#include <cmath>

namespace sandbox {

namespace {
const char *const kDistricts[] = {"北京市朝阳区望京", "上海市浦东新区张江", "广州市天河区珠江新城", "深圳市南山区科技园",
                                  "杭州市西湖区文三路", "成都市武侯区桐梓林", "南京市鼓楼区湖南路", "武汉市洪山区光谷"};
} // namespace

// For example, "6.5" gives 650. llround makes "0.29" give 29 even though 0.29 × 100 is slightly
// below 29 in floating point. Text that is not a number, or is negative, gives 0.
qint64 Bid::feeCents() const
{
    bool ok = false;
    const double yuan = fee.toDouble(&ok);
    return ok && yuan >= 0 ? qint64(std::llround(yuan * 100)) : 0;
}

QJsonObject Bid::info() const
{
    // The fields are copied first, so the keys inserted below override any field of the same name.
    QJsonObject o = fields;
    o.insert("bidId", bidId);
    o.insert("displayType", QString::number(displayType));
    o.insert("title", title);
    // As the servers send them: the price with its unit ("抢此单将花费" + "6元"); the former
    // price bare, the card adds the unit to the struck text; without a discount both the same
    // text, so that the card strikes nothing.
    const QString price = fee + QStringLiteral("元");
    o.insert("fee", price);
    // With fee "6" and originalFee "11", this gives "6元" and "11". With both "6", both become
    // "6元".
    o.insert("originalFee", originalFee == fee ? price : originalFee);
    return o;
}

QString BidMaker::pick(std::initializer_list<const char *> texts)
{
    return QString::fromUtf8(*(texts.begin() + random_.below(texts.size())));
}

QJsonObject BidMaker::attributeRow(const char *key, const QString &value, int lines, int fontSize, const char *keyColor,
                                   const char *valueColor)
{
    // Every value is text, as the server sends them; empty texts take the app's defaults.
    return {{"attriKey", QString::fromUtf8(key)},
            {"attriValue", value},
            {"attriType", lines < 0 ? QString() : QString::number(lines)},
            {"attriFontSize", fontSize < 0 ? QString() : QString::number(fontSize)},
            {"attriKeyColor", QString::fromLatin1(keyColor)},
            {"attriValueColor", QString::fromLatin1(valueColor)}};
}

Bid BidMaker::make(int displayType, const QString &bidId)
{
    Bid b;
    b.bidId = bidId;
    b.displayType = displayType;
    const QString place = QString::fromUtf8(kDistricts[random_.below(std::size(kDistricts))]);
    // A draw of 7 gives a fee of 12. With a discount and a later draw of 3, the original fee is 12
    // + 5 + 3 = 20.
    const int fee = 5 + int(random_.below(26));
    b.fee = QString::number(fee);
    // One bid in three has no discount: the app then shows no struck price (but on a cleaning
    // card, which strikes the former price whatever it is: those always have a discount).
    const bool discount = random_.below(3) != 0 || displayType == 6;
    b.originalFee = discount ? QString::number(fee + 5 + int(random_.below(20))) : b.fee;

    switch (displayType) {
    case 1: {
        b.title = pick({"新房装修", "旧房翻新", "局部改造"});
        const QString space = QString::number(60 + random_.below(120)) + QStringLiteral("平米");
        b.fields = {{"space", space},
                    {"budget", pick({"5-8万", "8-12万", "12-20万"})},
                    {"type", pick({"全包", "半包", "清包"})},
                    {"endTime", QStringLiteral("2026-0%1-15").arg(3 + random_.below(6))},
                    {"location", place}};
        b.voice = QStringLiteral("新订单，%1，%2，%3").arg(b.title, space, place);
        break;
    }
    case 2:
        b.title = QStringLiteral("个体注册");
        b.fields = {{"registerType", pick({"个体工商户", "个人独资企业"})},
                    {"business", random_.below(4) == 0 ? QString() : pick({"餐饮服务", "服装零售", "美容美发"})},
                    {"location", place}};
        b.voice = QStringLiteral("新订单，个体注册，%1").arg(place);
        break;
    case 3:
        b.title = QStringLiteral("公司注册");
        b.fields = {{"registerType", pick({"有限责任公司", "股份有限公司"})},
                    {"registerLocation", place},
                    {"business", pick({"软件开发", "贸易进出口", "文化传媒"})},
                    {"proxyTally", pick({"需要代理记账", "不需要代理记账"})},
                    {"isProxyLocation", pick({"需要代理地址", "已有注册地址"})}};
        b.voice = QStringLiteral("新订单，公司注册，%1").arg(place);
        break;
    case 4:
        b.title = QStringLiteral("加盟投资");
        b.fields = {{"consultCategory", pick({"餐饮加盟", "教育加盟", "零售加盟"})},
                    {"budget", pick({"10-20万", "20-50万", "50万以上"})},
                    {"investKeywords", pick({"奶茶", "火锅", "便利店", "少儿编程"})},
                    {"investIndusty", pick({"餐饮", "教育", "零售"})}};
        b.voice = QStringLiteral("新订单，加盟投资，预算%1").arg(b.fields.value("budget").toString());
        break;
    case 5:
        b.title = QStringLiteral("保姆");
        b.fields = {{"serviceType", pick({"住家保姆", "白班保姆", "育儿嫂"})},
                    {"employTime", pick({"长期", "三个月", "一年"})},
                    {"age", pick({"30-45岁", "35-50岁", "不限"})},
                    {"experience", pick({"一年以上", "三年以上", "不限"})},
                    {"startTime", QStringLiteral("2026-0%1-01").arg(3 + random_.below(6))},
                    {"location", place}};
        b.voice = QStringLiteral("新订单，%1，%2").arg(b.fields.value("serviceType").toString(), place);
        break;
    case 6:
        b.title = QStringLiteral("保洁");
        b.fields = {{"serviceType", pick({"日常保洁", "开荒保洁", "深度保洁"})},
                    {"cleanSpace", QString::number(50 + random_.below(150)) + QStringLiteral("平米")},
                    {"age", pick({"不限", "50岁以下"})},
                    {"needTools", pick({"自带工具", "无需工具"})},
                    {"serveTime", pick({"周六上午", "工作日下午", "尽快"})},
                    {"location", place}};
        b.voice = QStringLiteral("新订单，%1，%2").arg(b.fields.value("serviceType").toString(), place);
        break;
    default: {
        // Any type outside 1 to 6 becomes 7, so a made bid's displayType is always between 1 and
        // 7.
        b.displayType = 7;
        b.title = pick({"搬家服务", "家电维修", "管道疏通"});
        const QJsonArray rows{
            attributeRow("服务类型：", b.title, 1, -1, "808080", "000000"),
            attributeRow("预约时间：", pick({"今天", "明天上午", "周末"}), -1, -1, "808080", "E12F37"),
            attributeRow("服务地址：", place, 0, 15, "808080", "333333"),
            attributeRow("客户备注：", pick({"有电梯，东西不多", "需要尽快上门", "请提前电话联系"}), 3, 14, "FF6600", "000000"),
        };
        // The list's default case copies these two keys unchanged into each row.
        b.fields = {{"attriArray", rows}, {"perLineNum", QJsonArray{2, 1, 1}}};
        b.voice = QStringLiteral("新订单，%1，%2").arg(b.title, place);
        break;
    }
    }
    return b;
}

} // namespace sandbox
