/*
 * Tests how the base model handles its dictionary. setDic turns top-level null markers into a
 * placeholder text, copies a row only when something in it must be replaced, and then runs
 * update(). Decoding skips the construction hook. A counting subclass records how often each hook
 * ran and what update() saw.
 */
#include "../QtPrinters.h"
#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <gtest/gtest.h>

namespace {

// Counts calls to the construction hook and to update(), and keeps the title update() read, so a
// test can tell when each hook ran and on which dictionary.
class CountingModel : public ZQBaseModel {
public:
    void initSubObjects() override { ++initCount; }
    void update() override
    {
        ZQBaseModel::update();
        ++updateCount;
        seenTitle = dic().value("title").toString();
    }
    int initCount = 0;
    int updateCount = 0;
    QString seenTitle;
};

// The text setDic puts in place of each top-level null marker.
const QString kPlaceholder = QStringLiteral("暂无数据");

} // namespace

TEST(BaseModel, SetDicReplacesOnlyTopLevelNullMarkers)
{
    const QVariantMap nested{{"inner", kit::nullValue()}, {"text", "null"}};
    struct Case {
        const char *name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"json null", kit::nullValue(), kPlaceholder},
        {"text null", "null", kPlaceholder},
        {"text <null>", "<null>", kPlaceholder},
        {"text (null)", "(null)", kPlaceholder},
        {"upper case kept", "NULL", "NULL"},
        {"capitalised kept", "Null", "Null"},
        {"url containing null kept", "https://img.example/null_001.png", "https://img.example/null_001.png"},
        {"name containing null kept", "nullable", "nullable"},
        {"empty text kept", "", ""},
        {"number kept", 0, 0},
        {"boolean kept", false, false},
        {"nested dictionary untouched", nested, nested},
        {"nested list untouched", QVariantList{kit::nullValue(), "null"}, QVariantList{kit::nullValue(), "null"}},
    };
    // Each case gets a fresh model, so no value is left over from the case before it.
    for (const Case &c : cases) {
        auto model = kit::make<CountingModel>();
        model->setDic(QVariantMap{{"key", c.value}});
        const QVariant got = model->dic().value("key");
        // Lists and maps are checked entry by entry: their inner null markers must still be null
        // markers, which shows that setDic did not reach below the top level.
        if (c.expected.typeId() == QMetaType::QVariantList) {
            const QVariantList list = got.toList();
            ASSERT_EQ(list.size(), 2) << c.name;
            EXPECT_TRUE(kit::isNull(list[0])) << c.name;
            EXPECT_EQ(list[1], "null") << c.name;
        } else if (c.expected.typeId() == QMetaType::QVariantMap) {
            EXPECT_TRUE(kit::isNull(got.toMap().value("inner"))) << c.name;
            EXPECT_EQ(got.toMap().value("text"), "null") << c.name;
        } else {
            EXPECT_EQ(got, c.expected) << c.name;
            // The type is compared as well, so 0 and false must come back as a number and a
            // boolean, not just as equal values.
            EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.name;
        }
    }
}

TEST(BaseModel, SetDicCopiesRunsUpdateAndTreatsNullAsEmpty)
{
    auto model = kit::make<CountingModel>();
    EXPECT_EQ(model->initCount, 1);
    EXPECT_FALSE(model->hasDic());

    QVariantMap row{{"title", kit::nullValue()}, {"id", "7"}};
    model->setDic(row);
    EXPECT_EQ(model->updateCount, 1);
    EXPECT_EQ(model->seenTitle, kPlaceholder); // update() sees the cleaned dictionary
    EXPECT_TRUE(kit::isNull(row.value("title"))); // the caller's dictionary is unchanged
    row.insert("id", "8");
    EXPECT_EQ(model->dic().value("id"), "7"); // later changes do not reach the model

    // A null QVariant in place of a map counts as an empty dictionary: update() runs again and
    // hasDic() turns true, while the construction hook keeps its single run.
    model->setDic(QVariant()); // null
    EXPECT_EQ(model->updateCount, 2);
    EXPECT_TRUE(model->hasDic());
    EXPECT_TRUE(model->dic().isEmpty());
    EXPECT_EQ(model->initCount, 1);
}

TEST(BaseModel, SetDicCopiesOnlyARowThatHasSomethingToReplace)
{
    auto model = kit::make<CountingModel>();
    const QVariantMap clean{{"title", "订单"}, {"fee", 5}, {"nested", QVariantMap{{"inner", kit::nullValue()}}}};
    model->setDic(clean);
    // The nested null marker does not count, because only top-level values are ever replaced.
    EXPECT_TRUE(model->dic().isSharedWith(clean)) << "a row without null markers is kept, not copied";

    const QVariantMap marked{{"title", "订单"}, {"note", "<null>"}};
    model->setDic(marked);
    EXPECT_FALSE(model->dic().isSharedWith(marked));
    EXPECT_EQ(model->dic().value("note"), kPlaceholder);
    EXPECT_EQ(marked.value("note"), "<null>");
}

TEST(BaseModel, DecodingSkipsTheConstructionHookAndTheBaseEncodesNothing)
{
    // decode builds the model from stored data without calling initSubObjects, unlike kit::make,
    // which runs it once.
    auto decoded = ZQBaseModel::decode<CountingModel>({{"any", 1}});
    EXPECT_EQ(decoded->initCount, 0);
    EXPECT_TRUE(kit::make<CountingModel>()->archived().isEmpty());
}
