/*
 * Sets up the frame that the detail pages share. This covers a plain table whose source comes from
 * the subclass hook, the placeholders, the background, the back button, and a reload each time the
 * page appears. It also reads text values from the page's context.
 */
#include "detail/framework/ZQDetailBaseViewController.h"

#include "detail/framework/ZQDetailViewSource.h"

#include "foundation/storage/ZQContext.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace detailpage {
const QColor background = kit::rgb(246, 247, 249);
const QColor tableBackground = kit::rgb(250, 250, 250);
constexpr double placeholderRaise = 80; // the loading and error placeholders, above the middle
} // namespace detailpage
} // namespace

// Opened this way, orderID() stays empty.
ZQDetailBaseViewController::ZQDetailBaseViewController(std::shared_ptr<ZQContext> context) : context_(std::move(context)) {}

// Opened this way, there is no context, so contextValue() returns null for every key.
ZQDetailBaseViewController::ZQDetailBaseViewController(const QString &orderId) : orderID_(orderId) {}

ZQDetailBaseViewController::~ZQDetailBaseViewController() = default;

QString ZQDetailBaseViewController::contextValue(const QString &key) const
{
    if (!context_) return {};
    const QVariant value = context_->contextDic().value(key);
    // A missing key gives an invalid QVariant and so a null text, the same result as having no
    // context.
    return value.isValid() ? kit::describe(value) : QString();
}

ZQDetailViewSource *ZQDetailBaseViewController::detailSource() const
{
    // Null when no source is installed or when the source is not a ZQDetailViewSource.
    return dynamic_cast<ZQDetailViewSource *>(tableViewSource().get());
}

void ZQDetailBaseViewController::initTableView()
{
    auto *table = new kit::TableView;
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setBackgroundColor(detailpage::tableBackground);
    table->setContentInset({});
    installTableView(table);
}

void ZQDetailBaseViewController::initTableViewSource()
{
    std::shared_ptr<ZQDetailViewSource> source = detailViewSource();
    // A null source from the hook is still installed, only without a delegate.
    if (source) source->setOtherDataDelegate(this);
    installTableViewSource(source);
}

void ZQDetailBaseViewController::createAttachmentObject()
{
    setNeedEmptyRefresh(true);
    const QSizeF screen = kit::Screen::size();
    // The screen's centre raised 80 points: on a 390 by 844 screen, this is 195, 342.
    setEmptyRefreshViewPosition({screen.width() * 0.5, screen.height() * 0.5 - detailpage::placeholderRaise});
    setNeedEmptyErrorRefresh(true);
}

void ZQDetailBaseViewController::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("抢单详情"));
    if (kit::View *v = pageView()) v->setBackgroundColor(detailpage::background);
    // The subviews are added before their constraints are made, so the constraints can refer to
    // them.
    addAdditionalSubviews();
    makeAdditionalConstains();
    setNeedHeader(false);
    setNeedFooter(false);
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { back(); })));
}

void ZQDetailBaseViewController::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    // Reloads each time the page appears, without the pull-down gesture.
    refreshWithoutDrag();
}

void ZQDetailBaseViewController::back()
{
    // Does nothing when the page is not in a navigation controller.
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}
