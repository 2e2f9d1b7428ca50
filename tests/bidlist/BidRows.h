/*
 * Builds bid-list test rows as maps of mostly string values, shaped like the server's rows.
 * fullRow starts from the keys every row carries, then adds the keys of the category its
 * displayType selects; sparseRow keeps only displayType and bidId. Both are inline functions in a
 * header, so any test may include them.
 */
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace bidlisttest {

// A full list row of the category, as the server sends it: every key its row model reads.
inline QVariantMap fullRow(int displayType, const QString &bidId, int bidState = 0)
{
    // time and bidTime both end in the last character of bidId, so bidId "880003" gives minute 23
    // and rows with different last digits differ in time; bidState is written as a string, "0"
    // unless given.
    QVariantMap row{{"displayType", QString::number(displayType)},
                    {"bidId", bidId},
                    {"pushId", "p" + bidId},
                    {"bidState", QString::number(bidState)},
                    {"time", "03-01 10:2" + bidId.right(1)},
                    {"bidTime", "2026-03-01 10:2" + bidId.right(1) + ":00"}};
    // Inserted by kinds 1, 2, 3, 5 and 6 only; kind 4 and the default rows carry no fee keys.
    const QVariantMap fee{{"fee", "29.0"}, {"originFee", "299.0"}};
    switch (displayType) {
    case 1:
        row.insert(fee);
        row.insert({{"title", "新房装修"},
                    {"budget", "8-12万"},
                    {"location", "北京市朝阳区望京"},
                    {"space", "120平米"},
                    {"type", "半包"}});
        break;
    case 2:
        row.insert(fee);
        row.insert({{"title", "个体注册"}, {"location", "上海市浦东新区张江"}, {"business", "餐饮服务"}});
        break;
    case 3:
        row.insert(fee);
        row.insert({{"title", "公司注册"},
                    {"location", "广州市天河区珠江新城"},
                    {"agencyTime", "需要代理记账"},
                    {"agencyLocation", "需要代理地址"},
                    {"business", "软件开发"}});
        break;
    case 4:
        row.insert({{"title", "加盟投资"},
                    {"budget", "20-50万"},
                    {"investKeywords", "奶茶 火锅 便利店 少儿编程 教育培训 连锁餐饮"}});
        break;
    case 5:
        row.insert(fee);
        row.insert({{"title", "保姆"},
                    {"employTime", "长期"},
                    {"location", "深圳市南山区"},
                    {"budget", "4000-6000元/月"},
                    {"startTime", "2026-04-01"}});
        break;
    case 6:
        row.insert(fee);
        row.insert({{"title", "保洁"},
                    {"cleanSpace", "120平米"},
                    {"location", "杭州市西湖区文三路"},
                    {"serveTime", "周六上午"}});
        break;
    // Any displayType other than 1 to 6 falls here, 7 included: the row describes itself through
    // attriArray entries (some with colours or an attriType) and perLineNum.
    default:
        row.insert({{"title", "搬家服务"},
                    {"attriArray", QVariantList{QVariantMap{{"attriKey", "服务类型"}, {"attriValue", "搬家服务"}},
                                                QVariantMap{{"attriKey", "预约时间"},
                                                            {"attriValue", "明天上午"},
                                                            {"attriValueColor", "E12F37"}},
                                                QVariantMap{{"attriKey", "客户备注"},
                                                            {"attriValue", "有电梯，东西不多"},
                                                            {"attriType", "2"},
                                                            {"attriKeyColor", "FF6600"}}}},
                    {"perLineNum", QVariantList{2, 1}}});
        break;
    }
    return row;
}

// The same row with only what every row has (no category keys).
inline QVariantMap sparseRow(int displayType, const QString &bidId)
{
    // Without pushId, bidState or time keys, this row tests how row models cope with missing keys.
    return {{"displayType", QString::number(displayType)}, {"bidId", bidId}};
}

} // namespace bidlisttest
