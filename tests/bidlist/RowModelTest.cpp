/*
 * Checks that bid models built from one row map each key to its own member. Decoration texts keep
 * their caption even when a value is a cleaned null. Identity and state accept strings, numbers,
 * missing and null values, and the registration and common-order models read their own keys. Each
 * test takes a row from fullRow, may change it, and hands it to a model through modelOf.
 */
#include "BidRows.h"

#include "bidlist/models/ZQBidServiceCommonOrderModel.h"
#include "bidlist/models/ZQBidServiceDecorationModel.h"
#include "bidlist/models/ZQBidServiceIndividualIACModel.h"

#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <gtest/gtest.h>

using namespace bidlisttest;

namespace {

template <class Model>
std::shared_ptr<Model> modelOf(const QVariantMap &row)
{
    // The row reaches the model only through this one setDic call, so each assertion checks what
    // setDic alone set.
    auto model = kit::make<Model>();
    model->setDic(row);
    return model;
}

TEST(BidRowModel, DecorationTextsCarryTheirCaptionsAlsoForACleanedNull)
{
    QVariantMap row = fullRow(1, "880001");
    // A null budget still gives its caption followed by a placeholder text, while the removed type
    // key is left unset.
    row.insert("budget", kit::nullValue());
    row.remove("type");
    const auto m = modelOf<ZQBidServiceDecorationModel>(row);
    EXPECT_EQ(m->budget(), "预算:暂无数据");
    EXPECT_EQ(m->location(), "区域:北京市朝阳区望京");
    EXPECT_EQ(m->space(), "面积:120平米");
    EXPECT_TRUE(m->type().isNull()) << "a key the row lacks leaves its text unset";
    EXPECT_EQ(m->createTime(), "03-01 10:21") << "the row's time is the decoration model's createTime";
    EXPECT_EQ(m->activeFee(), "29.0");
    EXPECT_EQ(m->originFee(), "299.0");
}

TEST(BidRowModel, IdentityAndStateFromAnyForm)
{
    // An invalid bidState means the key is left out of the row altogether, unlike the null case,
    // which inserts a null value.
    struct Case {
        QVariant bidId;
        QVariant bidState;
        QString id;
        qint64 state;
    } cases[] = {
        {"880001", "0", "880001", 0},
        {880002, 1, "880002", 1},
        {"880003", QVariant(), "880003", 0}, // no state: open
        {"880004", "abc", "880004", 0},
        {"880005", "7", "880005", 7}, // any other value is kept (and shown as taken)
        {"880006", kit::nullValue(), "880006", 0},
    };
    for (const Case &c : cases) {
        QVariantMap row{{"bidId", c.bidId}, {"pushId", 55}};
        if (c.bidState.isValid()) row.insert("bidState", c.bidState);
        const auto m = modelOf<ZQBidServiceDecorationModel>(row);
        EXPECT_EQ(m->bidId(), c.id);
        EXPECT_EQ(m->pushId(), "55");
        // Streaming the id names the failing case in the test output.
        EXPECT_EQ(m->bidStatus(), c.state) << c.id.toStdString();
    }
}

TEST(BidRowModel, MembersReadTheirOwnKeys)
{
    const auto individual = modelOf<ZQBidServiceIndividualIACModel>(fullRow(2, "880001"));
    EXPECT_EQ(individual->content(), "个体注册") << "the row's title is the registration models' content";
    EXPECT_EQ(individual->business(), "餐饮服务");

    QVariantMap generic = fullRow(7, "880002");
    // Without perLineNum the per-line array stays empty, even though attriArray still has three
    // items.
    generic.remove("perLineNum");
    const auto common = modelOf<ZQBidServiceCommonOrderModel>(generic);
    EXPECT_EQ(common->title(), "搬家服务");
    EXPECT_EQ(common->attriArray().size(), 3);
    EXPECT_TRUE(common->attriPerLineArray().isEmpty()) << "no counts: a line per item";
}

} // namespace
