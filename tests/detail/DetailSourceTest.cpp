/*
 * Feeds hand-built answers straight into detail view sources and models, without a server, and
 * checks how each answer becomes models and page extras. `answer` sets the request's tag and data
 * and then calls dataSourceDidFinish directly. ExtrasListener counts how often the source reports
 * the answer's "other" part. The last test instead opens a real page against the fixture's canned
 * answers and checks the request it sends and the order id its rows receive.
 */
#include "detail/DetailFixture.h"

#include "detail/components/service/ZQBiddingBidPriceModel.h"
#include "detail/components/service/ZQBiddingServiceTypeModel.h"
#include "detail/pages/ZQBidDetailViewSource.h"
#include "detail/pages/ZQOrderDetailViewSource.h"

// The detail framework's answer handling: rows by area key, models filled from their fields,
// the page extras, refresh and load more.
using namespace detailtest;

namespace {

// Counts the source's reports of an answer's "other" part; the tests compare the count after each
// answer.
class ExtrasListener : public ZQDetailViewSourceDelegate {
public:
    void otherDataDidResoulved() override { ++calls; }
    int calls = 0;
};

class DetailSource : public DetailTest {
protected:
    // Hands `result` to the source as its request's answer under `tag`.
    static void answer(ZQDetailViewSource &source, const QVariantMap &result, qint64 tag = EZQNetworkRefreshTag)
    {
        const auto request = source.myDataSource();
        request->setNetworkTag(tag);
        request->setData(result);
        source.dataSourceDidFinish(request.get());
    }
    static QStringList stems(const ZQDetailViewSource &source)
    {
        QStringList out;
        for (const auto &model : source.modelArray()) out << model->identifier();
        return out;
    }
};

TEST_F(DetailSource, RowsFollowTheAreaKeysThePageKnowsAndLoadMoreAppends)
{
    auto source = kit::make<ZQOrderDetailViewSource>();
    ExtrasListener listener;
    source->setOtherDataDelegate(&listener);
    const QVariantMap log{{"bidID", "8801"}};
    // Four list entries: a known area, an unknown area, an entry without a key and a second known
    // area. Only the two known areas become models.
    answer(*source, {{"data", QVariantList{area("serviceType_area", {{"name", 1}, {"clientPhone", "13800000000"}}),
                                           area("unknown_area", {{"name", "x"}}),
                                           QVariantMap(), // no key at all
                                           area("price_area", {{"orderFee", 30}, {"originalFee", QVariant::fromValue(nullptr)},
                                                               {"refundState", -1}, {"extra", "ignored"}})}},
                     {"other", QVariantMap{{"log", log}}}});

    EXPECT_EQ(stems(*source), (QStringList{"ZQBiddingServiceType", "ZQBiddingBidPrice"}));
    EXPECT_EQ(source->numberOfRows(nullptr, 0), 2) << "one row per model kept";
    EXPECT_EQ(source->rows().size(), 4) << "the answer's list stays as it came";
    auto price = std::dynamic_pointer_cast<ZQBiddingBidPriceModel>(source->modelArray().at(1));
    ASSERT_TRUE(price);
    // A field is copied into the model only through its key map. A number becomes its text, a null
    // value becomes the placeholder text, and the refund state -1 maps to ZQCancelOrderStateNone.
    EXPECT_EQ(price->price(), "30") << "a number reaches its text property as its text";
    EXPECT_EQ(price->originalPrice(), "暂无数据");
    EXPECT_EQ(price->cancelOrderState(), "-1");
    EXPECT_EQ(price->cancelOrderStateValue(), ZQCancelOrderStateNone);
    EXPECT_FALSE(price->hasText("extra"));
    EXPECT_TRUE(price->undefinedKVs().isEmpty()) << "a key outside the map is left out";
    EXPECT_TRUE(price->orderNum().isNull()) << "a missing field stays empty";
    EXPECT_EQ(price->logDic(), log);
    EXPECT_EQ(listener.calls, 1);

    // A load more appends; a refresh replaces; an answer without "data" keeps the rows.
    answer(*source, {{"data", QVariantList{area("orderdetail_order_area", {{"name", "搬家"}})}}}, EZQNetworkLoadMoreTag);
    EXPECT_EQ(stems(*source), (QStringList{"ZQBiddingServiceType", "ZQBiddingBidPrice", "ZQBidCommonOrderDetail"}));
    answer(*source, {{"data", QVariantList{area("price_area", {{"orderFee", "12"}})}}});
    EXPECT_EQ(stems(*source), QStringList{"ZQBiddingBidPrice"});
    answer(*source, {{"other", QVariantMap()}});
    EXPECT_EQ(stems(*source), QStringList{"ZQBiddingBidPrice"});
    EXPECT_EQ(listener.calls, 2) << "an empty \"other\" is still told";
    answer(*source, {{"data", QVariantList()}});
    EXPECT_EQ(source->numberOfRows(nullptr, 0), 0) << "an empty list empties the page";
    EXPECT_EQ(listener.calls, 2) << "no \"other\", no call";
}

TEST_F(DetailSource, TheExtrasOnlyGrowAndTheNewestLogIsKept)
{
    auto source = kit::make<ZQBidDetailViewSource>();
    const QVariantMap bar{{"previlage", "15"}, {"originFee", "30"}, {"bidState", "0"}};
    // The first answer adds a log and a bottom bar, the second a bar and the third a log, so four
    // extras are kept. The newest log is the third answer's.
    answer(*source, {{"other", QVariantMap{{"log", QVariantMap{{"bidID", "1"}}}, {"bottom_view_area", bar}}}});
    answer(*source, {{"other", QVariantMap{{"bottom_view_area", bar}}}});
    answer(*source, {{"other", QVariantMap{{"log", QVariantMap{{"bidID", "2"}}}}}});
    const QVariantList extras = source->otherDataArray();
    ASSERT_EQ(extras.size(), 4);
    EXPECT_EQ(extras.at(0).toMap().value("bidID"), "1");
    EXPECT_EQ(extras.at(1).toMap(), bar);
    EXPECT_EQ(extras.at(3).toMap().value("bidID"), "2");
    EXPECT_EQ(source->newestLog().value("bidID"), "2");
}

TEST_F(DetailSource, EveryAreaKeyOfBothPagesHasAComponent)
{
    // Each page's table names only registered stems, and a stem's model and cell carry its name.
    for (const auto &source : {std::static_pointer_cast<ZQDetailViewSource>(kit::make<ZQBidDetailViewSource>()),
                               std::static_pointer_cast<ZQDetailViewSource>(kit::make<ZQOrderDetailViewSource>())}) {
        // Each area key of the page's table must build a model whose identifier is the stem, and a
        // cell whose class is the stem plus "Cell".
        for (auto it = source->componentsDic().cbegin(); it != source->componentsDic().cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const auto model = source->detailModelWithName(it.key());
            ASSERT_TRUE(std::dynamic_pointer_cast<ZQDetailModel>(model));
            EXPECT_EQ(model->identifier(), it.value());
            std::unique_ptr<ZQBaseCell> cell(ComponentRegistry::shared().cellFactory(it.value())());
            EXPECT_EQ(QString::fromLatin1(cell->metaObject()->className()), it.value() + "Cell");
            EXPECT_TRUE(cell->inherits("ZQDetailBaseComponent"));
        }
    }
    // The bid page knows 12 area keys and the order page 11.
    EXPECT_EQ(kit::make<ZQBidDetailViewSource>()->componentsDic().size(), 12);
    EXPECT_EQ(kit::make<ZQOrderDetailViewSource>()->componentsDic().size(), 11);
    EXPECT_FALSE(kit::make<ZQDetailViewSource>()->detailModelWithName("default")) << "the base's table names no component";
}

TEST_F(DetailSource, AValueWithoutAPropertyOfItsOwnIsKeptAside)
{
    class OddModel : public ZQDetailModel {
    public:
        // Key a maps to alpha, which is a property; key b maps to beta, which is not; key c has no
        // mapping at all.
        KeyMap transferDic() const override { return {{"a", "alpha"}, {"b", "beta"}}; }
        QStringList propertyNames() const override { return {"alpha"}; }
    };
    auto model = kit::make<OddModel>();
    model->setDic(QVariantMap{{"a", 1}, {"b", 2.5}, {"c", 3}});
    model->fillModelWithDic(model->dic());
    EXPECT_EQ(model->text("alpha"), "1");
    // The mapped value without a property is kept aside as text, while the unmapped key c is
    // dropped.
    EXPECT_EQ(model->undefinedKVs(), (QVariantMap{{"beta", "2.5"}}));
    model->setValueForUndefinedKey(4, QString());
    EXPECT_EQ(model->undefinedKVs().size(), 1) << "an empty key is ignored";
}

TEST_F(DetailSource, RowsCarryThePageOrderIdOnceTheirCellsArePrepared)
{
    // The fixture serves this canned answer for the path, so the page loads one service-type area.
    answers["/app/order/orderdetail"] = {{"data", QVariantList{area("serviceType_area", {{"name", 2}})}}};
    auto page = open(kit::make<ZQBiddingOrderDetailViewController>(QStringLiteral("660001")));
    EXPECT_EQ(requests.last(), "/app/order/orderdetail?orderId=660001");
    auto model = std::dynamic_pointer_cast<ZQBiddingServiceTypeModel>(page->detailSource()->modelArray().value(0));
    ASSERT_TRUE(model);
    // The model has no orderID field of its own in the answer; it receives the page's order id
    // once its cell is prepared.
    EXPECT_EQ(model->orderID(), "660001");
    EXPECT_EQ(cells(page.get()).value(0)->selectionStyle(), kit::CellSelectionStyle::None);
}

} // namespace
