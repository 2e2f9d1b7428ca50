/*
 * Tests the order-row models that the component registry builds from a name. Each model turns one
 * row map, given through setDic, into display texts whose labels and colons depend on the
 * category. The phone line is an attributed text. The detail line comes from refundText and
 * orderState. A model handed a second row must show only that row.
 */
#include "myorders/MyOrdersFixture.h"

#include "myorders/rows/ZQWaitBabySitterOrderModel.h"
#include "myorders/rows/ZQWaitCommonOrderModel.h"
#include "myorders/rows/ZQWaitIACOrderModel.h"
#include "myorders/rows/ZQWaitIndividualOrderModel.h"
#include "myorders/rows/ZQWaitJoinInvestOrderModel.h"
#include "myorders/rows/ZQWaitOrderModel.h"
#include "myorders/rows/ZQWaitWashCleanOrderModel.h"

#include "ui/table/ComponentRegistry.h"

#include "kit/core/Values.h"
#include "kit/ui/Style.h"

using namespace orderstest;

namespace {

// Creates the model registered under stem and downcasts it to Model. An unknown stem or a model of
// another type gives null, which is recorded as a failure naming the stem, and setDic is then
// skipped.
template <class Model>
std::shared_ptr<Model> modelOf(const char *stem, const QVariantMap &row)
{
    auto model = std::dynamic_pointer_cast<Model>(ComponentRegistry::shared().createModel(QString::fromLatin1(stem)));
    EXPECT_TRUE(model) << stem;
    if (model) model->setDic(row);
    return model;
}

// QVariantMap::insert(map) replaces values for keys already present, so more overrides the
// defaults. For example, {"orderState", 31} turns the default 1 into 31, and every other default
// stays.
QVariantMap base(const QVariantMap &more = {})
{
    QVariantMap row{{"orderId", "660001"},      {"time", "2026-03-01 09:30:00"}, {"title", "新房装修"},
                    {"customerName", "王先生"}, {"phone", "13800138000"},        {"orderState", 1},
                    {"refundText", "未退单"}};
    row.insert(more);
    return row;
}

class OrderModels : public MyOrdersTest {};

TEST_F(OrderModels, EachCategoryLabelsItsTextsWithItsOwnColons)
{
    // The decoration category mixes colons: a full-width one after 抢单时间 and ASCII ones after the
    // other labels.
    const auto decoration = modelOf<ZQWaitOrderModel>(
        "ZQWaitOrder", base({{"budget", "8-12万"}, {"location", "朝阳区"}, {"space", 120}, {"type", "半包"}}));
    EXPECT_EQ(decoration->orderId(), "660001");
    EXPECT_EQ(decoration->createTime(), "抢单时间：2026-03-01 09:30:00");
    EXPECT_EQ(decoration->customerName(), "客户姓名:王先生");
    EXPECT_EQ(decoration->title(), "新房装修");
    EXPECT_EQ((QStringList{decoration->budget(), decoration->location(), decoration->space(), decoration->type()}),
              (QStringList{"预算:8-12万", "区域:朝阳区", "面积:120", "方式:半包"}));
    EXPECT_EQ(decoration->phoneNumber().text(), "客户电话:13800138000");
    EXPECT_TRUE(decoration->detail().isNull());

    const auto individual = modelOf<ZQWaitIndividualOrderModel>(
        "ZQServiceIndividualOrder", base({{"business", ""}, {"location", "浦东"}, {"endTime", "2026-04-01"}}));
    EXPECT_EQ(individual->createTime(), "抢单时间:2026-03-01 09:30:00");
    // An empty business string is shown as 未填写, while a null business (next case) is shown as
    // 暂无数据.
    EXPECT_EQ((QStringList{individual->business(), individual->location(), individual->registerTime()}),
              (QStringList{"经营业务:未填写", "注册区域:浦东", "注册时间:2026-04-01"}));

    const auto company = modelOf<ZQWaitIACOrderModel>(
        "ZQFinishIACOrder",
        base({{"agencyLocation", "需要"}, {"agencyTime", "一年"}, {"business", QVariant::fromValue(nullptr)}}));
    EXPECT_EQ(company->createTime(), "抢单时间：2026-03-01 09:30:00");
    EXPECT_EQ(company->phoneNumber().text(), "客户电话：13800138000");
    // location is absent from this row, so its text carries "(null)" after the label.
    EXPECT_EQ(
        (QStringList{company->agentcyLocation(), company->agencyTime(), company->business(), company->location()}),
        (QStringList{"代理地址:需要", "代理记账:一年", "经营业务:暂无数据", "注册区域:(null)"}));

    const auto invest = modelOf<ZQWaitJoinInvestOrderModel>(
        "ZQWaitJoinInvestOrder", base({{"consultCategory", "餐饮加盟"}, {"budget", "20-50万"}}));
    // The join-invest texts carry no label, and a missing investKeywords comes out empty rather
    // than null.
    EXPECT_EQ((QStringList{invest->consultCategory(), invest->budget(), invest->investKeywords()}),
              (QStringList{"餐饮加盟", "20-50万", ""}));
    EXPECT_EQ(invest->phoneNumber().text(), "客户电话：13800138000");

    const auto sitter = modelOf<ZQWaitBabySitterOrderModel>(
        "ZQWaitBabySitterOrder",
        base({{"employTime", "长期"}, {"age", "不限"}, {"startTime", "2026-04-01"}, {"location", "西湖区"}}));
    EXPECT_EQ((QStringList{sitter->employTime(), sitter->age(), sitter->startTime(), sitter->location()}),
              (QStringList{"雇佣时间:长期", "年龄要求:不限", "开始时间:2026-04-01", "所在区域:西湖区"}));

    const auto cleaning = modelOf<ZQWaitWashCleanOrderModel>(
        "ZQWaitWashCleanOrder",
        base({{"cleanSpace", "90平米"}, {"needTools", "自带"}, {"serveTime", "周六"}, {"location", "武侯区"}}));
    EXPECT_EQ((QStringList{cleaning->cleanSpace(), cleaning->needTools(), cleaning->serveTime(), cleaning->location()}),
              (QStringList{"清洁面积:90平米", "洁具用品:自带", "服务时间:周六", "所在区域:武侯区"}));

    const QVariantList items{QVariantMap{{"attriKey", "服务类型"}, {"attriValue", "搬家"}}};
    const auto generic = modelOf<ZQWaitCommonOrderModel>("ZQWaitCommonOrder",
                                                         base({{"attriArray", items}, {"perLineNum", QVariantList{}}}));
    EXPECT_EQ(generic->attriArray(), items);
    EXPECT_TRUE(generic->attriPerLineArray().isEmpty());
}

// A model shows the row it was given last, whether its texts were read before or not: a reused
// model never keeps the texts of an earlier row.
TEST_F(OrderModels, ANewRowReplacesEveryTextReadOrNot)
{
    // read has its budget text built before the new row arrives; unread is never read first. Both
    // must then show only the second row.
    const auto read = modelOf<ZQWaitOrderModel>("ZQWaitOrder", base({{"budget", "8-12万"}}));
    EXPECT_EQ(read->budget(), "预算:8-12万");
    const auto unread = modelOf<ZQWaitOrderModel>("ZQWaitOrder", base({{"budget", "8-12万"}}));
    for (const auto &model : {read, unread}) {
        // An empty refundText with orderState 31 makes the detail the end state.
        model->setDic(base({{"orderId", "660002"}, {"budget", "20万"}, {"orderState", 31}, {"refundText", ""}}));
        EXPECT_EQ(model->orderId(), "660002");
        EXPECT_EQ(model->budget(), "预算:20万");
        EXPECT_EQ(model->detail(), "已结束：已服务");
    }
}

TEST_F(OrderModels, ThePhoneLabelIsBlackAndTheNumberRed)
{
    for (const char *stem : {"ZQWaitOrder", "ZQWaitIACOrder"}) {
        // Both stems are read through the shared ZQOrderModel base, so the phone styling is the
        // same code for both categories.
        const auto model = modelOf<ZQOrderModel>(stem, base());
        const kit::AttributedText &phone = model->phoneNumber();
        // The whole line red in 15 points, then its first five characters black.
        ASSERT_EQ(phone.runs().size(), 2) << stem;
        EXPECT_EQ(phone.runs()[0].start, 0);
        EXPECT_EQ(phone.runs()[0].length, phone.text().size());
        EXPECT_EQ(phone.runs()[0].attributes.color, kit::rgb(255, 47, 55));
        EXPECT_EQ(phone.runs()[0].attributes.fontSize, 15);
        EXPECT_EQ(phone.runs()[1].start, 0);
        EXPECT_EQ(phone.runs()[1].length, 5);
        EXPECT_EQ(phone.runs()[1].attributes.color, QColor(Qt::black));
        // The five characters are the label with its colon: ASCII for ZQWaitOrder, full-width for
        // the IAC model.
        EXPECT_EQ(phone.text().left(5), stem == QLatin1String("ZQWaitOrder") ? "客户电话:" : "客户电话：");
    }
}

// An invalid refundText means the row has no refundText key at all; orderState may be a number or
// a numeric string.
struct DetailCase {
    QVariant refundText;
    QVariant orderState;
    const char *detail; // null: no detail line
};

TEST_F(OrderModels, TheDetailLineIsTheReturnTextOrTheEndState)
{
    // A refundText other than 未退单, empty or "<null>" wins over the state. 未退单 or an empty or
    // missing text gives an end-state line only for 31 (已服务) or 32 (未服务), and no line for states
    // such as 1 or 3. Both "<null>" and a null value give 暂无数据.
    const DetailCase cases[] = {
        {"未退单", 1, nullptr},
        {"未退单", 31, "已结束：已服务"},
        {QVariant(), 32, "已结束：未服务"},
        {"", "31", "已结束：已服务"},
        {"", 3, nullptr},
        {"<null>", 2, "暂无数据"},
        {"退单审核中", 1, "退单审核中"},
        {"退单审核中", 32, "退单审核中"},
        {QVariant::fromValue(nullptr), 1, "暂无数据"}, // the server's null, replaced before the model reads it
    };
    for (const DetailCase &c : cases) {
        QVariantMap row = base({{"orderState", c.orderState}});
        // The default refundText is removed first, so an invalid case really leaves the key out.
        row.remove("refundText");
        if (c.refundText.isValid()) row.insert("refundText", c.refundText);
        const auto model = modelOf<ZQOrderModel>("ZQWaitOrder", row);
        // isNull is tested, not isEmpty, so a line that is present but empty still fails the
        // no-detail cases.
        if (c.detail)
            EXPECT_EQ(model->detail(), QString::fromUtf8(c.detail)) << kit::describe(c.refundText).toStdString();
        else
            EXPECT_TRUE(model->detail().isNull())
                << kit::describe(c.refundText).toStdString() << " " << model->detail().toStdString();
    }
}

} // namespace
