/*
 * Checks two message models against fixed push data. ZQMessageBarModel maps a push type to a
 * banner bit and builds the short banner text. ZQMessageModel builds the longer stored text and,
 * through its static messageInfoToString, the order summary that both texts embed. Each case uses
 * fresh models, and null results are told apart from empty ones because the helpers signal "no
 * text" with a null QString.
 */
#include "../QtPrinters.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/messages/ZQMessageModel.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include <gtest/gtest.h>

namespace {

// Order info of displayType 1. Its summary joins title, space, budget, type, endTime and location
// with two spaces. orderId and fee appear only in the stored text of a successful grab, as the fee
// and order-number lines.
QVariantMap decoration()
{
    return {{"displayType", 1}, {"title", "装修"}, {"space", "90㎡"}, {"budget", "10万"},
            {"type", "全包"},    {"endTime", "3月"}, {"location", "北京"}, {"orderId", "O-1"}, {"fee", 25}};
}

// Wraps a status and order info as the push detail that the text helpers read.
QVariantMap detail(qint64 status, const QVariantMap &info) { return {{"status", status}, {"info", info}}; }

} // namespace

TEST(MessageBarModel, PushTypesGiveTheirBannerBits)
{
    // Each known push type sets one distinct bit: 100 gives 2, 101 gives 4, 102 gives 1, 103 gives
    // 8 and 104 gives 16. A new model per case keeps an earlier bit from showing through.
    const std::pair<qint64, qint64> cases[] = {{100, 2}, {101, 4}, {102, 1}, {103, 8}, {104, 16}};
    for (auto [type, bit] : cases) {
        auto model = kit::make<ZQMessageBarModel>();
        model->setPushType(type);
        EXPECT_EQ(model->pushType(), type);
        EXPECT_EQ(model->contentType(), bit) << type;
    }
    auto model = kit::make<ZQMessageBarModel>();
    // A fresh model starts at 0, and an unknown type leaves it there.
    model->setPushType(99);
    EXPECT_EQ(model->contentType(), 0);
    model->setPushType(101);
    model->setPushType(7); // an unknown type keeps the bit it had
    EXPECT_EQ(model->contentType(), 4);
}

TEST(MessageModels, BannerAndStoredTextsByKind)
{
    const QString summary = "装修  90㎡  10万  全包  3月  北京";
    const QVariantMap notice1{{"type", 1}, {"value", "平台维护通知"}};
    const QVariantMap notice2{{"type", 2}, {"value", "平台维护通知"}};
    // Status 1, as a number or the text "1", means a won grab, 0 a lost one, and 2 neither. Type
    // 103 takes its banner from info.type: value for type 1, a fixed text for type 2 and none for
    // type 3, while its stored text is value for all three.
    struct Case {
        const char *name;
        qint64 type;
        QVariant detail;
        QString banner; // null: no banner text
        QString stored; // null: no stored text
    } cases[] = {
        {"new bid", 100, detail(1, decoration()), "新订单！" + summary, QString()},
        {"grab success", 101, detail(1, decoration()), "抢单成功！" + summary,
         "抢单成功！\n" + summary + "\n系统扣费￥25\n订单编号O-1"},
        {"grab failure", 101, detail(0, decoration()), "抢单失败！" + summary, "抢单失败！\n" + summary},
        {"grab status 2", 101, detail(2, decoration()), QString(), QString()},
        {"grab status as text", 101, QVariantMap{{"status", "1"}, {"info", decoration()}}, "抢单成功！" + summary,
         "抢单成功！\n" + summary + "\n系统扣费￥25\n订单编号O-1"},
        {"contact reminder", 102, detail(0, decoration()), "您有一笔抢单尚未联系客户，请3小时内联系客户",
         "您有一笔抢单尚未联系客户，请3小时内联系客户。\n订单编号O-1"},
        {"system notice type 1", 103, QVariantMap{{"info", notice1}}, "平台维护通知", "平台维护通知"},
        {"system notice type 2", 103, QVariantMap{{"info", notice2}}, "系统通知！", "平台维护通知"},
        {"system notice type 3", 103, QVariantMap{{"info", QVariantMap{{"type", 3}, {"value", "v"}}}}, QString(), "v"},
        {"network", 104, detail(1, decoration()), QString(), QString()},
        {"detail not a dictionary", 101, "text", QString(), QString()},
        {"detail null", 103, kit::nullValue(), QString(), QString()},
    };
    for (const Case &c : cases) {
        auto bar = kit::make<ZQMessageBarModel>();
        auto message = kit::make<ZQMessageModel>();
        const QString banner = bar->transforPushMessageInfoWithType(c.type, c.detail);
        const QString stored = message->messageDetailStringWithType(c.type, c.detail);
        // QString equality treats null and empty as equal, so nullness is compared on its own
        // first.
        EXPECT_EQ(banner.isNull(), c.banner.isNull()) << c.name;
        EXPECT_EQ(banner, c.banner) << c.name;
        EXPECT_EQ(stored.isNull(), c.stored.isNull()) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(bar->contentType(), 0) << c.name; // the text helpers do not change the model
    }
}

TEST(MessageModels, OrderSummaryByDisplayType)
{
    // Only attriValue is read from each row, so the second row counts even without attriKey,
    // giving "T  A  B".
    const QVariantList rows{QVariantMap{{"attriKey", "k"}, {"attriValue", "A"}}, QVariantMap{{"attriValue", "B"}}};
    struct Case {
        const char *name;
        QVariant info;
        QString summary;
    } cases[] = {
        {"1 decoration", decoration(), "装修  90㎡  10万  全包  3月  北京"},
        {"2 individual registration",
         QVariantMap{{"displayType", 2}, {"title", "T"}, {"registerType", "R"}, {"location", "L"}, {"business", "B"}},
         "T  R  L  B"},
        {"3 as number",
         QVariantMap{{"displayType", 3}, {"title", "T"}, {"registerType", "R"}, {"registerLocation", "RL"},
                     {"business", "B"}, {"proxyTally", "P"}, {"isProxyLocation", "I"}},
         "T  R  RL  B  P  I"},
        {"3 as text",
         QVariantMap{{"displayType", "3"}, {"title", "T"}, {"registerType", "R"}, {"registerLocation", "RL"},
                     {"business", "B"}, {"proxyTally", "P"}, {"isProxyLocation", "I"}},
         "T  R  RL  B  P  I"},
        {"4 franchise",
         QVariantMap{{"displayType", 4}, {"title", "T"}, {"consultCategory", "C"}, {"budget", 5}, {"investKeywords", "K"},
                     {"investIndusty", "I"}},
         "T  C  5  K  I"},
        {"5 babysitter",
         QVariantMap{{"displayType", 5}, {"title", "T"}, {"serviceType", "S"}, {"employTime", "E"}, {"age", 30},
                     {"experience", "X"}, {"startTime", "ST"}, {"location", "L"}},
         "T  S  E  30  X  ST  L"},
        {"6 cleaning",
         QVariantMap{{"displayType", 6}, {"title", "T"}, {"serviceType", "S"}, {"cleanSpace", "C"}, {"age", "A"},
                     {"needTools", "N"}, {"serveTime", "ST"}, {"location", "L"}},
         "T  S  C  A  N  ST  L"},
        {"7 rows", QVariantMap{{"displayType", 7}, {"title", "T"}, {"attriArray", rows}}, "T  A  B"},
        {"7 no rows", QVariantMap{{"displayType", 7}, {"title", "T"}, {"attriArray", QVariantList{}}}, "T"},
        {"missing values are blank", QVariantMap{{"displayType", 2}, {"title", "T"}, {"location", kit::nullValue()}},
         "T      "},
        {"unknown category", QVariantMap{{"displayType", 8}, {"title", "T"}}, QString()},
        {"not a dictionary", QVariantList{}, QString()},
    };
    // Worked case: displayType 2 joins title, registerType, location and business. With only title
    // set, the blanks give "T" plus three two-space separators, "T      ". An unknown displayType
    // 8 or a list instead of a map yields a null string.
    for (const Case &c : cases) {
        const QString got = ZQMessageModel::messageInfoToString(c.info);
        EXPECT_EQ(got.isNull(), c.summary.isNull()) << c.name;
        EXPECT_EQ(got, c.summary) << c.name;
    }
}
