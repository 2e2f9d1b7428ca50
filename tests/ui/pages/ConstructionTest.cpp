#include "ui/ListPageSupport.h"

#include "ui/table/ZQBaseStaticTableViewSource.h"

using namespace uitest;

namespace {

class StaticRows : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
};

// Pages, table sources and data sources get what they are made of from construction hooks that
// only kit::make runs; made any other way, they stop the program at once, naming the base.
TEST(ConstructionDeathTest, PagesAndSourcesMadeWithoutKitMakeStopAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::make_shared<ListPage>(), "ZQBaseViewController: made without kit::make");
    EXPECT_DEATH(std::make_shared<ListSource>(nullptr), "ZQBaseTableViewSource: made without kit::make");
    EXPECT_DEATH(std::make_shared<StaticRows>(nullptr, nullptr), "ZQBaseStaticTableViewSource: made without kit::make");
    EXPECT_DEATH(std::make_shared<FakeListDataSource>(), "OVDataSource: made without kit::make");
}

} // namespace
