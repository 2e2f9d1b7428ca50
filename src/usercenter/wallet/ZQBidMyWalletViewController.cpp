/*
 * Shows the wallet page: a fixed, non-scrolling table with one "消费记录" row, which this controller
 * serves itself as data source, and a picture in the middle of the page. Selecting the row pushes
 * the consumption-record page. When the base shows a message banner and the page is on screen, the
 * table moves from 20 down to 65 points; hiding the banner moves it back. The header's constants
 * give every size used.
 */
#include "usercenter/wallet/ZQBidMyWalletViewController.h"

#include "usercenter/RowHairline.h"
#include "usercenter/wallet/ZQBidConsumeRecordViewController.h"
#include "usercenter/web/ServerWebView.h"

#include "ui/banner/ZQBiddingMessageBar.h"

#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/table/TableViewCell.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace walletpage {
const QColor background = kit::rgb(248, 249, 250);
const QString rowIdentifier = QStringLiteral("ZQMyWalletPage");
constexpr double titleSize = 15;
} // namespace walletpage
} // namespace

ZQBidMyWalletViewController::ZQBidMyWalletViewController() = default;
ZQBidMyWalletViewController::~ZQBidMyWalletViewController() = default;

void ZQBidMyWalletViewController::initTableView()
{
    kit::View *v = pageView();
    // Returns early without a page view, so no table is created or adopted.
    if (!v) return;
    auto *table = new kit::TableView;
    table->setObjectName(QStringLiteral("walletTable"));
    table->setBackgroundColor(walletpage::background);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setScrollEnabled(false);
    table->setDataSource(this);
    v->addSubview(table);
    // The table is 45 high for a 44-point row, 20 below the page's top and as wide as the page.
    kit::makeConstraints(table, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(v).offset(kTableTop);
        make.left().right().equalTo(v);
        make.height().equalTo(kTableHeight);
    });
    adoptTableView(table);
}

void ZQBidMyWalletViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    setTitle(QStringLiteral("我的钱包"));
    if (kit::View *v = pageView()) {
        v->setBackgroundColor(walletpage::background);
        auto *picture = new kit::ImageView;
        picture->setObjectName(QStringLiteral("walletPicture"));
        picture->setImage(OVCommonTools::imageNamed(QStringLiteral("mywallet_bg")));
        v->addSubview(picture);
        kit::makeConstraints(picture, [&](kit::ConstraintMaker &make) {
            make.center().equalTo(v);
            make.size().equalTo(kPictureSize);
        });
    }
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { back(); })));
    // Reloads only when initTableView made a table, after the title and picture are set.
    if (tableView()) tableView()->reloadData();
}

int ZQBidMyWalletViewController::numberOfRows(kit::TableView *, int) { return 1; }

kit::TableViewCell *ZQBidMyWalletViewController::cellForRow(kit::TableView *table, const kit::IndexPath &)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(walletpage::rowIdentifier);
    // Hairlines are added only when a cell is first made, so a reused cell never gets a second
    // pair; text, accessory and selection style are set on every call.
    if (!cell) {
        cell = new kit::TableViewCell;
        cell->setReuseIdentifier(walletpage::rowIdentifier);
        addRowHairline(cell, RowHairline::Top);
        addRowHairline(cell, RowHairline::Bottom);
    }
    cell->textLabel()->setFontSize(walletpage::titleSize);
    cell->textLabel()->setText(QStringLiteral("消费记录"));
    cell->setAccessory(kit::CellAccessory::DisclosureIndicator);
    cell->setSelectionStyle(kit::CellSelectionStyle::Default);
    return cell;
}

double ZQBidMyWalletViewController::heightForRow(kit::TableView *, const kit::IndexPath &) { return kRowHeight; }

void ZQBidMyWalletViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // Deselects first, so the row is not left highlighted when the records page is popped.
    table->deselectRow(indexPath, true);
    if (kit::NavigationController *nav = navigationController())
        nav->pushPage(kit::make<ZQBidConsumeRecordViewController>(), true);
}

void ZQBidMyWalletViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseStaticViewController::showMessageBar(model);
    // The base handles the banner itself; the table moves only when a banner is to be shown and
    // this page is on screen, otherwise it stays at 20.
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    moveUnderMessageBar(tableView(), kTableTopUnderBanner, ZQBiddingMessageBar::kHeight);
}

void ZQBidMyWalletViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseStaticViewController::hideMessageBar(model);
    // Hiding needs only a loaded view, so the table returns to 20 even while the page is off
    // screen.
    if (!isViewLoaded()) return;
    moveUnderMessageBar(tableView(), kTableTop, 0);
}

void ZQBidMyWalletViewController::back()
{
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}
