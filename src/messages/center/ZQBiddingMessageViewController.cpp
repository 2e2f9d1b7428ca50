#include "messages/center/ZQBiddingMessageViewController.h"

#include "messages/MessageCounters.h"
#include "messages/center/ZQBiddingMessageTableViewSource.h"

#include "ui/pages/PageFactory.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/View.h"

namespace {
namespace messagecenterpage {
const QColor background = kit::rgb(248, 249, 250);
// The list each row opens, by row.
const char *const rowPages[] = {"ZQBiddingDetainViewController", "ZQBiddingCountDownViewController",
                                "ZQBidSystemInfoViewController"};
} // namespace messagecenterpage
} // namespace

ZQBiddingMessageViewController::ZQBiddingMessageViewController() = default;
ZQBiddingMessageViewController::~ZQBiddingMessageViewController() = default;

void ZQBiddingMessageViewController::initTableView()
{
    auto *table = new kit::TableView;
    table->setBackgroundColor(messagecenterpage::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    installTableView(table);
}

void ZQBiddingMessageViewController::initTableViewSource()
{
    installTableViewSource(kit::make<ZQBiddingMessageTableViewSource>(this, this));
}

void ZQBiddingMessageViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("消息中心"));
    for (const qint64 kind : {ZQPushTypeDetain, ZQPushTypeCountDown, ZQPushTypeSystem})
        observations_.push_back(OVCommonTools::addNotificationObsever(
            kit::guard(this, [this](const kit::Notification &) { userNewMessageCountChanged(); }),
            MessageCounters::countNotification(kind)));
    observations_.push_back(OVCommonTools::addNotificationObsever(
        kit::guard(this, [this](const kit::Notification &) { userMessageCleared(); }),
        QStringLiteral("userMessageClearNotification")));
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { back(); })));
}

void ZQBiddingMessageViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

qint64 ZQBiddingMessageViewController::supportMessageBarType() const
{
    const qint64 network = ZQMessageContentNetwork;
    return MessageCounters::isRestMode() ? network | ZQMessageContentNewBid : network;
}

bool ZQBiddingMessageViewController::handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    const qint64 type = model ? model->contentType() : 0;
    return type != ZQMessageContentNewBid && type != ZQMessageContentNetwork;
}

void ZQBiddingMessageViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= int(std::size(messagecenterpage::rowPages))) return;
    kit::NavigationController *nav = navigationController();
    if (!nav) return;
    if (auto page = PageFactory::create(QLatin1String(messagecenterpage::rowPages[indexPath.row]))) nav->pushPage(page, true);
}

void ZQBiddingMessageViewController::userNewMessageCountChanged() { rebuildRows(); }
void ZQBiddingMessageViewController::userMessageCleared() { rebuildRows(); }

void ZQBiddingMessageViewController::rebuildRows()
{
    if (const auto source = tableViewSource()) source->getModelArray();
    if (tableView()) tableView()->reloadData();
}

void ZQBiddingMessageViewController::back()
{
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}
