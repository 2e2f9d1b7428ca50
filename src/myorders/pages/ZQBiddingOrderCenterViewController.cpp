/*
 * Hosts the three my-orders tabs as pages of a horizontal paging scroll view under the tab menu,
 * and keeps the menu, the tabs' appearance and usage events in step with it.
 * configChildViewControllers builds the menu and scroll view, creates the waiting, service and
 * finished tab pages as indices 0 to 2, and lays their views side by side. Scroll callbacks feed
 * the menu its offset in page widths; when a scroll comes to rest on an exact page, that tab is
 * logged and told it appeared. Menu taps come back through homeMenuViewDidScrollToIndex as an
 * animated scroll, and showing or hiding the message banner moves the pages down or back.
 */
#include "myorders/pages/ZQBiddingOrderCenterViewController.h"

#include "myorders/pages/ZQBidFinishViewController.h"
#include "myorders/pages/ZQBidServiceViewController.h"
#include "myorders/pages/ZQBidWaitingOrderViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/View.h"

#include <cmath>

namespace {

namespace orderCenterStyle {
const QColor background = kit::rgb(246, 247, 249);
constexpr double bannerSlideSeconds = 0.4;
} // namespace orderCenterStyle

const QString kOrderCenterTitle = QStringLiteral("我的抢单");
const QString kTabShownEventCode = QStringLiteral("315");
constexpr qint64 kTabShownEventType = 24;
// Indexed by tab index 0 to 2, in the order the tabs are created in tabs_.
const char *const kTabStatistics[] = {"ZQBidWaitingOLBtn", "ZQBidServiceOLBtn", "ZQBidFinishedOLBtn"};

// The paging scroll view of the three tabs: each tab's view is one page, as large as the
// scroll view, side by side; nothing scrolls vertically.
class OrderPagesScrollView final : public kit::ScrollView {
public:
    explicit OrderPagesScrollView(QWidget *parent = nullptr) : kit::ScrollView(parent) {}
    void setPages(const QList<QWidget *> &pages)
    {
        pages_.clear();
        for (QWidget *p : pages) {
            addSubview(p);
            pages_.append(p);
        }
        // Pages are placed at once as well as on each layout pass, so they have frames before the
        // first layout.
        placePages();
    }

protected:
    void layoutSubviews() override
    {
        kit::ScrollView::layoutSubviews();
        placePages();
    }

private:
    void placePages()
    {
        // Example: a 375×500 scroll view puts page i at x = i × 375 and makes the content 1125
        // wide and 0 high, so only horizontal scrolling is possible.
        const QSizeF size = bounds().size();
        for (int i = 0; i < pages_.size(); ++i)
            if (pages_.at(i)) kit::setFrame(pages_.at(i), QRectF(QPointF(i * size.width(), 0), size));
        // The page shown stays shown when the width changes (a paging scroll view keeps its page).
        setContentSize(QSizeF(pages_.size() * size.width(), 0));
    }

    // Guarded pointers, so a page view deleted elsewhere is skipped by placePages instead of
    // touched.
    QList<QPointer<QWidget>> pages_;
};

} // namespace

ZQBiddingOrderCenterViewController::ZQBiddingOrderCenterViewController() = default;

ZQBiddingOrderCenterViewController::~ZQBiddingOrderCenterViewController() = default;

OrderTabPage *ZQBiddingOrderCenterViewController::waitingViewController() const { return tabs_[0].get(); }
OrderTabPage *ZQBiddingOrderCenterViewController::serviceViewController() const { return tabs_[1].get(); }
OrderTabPage *ZQBiddingOrderCenterViewController::finishViewController() const { return tabs_[2].get(); }

void ZQBiddingOrderCenterViewController::viewDidLoad()
{
    ZQContainerViewController::viewDidLoad(); // configNavibar, configNavButton, configChildViewControllers
    view()->setObjectName(QStringLiteral("ZQBiddingOrderCenterViewController"));
    setTitle(kOrderCenterTitle);
}

void ZQBiddingOrderCenterViewController::configNavButton()
{
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { back(); })));
}

void ZQBiddingOrderCenterViewController::back()
{
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}

void ZQBiddingOrderCenterViewController::configChildViewControllers()
{
    kit::View *root = pageView();
    root->setBackgroundColor(orderCenterStyle::background);

    auto *menu = new ZQBidOrderMenuView(root);
    menu->setObjectName(QStringLiteral("menuView"));
    // Taps on another tab's button arrive at homeMenuViewDidScrollToIndex.
    menu->setDelegate(this);
    root->addSubview(menu);
    menuView_ = menu;

    auto *pages = new OrderPagesScrollView(root);
    pages->setObjectName(QStringLiteral("scrollView"));
    pages->setBackgroundColor(orderCenterStyle::background);
    pages->setShowsHorizontalScrollIndicator(false);
    pages->setShowsVerticalScrollIndicator(false);
    // shownIndex and the menu's settling both act only at whole-page offsets.
    pages->setPagingEnabled(true);
    pages->setBounces(false);
    // Scroll events reach scrollViewDidScroll and the two end-of-scroll handlers below.
    pages->setDelegate(this);
    root->addSubview(pages);
    scrollView_ = pages;

    kit::makeConstraints(menu, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(root);
        make.height().equalTo(ZQBidOrderMenuView::kHeight);
    });
    kit::makeConstraints(pages, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(menu));
        make.left().right().bottom().equalTo(root);
    });

    // This order fixes the indices that shownIndex, kTabStatistics and the menu's page indices
    // share.
    tabs_[0] = kit::make<ZQBidWaitingOrderViewController>();
    tabs_[1] = kit::make<ZQBidServiceViewController>();
    tabs_[2] = kit::make<ZQBidFinishViewController>();
    QList<QWidget *> views;
    for (const auto &tab : tabs_) {
        // Each tab is made a child page before its view is taken and placed in the scroll view.
        addChildPage(tab);
        views.append(tab->view());
    }
    pages->setPages(views);
    // Lays the page out now, so the scroll view has its width and the pages their frames before
    // any offset is read.
    kit::layoutIfNeeded(root);
}

int ZQBiddingOrderCenterViewController::shownIndex() const
{
    // -1 means no tab is exactly shown: no scroll view yet, or the pages are between positions.
    if (!scrollView_) return -1;
    const double width = scrollView_->bounds().width();
    const double x = scrollView_->contentOffset().x();
    for (int i = 0; i < 3; ++i)
        if (std::abs(x - i * width) < 0.5) return i;
    return -1;
}

OrderTabPage *ZQBiddingOrderCenterViewController::shownTab() const
{
    const int i = shownIndex();
    return i < 0 ? nullptr : tabs_[i].get();
}

QList<kit::Page *> ZQBiddingOrderCenterViewController::childViewControllersWithAppearanceCallbackAutoForward() const
{
    // Only the tab exactly shown gets appearance callbacks forwarded; between pages none does.
    if (OrderTabPage *tab = shownTab()) return {tab};
    return {};
}

void ZQBiddingOrderCenterViewController::appearanceCallbacks()
{
    const int i = shownIndex();
    // Mid-scroll or before the scroll view exists, nothing is logged.
    if (i < 0) return;
    QVariantMap record = UsageEventRecord::withUser(kTabShownEventCode);
    // The tab's order state goes into the event as text, e.g. "2" for the service tab.
    record.insert(ZQLogKey::serviceState, QString::number(tabs_[i]->orderState()));
    ZQLogEventManager::trackLogEventWithEventType(kTabShownEventType, record);
    const QString statistics = QString::fromLatin1(kTabStatistics[i]);
    kit::Reporters::shared()->event(statistics, statistics);
    // The three views lie side by side in the scroll view and stay visible.
    tellChildrenShown(tabs_[i].get(), false);
}

void ZQBiddingOrderCenterViewController::homeMenuViewDidScrollToIndex(qint64 index)
{
    // Indexes outside 0 to 2 are ignored.
    if (!scrollView_ || index < 0 || index > 2) return;
    // Example: index 2 at a width of 375 scrolls to x = 750.
    scrollView_->setContentOffset(QPointF(index * scrollView_->bounds().width(), 0), true);
}

void ZQBiddingOrderCenterViewController::scrollViewDidScroll(kit::ScrollView *scrollView)
{
    // A zero width, or a null scroll view, skips the update instead of dividing by zero.
    const double width = scrollView ? scrollView->bounds().width() : 0;
    if (menuView_ && width > 0) menuView_->setScrollOffset(scrollView->contentOffset().x() / width);
}

void ZQBiddingOrderCenterViewController::scrollViewDidEndDecelerating(kit::ScrollView *scrollView)
{
    // The offset is sent again before logging; the menu ignores it when it is unchanged.
    scrollViewDidScroll(scrollView);
    appearanceCallbacks();
}

void ZQBiddingOrderCenterViewController::scrollViewDidEndScrollingAnimation(kit::ScrollView *scrollView)
{
    // The same ending for scrolls started by code, such as a menu tap.
    scrollViewDidScroll(scrollView);
    appearanceCallbacks();
}

void ZQBiddingOrderCenterViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    // The banner model is not used; only its showing or hiding moves the layout.
    slideBanner(true);
}

void ZQBiddingOrderCenterViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    slideBanner(false);
}

void ZQBiddingOrderCenterViewController::slideBanner(bool shown)
{
    QWidget *root = view();
    // The pages drop by the banner's height while it shows and return to the menu's bottom when it
    // hides.
    const double bar = shown ? ZQBiddingMessageBar::kHeight : 0;
    if (scrollView_)
        kit::updateConstraints(
            scrollView_, [&](kit::ConstraintMaker &make) { make.top().equalTo(kit::bottomOf(menuView_)).offset(bar); });
    // The banner hangs just under the menu while shown, above the page's top edge while not.
    if (ZQBiddingMessageBar *banner = messageBar())
        kit::updateConstraints(banner, [&](kit::ConstraintMaker &make) {
            // Shown: the banner's bottom lies 48 plus its height below the page's top, just under
            // the menu; hidden: its bottom is at the page's top edge.
            make.bottom().equalTo(kit::topOf(root)).offset(shown ? ZQBidOrderMenuView::kHeight + bar : 0);
        });
    // Both constraint changes slide together in one 0.4-second layout animation.
    kit::animateLayout(root, orderCenterStyle::bannerSlideSeconds);
}
