/*
 * Tests for the bid models that take in push maps. Each model copies keys into fields through its
 * key map. It keeps values whose mapped name has no field in undefinedKVs and drops keys the map
 * does not name. The tests check the base model, each category's registered model and the generic
 * model, which fills itself without the map. The last test pins the fixed table from display type
 * to card and model class names.
 */
#include "grab/cards/CategoryRobOrderModel.h"
#include "grab/cards/RobOrderCards.h"
#include "grab/cards/RobOrderCategory.h"
#include "grab/cards/ZQBidCommonRobOrderModel.h"
#include "grab/cards/ZQBiddingDecorateRobOrderModel.h"
#include "grab/cards/ZQBiddingICRRobOrderModel.h"
#include "grab/GrabRegistration.h"

#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <gtest/gtest.h>

namespace {

// A category whose map names a field the model does not have.
class MisnamedModel : public ZQBiddingRoborderModel {
public:
    // Adds a mapping to a field name the model lacks, so the value should land in undefinedKVs
    // instead of a field.
    QMap<QString, QString> transferDic() const override
    {
        auto map = ZQBiddingRoborderModel::transferDic();
        map.insert("space", "houseArea");
        return map;
    }
};

// Registers the grab classes before creating the model the table names for the given display type.
std::shared_ptr<ZQBiddingRoborderModel> modelFor(qint64 displayType)
{
    registerGrab();
    return kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(displayType));
}

TEST(RobOrderModel, TheKeyMapFillsFieldsAsTheyArriveAndDropsTheRest)
{
    auto base = kit::make<ZQBiddingRoborderModel>();
    base->fillModelWithDic(QVariantMap{{"title", "新房装修"}, {"fee", 30}, {"space", "120平米"}, {"bidId", QVariant()}});
    EXPECT_EQ(base->title(), "新房装修");
    // The raw value stays the number 30, while price() returns it as the text "30".
    EXPECT_EQ(base->valueForKey("price"), QVariant(30)) << "a number stays a number";
    EXPECT_EQ(base->price(), "30");
    EXPECT_EQ(base->bidID(), QString()) << "an absent value reads as no text";
    ASSERT_TRUE(base->undefinedKVs().has_value());
    // undefinedKVs exists after a map fill, but it stays empty because "space" is not in the base
    // map.
    EXPECT_TRUE(base->undefinedKVs()->isEmpty()) << "a key the map does not name is dropped";

    auto misnamed = kit::make<MisnamedModel>();
    misnamed->fillModelWithDic(QVariantMap{{"space", "120平米"}});
    EXPECT_EQ(misnamed->undefinedKVs()->value("houseArea"), "120平米");
    // Setting an absent value for a kept key removes the entry instead of storing a null.
    misnamed->setValueForUndefinedKey(QVariant(), "houseArea");
    EXPECT_FALSE(misnamed->undefinedKVs()->contains("houseArea")) << "an absent value removes the entry";

    auto untouched = kit::make<ZQBiddingRoborderModel>();
    // A value that is not a map leaves undefinedKVs unset instead of creating an empty set.
    untouched->fillModelWithDic(QVariant("not a dictionary"));
    EXPECT_FALSE(untouched->undefinedKVs().has_value());
}

TEST(RobOrderModel, EachCategoryTakesItsOwnKeysOnly)
{
    // "space" is a decoration key; every other category drops it.
    for (qint64 type = 1; type <= 6; ++type) {
        auto model = modelFor(type);
        ASSERT_TRUE(model) << type;
        model->fillModelWithDic(QVariantMap{{"space", "120平米"}, {"fee", "30"}});
        EXPECT_EQ(model->price(), "30") << type;
        // Only type 1, decoration, maps "space" to houseArea. The other types neither store it nor
        // keep it as undefined.
        EXPECT_EQ(model->textForKey("houseArea"), type == 1 ? "120平米" : QString()) << type;
        EXPECT_TRUE(!model->undefinedKVs() || model->undefinedKVs()->isEmpty()) << type;
    }
    // Every key of every table lands in its field, by the category's own names.
    for (const RobOrderCategory *category : RobOrderCategory::all()) {
        auto model = modelFor(category->displayType);
        QVariantMap info;
        // Each value names its own push key, so a field holding the wrong key's value shows which
        // mapping is off.
        for (const RobOrderCategoryField &f : category->fields) info.insert(f.pushKey, "v-" + f.pushKey);
        model->fillModelWithDic(info);
        for (const RobOrderCategoryField &f : category->fields)
            EXPECT_EQ(model->textForKey(f.field), "v-" + f.pushKey) << qPrintable(category->modelClass) << qPrintable(f.field);
    }
    auto company = std::dynamic_pointer_cast<ZQBiddingICRRobOrderModel>(modelFor(3));
    company->fillModelWithDic(QVariantMap{{"isProxyLocation", "1"}});
    EXPECT_EQ(company->proxyAddress(), "1") << "kept as the text that arrived";
}

TEST(RobOrderModel, TheGenericCategoryFillsItselfWithoutTheMap)
{
    // Type 7 fills directly: a numeric bidId becomes the text "880001", "space" is dropped, and
    // undefinedKVs is never created.
    auto model = std::dynamic_pointer_cast<ZQBidCommonRobOrderModel>(modelFor(7));
    ASSERT_TRUE(model);
    const QVariantList rows{QVariantMap{{"attriKey", "服务类型"}, {"attriValue", "搬家"}}};
    model->fillModelWithDic(QVariantMap{{"title", "搬家服务"}, {"fee", "12"}, {"bidId", 880001}, {"attriArray", rows},
                                        {"perLineNum", QVariantList{1}}, {"space", "120平米"}});
    EXPECT_EQ(model->title(), "搬家服务");
    EXPECT_EQ(model->bidID(), "880001");
    EXPECT_EQ(model->originalPrice(), QString());
    EXPECT_EQ(model->attriArray(), rows);
    EXPECT_EQ(model->attriPerLineArray(), QVariantList{1});
    EXPECT_FALSE(model->undefinedKVs().has_value());
}

TEST(RobOrderModel, CardsAndModelsComeFromOneFixedTable)
{
    EXPECT_EQ(RobOrderCards::cardClassName(1), "ZQBiddingDecorateRobOrderView");
    EXPECT_EQ(RobOrderCards::modelClassName(3), "ZQBiddingICRRobOrderModel");
    EXPECT_EQ(RobOrderCards::cardClassName(7), "ZQBidCommonRobOrderView");
    // Display types outside 1 to 7 give null class names, not empty ones.
    for (qint64 outside : {0, 8, -1}) {
        EXPECT_TRUE(RobOrderCards::cardClassName(outside).isNull());
        EXPECT_TRUE(RobOrderCards::modelClassName(outside).isNull());
    }
}

} // namespace
