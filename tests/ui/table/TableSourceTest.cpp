/*
 * Tests list sources over a fake data source, reached through fake(). It covers which names give
 * models, and how an answer, failure or cancel changes rows, models, paging, canLoadMore, page
 * reports, dialogs and re-logins. It also covers row positions, cell filling and height caching, a
 * static source built in sections, and a synced source that skips non-object rows. The fixture
 * registers the test components, signs in "u1" and makes a ListSource that reports to a recording
 * page. The outcome table starts each case from a number of loaded pages, then makes one call and
 * gives one answer.
 */
#include "ui/UiFixture.h"
#include "ui/RecordingListPage.h"
#include "ui/TestComponents.h"

#include "ui/table/SyncedListSource.h"
#include "ui/table/ZQBaseStaticTableViewSource.h"

#include "foundation/network/ErrorDomain.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/net/NetError.h"
#include "kit/ui/table/TableView.h"

using namespace uitest;

namespace {

class TableSourceTest : public UiTest {
protected:
    TableSourceTest()
    {
        registerTestComponents();
        signIn("u1");
        source = kit::make<ListSource>(&page);
    }
    // Takes in `pages` full pages: a refresh, then load-mores.
    void loadPages(int pages)
    {
        // Page 0 is loaded by refresh and the rest by load-more. Each is answered with kPageSize
        // rows numbered on from the last. As the tests below show, three pages give nine rows and
        // page number 4.
        for (int p = 0; p < pages; ++p) {
            if (p == 0) source->refreshDataSource();
            else source->loadMoreDataSource();
            source->fake()->answer(rowsFrom(p * ListSource::kPageSize, ListSource::kPageSize));
        }
        // Clears what the page heard and what was requested, so a test sees only its own calls.
        page.heard.clear();
        source->fake()->requested.clear();
    }
    // The messages of every dialog shown so far, in order.
    QStringList dialogTexts() const
    {
        QStringList texts;
        for (const auto &d : dialogs->shown) texts << d.message;
        return texts;
    }

    RecordingListPage page;
    std::shared_ptr<ListSource> source;
};

TEST_F(TableSourceTest, ModelsComeOnlyFromRegisteredComponents)
{
    // "2" is a kind in the source's table whose component is registered, so it yields a RowModel
    // with the row stem as identifier.
    auto model = source->detailModelWithName("2");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->identifier(), kRowStem);
    EXPECT_NE(dynamic_cast<RowModel *>(model.get()), nullptr);
    EXPECT_EQ(source->detailModelWithName("7"), nullptr) << "a kind outside the source's table";
    EXPECT_EQ(source->detailModelWithName(""), nullptr);
    EXPECT_EQ(source->detailModelWithName("9"), nullptr) << "a stem no library registered";
    EXPECT_EQ(source->detailModelWithName(kRowStem), nullptr) << "server text never names a stem directly";

    // Rows of such kinds are dropped from both lists; the rest keep their order.
    source->refreshDataSource();
    // row(id, kind) sets each row's kind. Rows b (kind 7) and c (kind 9) give no model, so only a
    // and d remain, in order. The title is built from the row's id.
    source->fake()->answer({row("a"), row("b", "7"), row("c", "9"), row("d", "2")});
    EXPECT_EQ(source->ids(), (QStringList{"a", "d"}));
    ASSERT_EQ(source->modelArray().size(), 2);
    EXPECT_EQ(std::static_pointer_cast<RowModel>(source->modelArray().at(1))->title(), "订单 d");
}

// OtherTag makes no request through the source. It sets the fake's tag to the phone tag, so the
// answer arrives under a tag that is neither refresh nor load-more.
enum class Call { Refresh, LoadMore, OtherTag };
// rows is used only for Rows, and error only for Failure.
struct Answer {
    enum Kind { Rows, Failure, Cancel } kind;
    int rows = 0;
    kit::Error error = {};
};

kit::Error businessError() { return appError(1234, "服务器忙"); }
kit::Error appCode(qint64 code) { return appError(code, "x"); }
kit::Error networkCode(qint64 code) { return kit::networkError(code); }

// pagesBefore are loaded first, then call is made and answer given. The remaining fields are the
// expected rows, page number, canLoadMore, page reports, dialog texts and re-login count.
struct Outcome {
    const char *name;
    int pagesBefore;
    Call call;
    Answer answer;
    int rowsAfter;
    qint64 pageNumberAfter;
    bool loadMoreAfter;
    QStringList pageHears;
    QStringList dialogs;
    int reLogins = 0;
};

// Lets gtest print a case by its name.
void PrintTo(const Outcome &o, std::ostream *os) { *os << o.name; }

class TableSourceOutcomeTest : public TableSourceTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(TableSourceOutcomeTest, AnswerGivesRowsPagingAndWhatThePageHears)
{
    const Outcome &o = GetParam();
    loadPages(o.pagesBefore);
    FakeListDataSource *ds = source->fake();
    switch (o.call) {
    case Call::Refresh: source->refreshDataSource(); break;
    case Call::LoadMore: source->loadMoreDataSource(); break;
    case Call::OtherTag: ds->setNetworkTag(EZQNetworkCallPhoneTag); break;
    }
    switch (o.answer.kind) {
    // Answered rows start at id 100, so they never clash with the ids already loaded.
    case Answer::Rows: ds->answer(rowsFrom(100, o.answer.rows)); break;
    case Answer::Failure: ds->fail(o.answer.error); break;
    case Answer::Cancel: ds->cancelled(); break;
    }
    // rows() and modelArray() must agree in length.
    EXPECT_EQ(source->rows().size(), o.rowsAfter);
    EXPECT_EQ(source->modelArray().size(), o.rowsAfter);
    EXPECT_EQ(source->pageNumber(), o.pageNumberAfter);
    EXPECT_EQ(source->canLoadMore(), o.loadMoreAfter);
    EXPECT_EQ(page.heard, o.pageHears);
    EXPECT_EQ(dialogTexts(), o.dialogs);
    EXPECT_EQ(hooks->reLogins, o.reLogins);
}

// The dialog text for connection failures; a time-out shows the same text with "!" added.
const QString kNoNetworkText = "网络连接异常，请检查网络设置";

// For example, LoadMoreLastPage starts with three rows and page 2. A one-row answer gives four
// rows and page 3, and canLoadMore turns false because the page was short. RefreshBusinessError
// starts with nine rows and page 4; the failure leaves both as they were.
// OtherTagRaisesThePageOnly raises the page to 3 but keeps three rows, and the page hears nothing.
// RefreshExpiredSignsOutSilently shows no dialog and makes one re-login. The app-domain no-network
// code reports the same code as the network one.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TableSourceOutcomeTest,
    ::testing::Values(
        Outcome{"RefreshFullPage", 0, Call::Refresh, {Answer::Rows, 3}, 3, 2, true, {"startRefresh", "finishRefresh"}, {}},
        Outcome{"RefreshLastPage", 0, Call::Refresh, {Answer::Rows, 2}, 2, 2, false, {"startRefresh", "finishRefresh"}, {}},
        Outcome{"RefreshEmptyEmptiesTheList", 2, Call::Refresh, {Answer::Rows, 0}, 0, 2, false,
                {"startRefresh", "finishRefresh"}, {}},
        Outcome{"LoadMoreFullPage", 1, Call::LoadMore, {Answer::Rows, 3}, 6, 3, true, {"startLoadMore", "finishLoadMore"}, {}},
        Outcome{"LoadMoreLastPage", 1, Call::LoadMore, {Answer::Rows, 1}, 4, 3, false, {"startLoadMore", "finishLoadMore"}, {}},
        Outcome{"OtherTagRaisesThePageOnly", 1, Call::OtherTag, {Answer::Rows, 3}, 3, 3, true, {}, {}},
        // A failed refresh keeps the rows and puts the paging back as it was before it.
        Outcome{"RefreshBusinessError", 3, Call::Refresh, {Answer::Failure, 0, businessError()}, 9, 4, true,
                {"startRefresh", "hasError 1234", "refreshError 1234"}, {}},
        Outcome{"RefreshNoNetwork", 3, Call::Refresh, {Answer::Failure, 0, networkCode(kit::NetError::NotConnected)}, 9, 4,
                true, {"startRefresh", "refreshError -1009"}, {kNoNetworkText}},
        Outcome{"RefreshNoNetworkOfAppDomain", 1, Call::Refresh, {Answer::Failure, 0, appCode(ErrorCodeNoNetwork)}, 3, 2,
                true, {"startRefresh", "refreshError -1009"}, {kNoNetworkText}},
        Outcome{"RefreshTimedOut", 3, Call::Refresh, {Answer::Failure, 0, networkCode(kit::NetError::TimedOut)}, 9, 4, true,
                {"startRefresh", "refreshError -1001"}, {kNoNetworkText + "!"}},
        Outcome{"RefreshUpdate", 1, Call::Refresh, {Answer::Failure, 0, appCode(ErrorCodeUpdate)}, 3, 2, true,
                {"startRefresh", "refreshError 2002"}, {"您的版本不是最新版本！"}},
        Outcome{"RefreshOtherDevice", 1, Call::Refresh, {Answer::Failure, 0, appCode(ErrorCodeOtherDevice)}, 3, 2, true,
                {"startRefresh", "refreshError 2000"}, {"账号在其他手机登录，您已被迫下线。请注意密码安全。"}},
        Outcome{"RefreshExpiredSignsOutSilently", 1, Call::Refresh, {Answer::Failure, 0, appCode(ErrorCodeExpired)}, 3, 2,
                true, {"startRefresh", "refreshError 2001"}, {}, 1},
        Outcome{"RefreshCancelled", 2, Call::Refresh, {Answer::Cancel}, 6, 3, true, {"startRefresh"}, {}},
        Outcome{"LoadMoreBusinessError", 1, Call::LoadMore, {Answer::Failure, 0, businessError()}, 3, 2, true,
                {"startLoadMore", "hasError 1234", "loadMoreError 1234"}, {}},
        Outcome{"LoadMoreNoNetwork", 1, Call::LoadMore, {Answer::Failure, 0, networkCode(kit::NetError::NotConnected)}, 3,
                2, true, {"startLoadMore", "loadMoreError -1009"}, {kNoNetworkText}},
        Outcome{"OtherTagError", 1, Call::OtherTag, {Answer::Failure, 0, businessError()}, 3, 2, true, {"hasError 1234"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Asking a refresh sets the page number to 1 at once and requests page 1 under the refresh tag.
// The answer replaces the rows and moves the page number to 2.
TEST_F(TableSourceTest, RefreshAfterThreePagesStartsAgainAtPageOne)
{
    loadPages(3);
    EXPECT_EQ(source->pageNumber(), 4);
    source->refreshDataSource();
    EXPECT_EQ(source->pageNumber(), 1);
    EXPECT_TRUE(source->canLoadMore());
    EXPECT_EQ(source->fake()->requested, (QList<QPair<qint64, qint64>>{{EZQNetworkRefreshTag, 1}}));
    source->fake()->answer(rowsFrom(50, 3));
    EXPECT_EQ(source->pageNumber(), 2);
    EXPECT_EQ(source->ids(), (QStringList{"50", "51", "52"}));
}

// Both failed refreshes put the paging back, so the load-more asks for page 4. Its rows 9 to 11
// then follow the nine rows shown without a duplicate.
TEST_F(TableSourceTest, LoadMoreAfterAFailedRefreshContinuesAfterTheRowsShown)
{
    loadPages(3);
    source->refreshDataSource();
    source->fake()->fail(businessError());
    source->refreshDataSource(); // a second try that fails on the network
    source->fake()->fail(kit::networkError(kit::NetError::NotConnected));
    source->loadMoreDataSource();
    EXPECT_EQ(source->fake()->requested.last(), (QPair<qint64, qint64>{EZQNetworkLoadMoreTag, 4}));
    source->fake()->answer(rowsFrom(9, 3));
    const QStringList ids = source->ids();
    EXPECT_EQ(ids.size(), 12);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 12) << "no row is loaded twice";
}

// A lone row is Single. Over five rows, the first gets 1, the last 3 and those between 2.
// Positions are recomputed over the whole list after a load-more.
TEST_F(TableSourceTest, RowPositionsFollowTheWholeList)
{
    source->refreshDataSource();
    source->fake()->answer(rowsFrom(0, 1));
    EXPECT_EQ(source->modelArray().at(0)->cellType(), ZQCellBgTypeSingle);
    source->refreshDataSource();
    source->fake()->answer(rowsFrom(0, 3));
    source->loadMoreDataSource();
    source->fake()->answer(rowsFrom(3, 2));
    QList<qint64> types;
    for (const auto &m : source->modelArray()) types << m->cellType();
    EXPECT_EQ(types, (QList<qint64>{1, 2, 2, 2, 3})) << "the row that was last became a middle row";
}

// The table starts with no separators and ends with the source's SingleLine style.
TEST_F(TableSourceTest, CellsAreFilledInOrderWithTheSourcesSeparatorStyle)
{
    class LinedSource : public ListSource {
    public:
        using ListSource::ListSource;
        kit::SeparatorStyle separatorStyle() const override { return kit::SeparatorStyle::SingleLine; }
    };
    // An empty delegate, used only to check that cells receive this same pointer.
    struct Actions : ZQCellToControllerActionProtocal {
    } actions;
    auto lined = kit::make<LinedSource>(&page);
    lined->setActionDelegate(&actions);
    kit::TableView table;
    table.resize(375, 600);
    table.setSeparatorStyle(kit::SeparatorStyle::None);
    lined->registerCellsToTable(&table);
    table.setDataSource(lined.get());
    lined->refreshDataSource();
    lined->fake()->answer(rowsFrom(0, 2));
    table.reloadData();

    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);
    ASSERT_EQ(table.visibleCells().size(), 2);
    // Row 1 of two is the last row, so its background is Last and its model is the source's
    // second.
    auto *cell = qobject_cast<ZQBaseCell *>(table.cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->cellModel(), lined->modelArray().at(1));
    EXPECT_EQ(cell->bgType(), ZQCellBgTypeLast);
    EXPECT_EQ(cell->actionDelegate(), &actions);
    EXPECT_EQ(static_cast<RowCell *>(cell)->title->text(), "订单 1");
    // The height comes from measuring a cell filled with the row, not from a fixed value.
    EXPECT_GT(lined->heightForRow(&table, {0, 0}), 40) << "heights are measured from the filled cell";
}

// Builds two sections, of two rows and one row, whose ids are "section-row". It counts each build.
class StaticSource : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
    Components registerComponents() override { return {{"message", kRowStem}}; }
    void getModelArray() override
    {
        ++builds;
        QList<ModelList> sections;
        for (int s : {2, 1}) {
            ModelList rows;
            for (int r = 0; r < s; ++r) {
                auto model = detailModelWithName("message");
                // sections.size() is the index of the section being built.
                model->setDic(row(QString("%1-%2").arg(sections.size()).arg(r)));
                rows << model;
            }
            sections << rows;
        }
        setModelArray(sections);
    }
    int builds = 0;
};

TEST_F(TableSourceTest, StaticSourceBuildsItsSectionsAtCreationAndOnRequest)
{
    QObject content;
    auto staticSource = kit::make<StaticSource>(nullptr, &content);
    // Already 1 right after make: the sections are built at creation.
    EXPECT_EQ(staticSource->builds, 1);
    EXPECT_EQ(staticSource->contentDelegate(), &content);
    kit::TableView table;
    table.resize(375, 600);
    staticSource->registerCellsToTable(&table);
    table.setDataSource(staticSource.get());
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.numberOfRows(1), 1);
    auto *cell = static_cast<RowCell *>(table.cellForRow({1, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->title->text(), "订单 1-0");

    // The first height request measures. The second is served from the cache, until
    // updateCellHeightCacheWithSize(0) makes the next request measure again.
    staticSource->heightForRow(&table, {0, 0});
    const int measured = staticSource->sizeingManager().measurements();
    staticSource->heightForRow(&table, {0, 0});
    EXPECT_EQ(staticSource->sizeingManager().measurements(), measured) << "a height is measured once";
    staticSource->updateCellHeightCacheWithSize(0);
    staticSource->heightForRow(&table, {0, 0});
    EXPECT_EQ(staticSource->sizeingManager().measurements(), measured + 1);

    // Once cleared the table has no sections, and getModelArray builds them again on request.
    staticSource->clearModelArray();
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 0);
    staticSource->getModelArray();
    table.reloadData();
    EXPECT_EQ(table.numberOfRows(0), 2);
}

// The synced lists (system notices, consumption records) show one row per object of the answer:
// anything else in the list (a number, a text, null, a list) is no row, not a blank one.
class SyncedRows : public SyncedListSource {
public:
    using SyncedListSource::SyncedListSource;
    // Synced rows come from the fake, like the list source's.
    std::shared_ptr<OVListDataSource> createDataSource() override
    {
        return kit::make<FakeListDataSource>(dataSourceDelegate());
    }
    Components registerComponents() override { return {{kRowStem, kRowStem}}; }
    QString rowComponent() const override { return kRowStem; }
    qint64 recordType() const override { return ZQBidDBModelSysInfo; }
    QString syncMarkKey() const override { return QStringLiteral("userSysInfoListFreshTimestamp"); }
};

TEST_F(TableSourceTest, SyncedListsDropRowsThatAreNoObjects)
{
    auto synced = kit::make<SyncedRows>(&page);
    synced->refreshDataSource();
    static_cast<FakeListDataSource *>(synced->dataSource().get())
        ->answer({row("a"), 5, QStringLiteral("x"), QVariant::fromValue(nullptr), QVariantList{row("b")}, QVariant(), row("c")});
    // Skipping these items does not turn the answer into an error; the refresh still finishes.
    EXPECT_EQ(page.heard.last(), "finishRefresh");
    ASSERT_EQ(synced->modelArray().size(), 2);
    ASSERT_EQ(synced->rows().size(), 2);
    EXPECT_EQ(std::static_pointer_cast<RowModel>(synced->modelArray().at(0))->title(), "订单 a");
    EXPECT_EQ(std::static_pointer_cast<RowModel>(synced->modelArray().at(1))->title(), "订单 c");
}

} // namespace
