#pragma once

#include "ui/PageFixture.h"

#include "usercenter/web/UserCenterWebPages.h"

#include "ui/pages/PageFactory.h"

#include "foundation/network/ServerSettings.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/table/TableViewCell.h"
#include "support/ProcessEvents.h"

#include <optional>

namespace usercentertest {

// The user center's web pages registered on a phone-sized window (PageTest), with server
// settings whose hosts are unreachable (nothing loads) unless a test puts the sandbox's in
// place.
class UserCenterWebTest : public uitest::PageTest {
protected:
    UserCenterWebTest()
    {
        registerUserCenterWebPages();
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        scopedServers.emplace(settings);
    }
    ~UserCenterWebTest() override { PageFactory::clear(); }

    // Opens `className` through PageFactory over a first page, as the root and the pages do.
    template <class Page>
    std::shared_ptr<Page> open(const QString &className)
    {
        auto page = std::dynamic_pointer_cast<Page>(PageFactory::create(className));
        EXPECT_TRUE(page) << qPrintable(className);
        if (!page) return nullptr;
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        look(); // the merchant sees it before he taps on it
        return page;
    }
    // Clicks row `row` of `table` as a merchant does.
    static void tapRow(kit::TableView *table, int row)
    {
        kit::test::tap(table, table->rectForRow({0, row}).center());
        kit::test::drainEvents();
    }

    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
};

} // namespace usercentertest
