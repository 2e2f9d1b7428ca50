#include "messages/local/LocalMessageListViewController.h"

#include "messages/MessageCounters.h"
#include "messages/local/LocalMessageTableViewSource.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQContext.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Debug.h"
#include "kit/core/Guard.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace localmessagepage {
const QColor background = kit::rgb(248, 249, 250);
constexpr double cleanButtonSide = 30;
constexpr qint64 orderDetailType = 2; // the detail page of an order
} // namespace localmessagepage
} // namespace

LocalMessageListViewController::LocalMessageListViewController(Kind kind) : kind_(std::move(kind)) {}
LocalMessageListViewController::~LocalMessageListViewController() = default;

LocalMessageTableViewSource *LocalMessageListViewController::messageSource() const
{
    return static_cast<LocalMessageTableViewSource *>(tableViewSource().get());
}

void LocalMessageListViewController::initTableView()
{
    auto *table = new kit::TableView;
    table->setBackgroundColor(localmessagepage::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    installTableView(table);
}

void LocalMessageListViewController::initTableViewSource() { installTableViewSource(makeSource()); }

void LocalMessageListViewController::createAttachmentObject()
{
    auto *empty = new ZQEmptyActionIndicatorView;
    empty->setIcon(OVCommonTools::imageNamed(QStringLiteral("systeminfo_icon")));
    empty->setShowButton(false);
    empty->setText(QStringLiteral("暂无消息"));
    setEmptyIndicatorView(empty);
    const QSizeF screen = kit::Screen::size();
    setEmptyIndicatorPosition({screen.width() / 2, screen.height() / 2});
}

void LocalMessageListViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    setTitle(kind_.title);
    // The kind holds messages when it has stored ones, whether or not each makes a row (a grab
    // result of another outcome makes none): the kind is marked read and can be cleared.
    if (holdsMessages()) {
        installCleanButton();
        MessageCounters::markRead(kind_.kind);
    } else {
        navigationItem()->setRightItem(nullptr);
        showEmptyIndicatorView();
    }
    newMessageObservation_ = OVCommonTools::addNotificationObsever(
        kit::guard(this, [this](const kit::Notification &) { userReceiveNewMessage(); }), kind_.newMessageNotification);
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { back(); })));
}

void LocalMessageListViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void LocalMessageListViewController::installCleanButton()
{
    auto *button = new kit::Button;
    button->setObjectName(QStringLiteral("cleanButton"));
    button->setImage(OVCommonTools::imageNamed(QStringLiteral("message_clean_button")), kit::ControlState::Normal);
    button->setImage(OVCommonTools::imageNamed(QStringLiteral("message_clean_click_button")), kit::ControlState::Highlighted);
    button->setFixedSize(int(localmessagepage::cleanButtonSide), int(localmessagepage::cleanButtonSide));
    connect(button, &kit::Control::touchUpInside, this, &LocalMessageListViewController::cleanData);
    navigationItem()->setRightItem(kit::BarItem::withView(button));
}

void LocalMessageListViewController::cleanData()
{
    kit::debugLine(QStringLiteral("清空数据"));
    kit::DialogPresenter::shared()->showPopup(
        QStringLiteral("提示"), QStringLiteral("确定要清空全部消息吗？"), {QStringLiteral("确定"), QStringLiteral("取消")}, 0,
        kit::guard(this, [this](int index) {
            if (index != 0) return;
            if (auto *source = messageSource()) source->clearModelArray();
            if (tableView()) tableView()->reloadData();
            showEmptyIndicatorView();
            navigationItem()->setRightItem(nullptr);
            OVCommonTools::postNotificationName(QStringLiteral("userMessageClearNotification"));
        }));
}

void LocalMessageListViewController::userReceiveNewMessage()
{
    auto *source = messageSource();
    if (!source) return;
    const bool clearOffered = navigationItem()->rightItem() != nullptr;
    source->getModelArray();
    source->updateCellHeightCacheWithSize(source->storedMessages().size() - 1);
    if (tableView()) tableView()->reloadData();
    // A list opened empty (or cleared) becomes a list with messages.
    if (!clearOffered && holdsMessages()) {
        hideEmptyIndicatorView();
        installCleanButton();
    }
    MessageCounters::markRead(kind_.kind);
}

bool LocalMessageListViewController::holdsMessages() const
{
    return messageSource() && !messageSource()->storedMessages().isEmpty();
}

void LocalMessageListViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const QVariantMap message = messageSource() ? messageSource()->messageAt(indexPath.row) : QVariantMap();
    if (message.contains(QStringLiteral("orderId"))) {
        const QVariant id = message.value(QStringLiteral("orderId"));
        openOrder(kit::isNull(id) ? QString() : kit::describe(id));
    }
}

void LocalMessageListViewController::ActionFromView(QWidget *, qint32, const std::any &parameter)
{
    if (const auto *orderId = std::any_cast<QString>(&parameter)) openOrder(*orderId);
}

void LocalMessageListViewController::openOrder(const QString &orderId)
{
    auto context = std::make_shared<ZQContext>();
    context->setContextDic({{QStringLiteral("orderId"), orderId}});
    if (auto page = PageFactory::createDetail(localmessagepage::orderDetailType, context))
        ShellRouting::shared()->showDetailViewController(page, true);
}

qint64 LocalMessageListViewController::supportMessageBarType() const
{
    return MessageCounters::isRestMode() ? kind_.restModeBanners : kind_.serviceModeBanners;
}

bool LocalMessageListViewController::handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    const qint64 type = model ? model->contentType() : 0;
    if (kind_.popsFor.contains(type)) {
        back();
        return true;
    }
    return type == kind_.staysFor;
}

void LocalMessageListViewController::back()
{
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}
