/*
 * Checks that PageStatistics logs a stay record for each page named in its template. Each
 * stadytime entry holds a fixed record followed by the names of the fields to add: sa gets the
 * user id, and cs gets the stay in milliseconds. The tests move between pages by navigation or by
 * direct calls and advance the fixture's clock. They then compare the reporter lines and the
 * events taken. The last test checks the shape of the template shipped in the bundle.
 */
#include "ui/PageFixture.h"

#include "ui/statistics/PageStatistics.h"

#include "kit/core/Bundle.h"
#include "kit/core/Values.h"

using namespace uitest;

namespace {

// Two pages named in the test template; a third is not.
class ListedPage : public ZQBaseViewController {};
class OtherListedPage : public ZQBaseViewController {};
class UnlistedPage : public ZQBaseViewController {};
// Because viewWillDisappear does not reach the base page, statistics hears this page begin but
// never end.
class SilentPage : public ZQBaseViewController {
protected:
    void viewWillDisappear(bool) override {} // does not pass the event on
};

// For example, stayEntry({{"co","331"}}, {"cs"}) gives {"stadytime": [{"co":"331"}, "cs"]}.
QVariantMap stayEntry(const QVariantMap &record, const QStringList &fields)
{
    QVariantList stay{record};
    for (const QString &f : fields) stay << f;
    return {{"stadytime", stay}};
}

class PageStatisticsTest : public PageTest {
protected:
    // The lambda reads templates each time it runs. templates is declared before statistics, so it
    // exists before the lambda can first be called.
    PageStatisticsTest()
        : statistics(std::make_shared<PageStatistics>([this] { return QVariant(templates); })), scoped(statistics)
    {
        templates = {{"ListedPage", QVariantList{stayEntry({{"co", "330"}, {"s1", "fixed"}}, {"sa", "cs", "xx"}),
                                                 stayEntry({{"co", "331"}}, {"cs"})}},
                     {"OtherListedPage", QVariantList{stayEntry({{"co", "332"}}, {"sa", "cs"})}},
                     {"SilentPage", QVariantList{stayEntry({{"co", "333"}}, {"cs"})}}};
    }

    QVariantMap templates;
    std::shared_ptr<PageStatistics> statistics;
    kit::test::ScopedService<PageStatistics> scoped;
};

TEST_F(PageStatisticsTest, AListedPageLogsItsStayFromTheMonotonicClock)
{
    signIn("u7");
    show(kit::make<ListedPage>());
    // Moving the wall clock back three days leaves cs at 2500, so the stay is measured on the
    // monotonic clock.
    time.clock->setNow(time.clock->now().addDays(-3)); // wall time does not count
    time.advance(2.5);
    nav->pushPage(kit::make<UnlistedPage>(), false);

    EXPECT_EQ(reporters->lines, (QStringList{"begin ListedPage", "end ListedPage", "begin UnlistedPage"}));
    const QList<QVariantMap> records = takeEvents();
    ASSERT_EQ(records.size(), 2);
    // The first entry asked for sa, cs and xx. Only sa (the user) and cs (2.5 s = 2500 ms) are
    // added; the unknown field xx adds nothing.
    EXPECT_EQ(records.at(0), (QVariantMap{{"co", "330"}, {"s1", "fixed"}, {"sa", "u7"}, {"cs", "2500"}}));
    EXPECT_EQ(records.at(1), (QVariantMap{{"co", "331"}, {"cs", "2500"}}));
    // The start time is cleared once the stay is logged.
    EXPECT_FALSE(statistics->startTime().has_value());

    nav->popPage(false); // an unlisted page leaves: no stay pending, nothing logged
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(PageStatisticsTest, SignedOutStaysCarryADash)
{
    show(kit::make<OtherListedPage>());
    // 0.0004 s is 0.4 ms, which rounds to "0". The sa field is "-" because no one is signed in.
    time.advance(0.0004); // rounds to whole milliseconds
    nav->pushPage(kit::make<UnlistedPage>(), false);
    EXPECT_EQ(takeEvents(), (QList<QVariantMap>{{{"co", "332"}, {"sa", "-"}, {"cs", "0"}}}));
}

TEST_F(PageStatisticsTest, TwoListedPagesShareOneStartTime)
{
    // Here the pages are announced directly rather than through navigation.
    statistics->pageDidAppear("ListedPage");
    time.advance(1);
    statistics->pageDidAppear("OtherListedPage");
    time.advance(2);
    statistics->pageWillDisappear("ListedPage");
    const QList<QVariantMap> records = takeEvents();
    ASSERT_EQ(records.size(), 2);
    // ListedPage has two entries, so there are two records. Its stay is 2 s, not 3 s, because the
    // second appearance reset the shared start time.
    EXPECT_EQ(records.at(0).value("cs"), "2000") << "counted from the later appearance";
    statistics->pageWillDisappear("OtherListedPage");
    EXPECT_TRUE(takeEvents().isEmpty()) << "the start time went with the first stay";
}

TEST_F(PageStatisticsTest, OnlyPageBasesThatPassTheEventOnAreCounted)
{
    // A plain kit::Page is not a ZQBaseViewController, so nothing is reported at all.
    show(std::make_shared<kit::Page>()); // not a page base
    EXPECT_TRUE(reporters->lines.isEmpty());
    nav->pushPage(kit::make<SilentPage>(), false);
    time.advance(1);
    nav->pushPage(kit::make<UnlistedPage>(), false);
    EXPECT_EQ(reporters->lines, (QStringList{"begin SilentPage", "begin UnlistedPage"}));
    EXPECT_TRUE(takeEvents().isEmpty());
}

// Each page in the shipped template must have at least one entry. Each entry's stadytime must hold
// three items: a record with a non-empty co, then exactly "sa" and "cs".
TEST(PageStatisticsTemplate, TheShippedTemplateNamesRecordsAndFields)
{
    const QVariantMap templates = kit::toMap(kit::Bundle::propertyList("ZQLogInfoCenter"));
    ASSERT_FALSE(templates.isEmpty());
    for (auto it = templates.cbegin(); it != templates.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariantList entries = kit::toList(it.value());
        ASSERT_FALSE(entries.isEmpty());
        for (const QVariant &entry : entries) {
            const QVariantList stay = kit::toList(kit::lookup(entry, "stadytime"));
            ASSERT_EQ(stay.size(), 3);
            EXPECT_FALSE(kit::describe(kit::lookup(stay.at(0), "co")).isEmpty());
            EXPECT_EQ(stay.mid(1), (QVariantList{"sa", "cs"}));
        }
    }
}

} // namespace
