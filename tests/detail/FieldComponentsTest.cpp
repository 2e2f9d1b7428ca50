/*
 * Checks the fixed-field detail components through the shared Component fixture. members()
 * collects every spec in DetailComponentSpec::all() that declares fields, and keyOf() inverts a
 * spec's keyMap so a test can feed a value under the area key that fills a given property. The
 * first test runs each member through a full row, an empty row and a row of nulls on one reused
 * Component. The second pins key-to-label mappings and placeholders member by member, and the
 * third measures how long texts change row height and line counts.
 */
#include "detail/ComponentFixture.h"

#include "detail/components/fields/DetailComponentSpec.h"
#include "detail/components/fields/DetailFieldsCell.h"

// The components with fixed fields (common information, order details, time and fee, the
// franchise supplement): one mechanism, checked over every member, then the rules the Parts
// single out.
using namespace detailtest;

namespace {

// Only static helpers over the spec table, so the fixture adds no state beyond DetailTest.
class FieldComponents : public DetailTest {
protected:
    // Every field-showing member of the table.
    static QList<const DetailComponentSpec *> members()
    {
        QList<const DetailComponentSpec *> out;
        // Specs with no fields are skipped, so a member that shows only a heading is never counted
        // or checked here.
        for (const DetailComponentSpec &spec : DetailComponentSpec::all())
            if (!spec.fields.isEmpty()) out << &spec;
        return out;
    }
    // The area-field key that fills `property` in `spec`.
    static QString keyOf(const DetailComponentSpec &spec, const QString &property)
    {
        // Returns the first key whose target is `property`; when none maps, the empty QString
        // makes an expectation like "v:" + keyOf(...) compare against plain "v:".
        for (const auto &[key, target] : spec.keyMap)
            if (target == property) return key;
        return {};
    }
};

TEST_F(FieldComponents, EveryMemberShowsItsFieldsThenEmptiesThemForTheNextRow)
{
    const QList<const DetailComponentSpec *> all = members();
    // A member added to the table, or one that loses its fields, changes this count before any
    // per-member check runs.
    EXPECT_EQ(all.size(), 18); // 8 common information, 8 order details, time and fee, franchise supplement
    for (const DetailComponentSpec *spec : all) {
        SCOPED_TRACE(spec->stem.toStdString());
        QVariantMap full;
        // Each mapped key carries "v:" plus its own name, e.g. "name" gives "v:name", so a label
        // that shows the wrong key's value fails with a readable diff; "unmapped" must reach no
        // label.
        for (const auto &[key, property] : spec->keyMap) full.insert(key, "v:" + key);
        full.insert("unmapped", "never shown");
        Component c(spec->stem, full);

        // The heading is found by the property "title", so the expected text comes from whichever
        // area key the member maps to it.
        EXPECT_EQ(c.text("titleLabel"), "v:" + keyOf(*spec, "title"));
        for (const DetailField &f : spec->fields) {
            EXPECT_EQ(c.text(f.label), "v:" + keyOf(*spec, f.property)) << f.label.toStdString();
            EXPECT_EQ(c.text(f.captionLabel()), f.caption);
            // Every caption, on every member, is the same grey.
            EXPECT_EQ(c.part(f.captionLabel())->textColor(), QColor(128, 128, 128));
        }
        auto *card = c.part<kit::View>("containerView");
        // The card style is shared: white, a 0.5-point border in light grey, and a 0.5-point
        // separator.
        EXPECT_EQ(card->backgroundColor(), QColor(Qt::white));
        EXPECT_EQ(card->borderWidth(), 0.5);
        EXPECT_EQ(card->borderColor(), QColor(223, 223, 223));
        EXPECT_EQ(c.part<kit::View>("separateView")->frame().height(), 0.5);

        // The next row lacks every field: empty labels, "未填写" where the member says so. A
        // member whose reset keeps its texts still shows the new row's.
        c.show({});
        // The heading clears on the empty row even on members that would otherwise keep old texts.
        EXPECT_EQ(c.text("titleLabel"), "");
        for (const DetailField &f : spec->fields)
            EXPECT_EQ(c.text(f.label), f.unfilledWhenEmpty ? "未填写" : "") << f.label.toStdString();

        // Null, or a text that is a null marker, shows the placeholder, also where "未填写" would.
        QVariantMap nulls;
        // Every mapped key gets a null QVariant, so the expectation below holds on every field,
        // including those marked unfilledWhenEmpty.
        for (const auto &[key, property] : spec->keyMap) nulls.insert(key, QVariant::fromValue(nullptr));
        c.show(nulls);
        for (const DetailField &f : spec->fields) EXPECT_EQ(c.text(f.label), "暂无数据") << f.label.toStdString();
    }
}

TEST_F(FieldComponents, KeysMeanWhatEachMemberSays)
{
    // Only the labels listed in `shown` are checked; other labels of the member may show anything.
    struct Row {
        const char *stem;
        QVariantMap fields;
        QList<std::pair<const char *, const char *>> shown; // label, text
    };
    // Worked cases: an integer budget 5 shows "5"; "(null)" and "<null>" show "暂无数据" while
    // "含null字样", which only contains the word, shows as is; an empty or absent business or special
    // shows "未填写"; BabySitter ignores "title" and PCR ignores "name".
    const Row rows[] = {
        {"ZQBiddingCommonInfo", {{"name", "新房装修"}, {"decoraType", "三室两厅"}, {"type", "半包"}, {"budget", 5}},
         {{"titleLabel", "新房装修"}, {"houseTypeLabel", "三室两厅"}, {"decorateTypeLabel", "半包"}, {"budgetLabel", "5"}}},
        {"ZQBidDecoraProCommonInfo", {{"decoraType", "三室两厅"}, {"houseType", "公寓"}, {"type", "全包"}},
         {{"decoraTypeLabel", "三室两厅"}, {"houseTypeLabel", "公寓"}, {"decorateTypeLabel", "全包"}}},
        {"ZQBidDecoraPartCommonInfo", {{"reconsProject", "厨房"}, {"space", "90平米"}},
         {{"reconsProjectLabel", "厨房"}, {"houseSquareLabel", "90平米"}}},
        // The registration and franchise forms take their heading from "title" only, the others
        // from "name" only.
        {"ZQBiddingPCRCommonInfo", {{"name", "个体注册"}, {"registerLocation", "上海"}, {"business", ""}},
         {{"titleLabel", ""}, {"locationLabel", "上海"}, {"businessLabel", "未填写"}}},
        {"ZQBiddingICRCommonInfo", {{"title", "公司注册"}, {"isProxyLocation", "需要"}, {"business", "含null字样"}},
         {{"titleLabel", "公司注册"}, {"proxyAddressLabel", "需要"}, {"businessLabel", "含null字样"}}},
        {"ZQBiddingICRCommonInfo", {{"business", "(null)"}}, {{"businessLabel", "暂无数据"}}},
        {"ZQBidBabySitterCommonInfo", {{"title", "保姆"}}, {{"titleLabel", ""}}},
        {"ZQBidWashCleanOrderDetail", {{"special", ""}, {"detailAddress", "<null>"}},
         {{"specialRequestLabel", "未填写"}, {"detailAddressLabel", "暂无数据"}}},
        {"ZQBiddingICROrderDetail", {{"registerLocation", "深圳"}, {"special", "周末"}},
         {{"registerLocationLabel", "深圳"}, {"specialRequestLabel", "周末"}, {"businessLabel", "未填写"}}},
        {"ZQBiddingTimeAndFee", {{"publishTime", "2026-03-01 10:20"}, {"orderFee", 30}},
         {{"postTimeLabel", "2026-03-01 10:20"}, {"priceLabel", "30"}}},
        {"ZQBidJoinInvestSummplymentInfo", {{"special", ""}}, {{"specialRequestLabel", "未填写"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stem);
        Component c(QString::fromLatin1(row.stem), row.fields);
        // Labels are ASCII names and are read as Latin-1; the expected texts are UTF-8 literals.
        for (const auto &[label, text] : row.shown) EXPECT_EQ(c.text(QString::fromLatin1(label)), QString::fromUtf8(text)) << label;
    }
}

TEST_F(FieldComponents, LongTextsGrowTheRowExceptWhereOneLineIsSet)
{
    // 60 copies of one wide character plus a sentence, well past one line at any row width.
    const QString longText = QString(60, QChar(0x5BB6)) + QStringLiteral(" 包括客厅、卧室、厨房和两个卫生间的整体改造");
    Component business(QStringLiteral("ZQBiddingICRCommonInfo"), {{"business", "软件"}});
    // The height with a short business scope is the baseline the long one must exceed.
    const double short_ = business.height();
    business.show({{"business", longText}});
    // More than 30 points taller: the label wraps over several lines, not just one extra.
    EXPECT_GT(business.height(), short_ + 30) << "a long business scope wraps";
    EXPECT_GT(business.part("businessLabel")->displayedLineCount(), 2);

    Component location(QStringLiteral("ZQBiddingCommonInfo"), {{"location", "北京"}});
    const double oneLine = location.height();
    location.show({{"location", longText}});
    // The location label is limited to one line, so the same long text leaves the height
    // unchanged.
    EXPECT_EQ(location.height(), oneLine) << "a location stays on one line";
    EXPECT_EQ(location.part("locationLabel")->displayedLineCount(), 1);

    // Both the address and the last label, the special request, wrap on the order-detail member.
    Component address(QStringLiteral("ZQBiddingOrderDetail"), {{"detailAddress", longText}, {"special", longText}});
    EXPECT_GT(address.part("detailAddressLabel")->displayedLineCount(), 2);
    EXPECT_GT(address.part("specialRequestLabel")->displayedLineCount(), 2);
    const auto *last = address.part("specialRequestLabel");
    // At least 14 points below the last label lie within the card; the 0.5 allows for the border
    // width.
    EXPECT_LE(last->frame().bottom() + 14, address.part<kit::View>("containerView")->frame().bottom() + 0.5)
        << "the card holds the last value";
}

} // namespace
