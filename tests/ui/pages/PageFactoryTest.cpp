/*
 * Checks PageFactory as a registry of page makers by name plus a single detail maker: nothing is
 * made before a maker is added, adding under a name already taken replaces the maker, and the
 * detail maker alone decides by type and context. The registry is cleared before and after the
 * test.
 */
#include "ui/pages/PageFactory.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"

#include <gtest/gtest.h>

namespace {

class NamedPage : public ZQBaseViewController {
public:
    QString bidId;
};

// Clears the registry on entry and on exit, so this test neither sees nor leaves registrations for
// other tests.
struct ClearFactories {
    ClearFactories() { PageFactory::clear(); }
    ~ClearFactories() { PageFactory::clear(); }
};

} // namespace

TEST(PageFactory, MakesRegisteredPagesOnlyAndLetsALaterRegistrationReplaceAStandIn)
{
    ClearFactories scope;
    EXPECT_EQ(PageFactory::create("ZQBiddingOrderCenterViewController"), nullptr);
    EXPECT_EQ(PageFactory::createDetail(1, std::make_shared<ZQContext>()), nullptr);

    // Counts calls of the first maker; 1 at the end shows the create after the second add used the
    // replacement.
    int standIns = 0;
    PageFactory::add("ZQBiddingOrderCenterViewController", [&](const std::shared_ptr<ZQContext> &) {
        ++standIns;
        return kit::make<NamedPage>();
    });
    EXPECT_TRUE(PageFactory::contains("ZQBiddingOrderCenterViewController"));
    EXPECT_NE(PageFactory::create("ZQBiddingOrderCenterViewController"), nullptr);
    PageFactory::add("ZQBiddingOrderCenterViewController",
                     [](const std::shared_ptr<ZQContext> &) { return kit::make<NamedPage>(); });
    EXPECT_NE(PageFactory::create("ZQBiddingOrderCenterViewController"), nullptr);
    EXPECT_EQ(standIns, 1);

    PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) -> std::shared_ptr<ZQBaseViewController> {
        // Any type but 1, or a null context, gives null, which is why createDetail with type 3
        // returns null below.
        if (type != 1 || !context) return nullptr;
        auto page = kit::make<NamedPage>();
        page->bidId = context->contextDic().value("bidId").toString();
        return page;
    });
    auto context = std::make_shared<ZQContext>();
    context->contextDic().insert("bidId", "B7");
    auto detail = std::dynamic_pointer_cast<NamedPage>(PageFactory::createDetail(1, context));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->bidId, "B7");
    EXPECT_EQ(PageFactory::createDetail(3, context), nullptr);
}
