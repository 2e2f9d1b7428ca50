#include "usercenter/about/ZQBiddingAboutViewController.h"

#include "usercenter/about/ZQBidCopyRightView.h"
#include "usercenter/web/ServerWebView.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/pages/PageFactory.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/table/TableViewCell.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

namespace {
namespace aboutpage {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QColor lineGrey = kit::rgb(233, 233, 233);
constexpr double tableTop = 20;
// Holds the header plus both rows: 230 + 2 × 44 = 318, so with scrolling off the whole table fits
// with no slack.
constexpr double tableHeight = 318;
constexpr double headerHeight = 230;
constexpr double iconTop = 50;
constexpr double iconSide = 100;
constexpr double nameTop = 15;
constexpr double rowHeight = 44;
constexpr double footerHeight = 140;
// Each row line runs this far past the right edge of the content view instead of ending with it.
constexpr double lineRightOverhang = 32;
constexpr double slideSeconds = 0.2;

void addAboutLine(QWidget *content, bool atTop)
{
    auto *line = new kit::View;
    line->setBackgroundColor(lineGrey);
    line->setUserInteractionEnabled(false);
    line->setParent(content);
    line->show();
    kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
        if (atTop) make.top().equalTo(content);
        else make.bottom().equalTo(content);
        make.left().equalTo(content);
        make.right().equalTo(content).offset(lineRightOverhang);
        make.height().equalTo(0.5);
    });
}
} // namespace aboutpage
} // namespace

ZQBiddingAboutViewController::ZQBiddingAboutViewController() = default;

ZQBiddingAboutViewController::~ZQBiddingAboutViewController() = default;

// table_ is set only here, and viewDidLoad reloads it only if it exists. The 44-point row height
// is given both here and by heightForRow.
void ZQBiddingAboutViewController::initTableView()
{
    kit::View *root = pageView();
    table_ = new kit::TableView;
    table_->setObjectName(QStringLiteral("aboutTable"));
    table_->setBackgroundColor(aboutpage::pageGrey);
    table_->setSeparatorStyle(kit::SeparatorStyle::None);
    table_->setScrollEnabled(false);
    table_->setRowHeight(aboutpage::rowHeight);
    root->addSubview(table_);
    kit::makeConstraints(table_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(root).offset(aboutpage::tableTop);
        make.left().right().equalTo(root);
        make.height().equalTo(aboutpage::tableHeight);
    });
    table_->setDataSource(this);
    table_->setDelegate(this);
}

void ZQBiddingAboutViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    setTitle(QStringLiteral("关于"));
    kit::View *root = pageView();
    root->setBackgroundColor(aboutpage::pageGrey);
    copyRightView_ = new ZQBidCopyRightView;
    root->addSubview(copyRightView_);
    kit::makeConstraints(copyRightView_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(aboutpage::footerHeight);
    });
    // Skipped when initTableView has not created the table.
    if (table_) table_->reloadData();
}

// Fixed at two for every section; cellForRow and didSelectRow only handle rows 0 and 1.
int ZQBiddingAboutViewController::numberOfRows(kit::TableView *, int) { return 2; }

double ZQBiddingAboutViewController::heightForRow(kit::TableView *, const kit::IndexPath &) { return aboutpage::rowHeight; }

double ZQBiddingAboutViewController::heightForHeader(kit::TableView *, int) { return aboutpage::headerHeight; }

// Builds a new header view on every call.
QWidget *ZQBiddingAboutViewController::viewForHeader(kit::TableView *, int)
{
    auto *header = new kit::View;
    header->setBackgroundColor(aboutpage::pageGrey);
    auto *icon = new kit::ImageView(kit::Image::named(QStringLiteral("about_appIcon")));
    header->addSubview(icon);
    auto *name = new kit::Label(QStringLiteral("Belvix v1.0"));
    name->setObjectName(QStringLiteral("aboutNameLabel"));
    name->setFontSize(18);
    header->addSubview(name);
    kit::makeConstraints(icon, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(header);
        make.top().equalTo(header).offset(aboutpage::iconTop);
        make.size().equalTo(QSizeF(aboutpage::iconSide, aboutpage::iconSide));
    });
    kit::makeConstraints(name, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(icon);
        make.top().equalTo(kit::bottomOf(icon)).offset(aboutpage::nameTop);
    });
    return header;
}

kit::TableViewCell *ZQBiddingAboutViewController::cellForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // One cell per row (two rows that never scroll), built once with its lines.
    const QString identifier = QStringLiteral("ZQAboutPage%1").arg(indexPath.row);
    // The identifier includes the row, so a reused cell already carries its own row's text and
    // lines and is returned unchanged.
    if (kit::TableViewCell *cell = table->dequeueReusableCell(identifier)) return cell;
    auto *cell = new kit::TableViewCell;
    cell->setReuseIdentifier(identifier);
    cell->setBackgroundColor(Qt::white);
    cell->setAccessory(kit::CellAccessory::DisclosureIndicator);
    cell->textLabel()->setFontSize(15);
    // Row 0 draws only its top line and row 1 draws both lines, so the edge between the two rows
    // carries one line, not two.
    aboutpage::addAboutLine(cell->contentView(), true);
    if (indexPath.row == 1) aboutpage::addAboutLine(cell->contentView(), false);
    cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("功能介绍") : QStringLiteral("软件使用协议"));
    return cell;
}

void ZQBiddingAboutViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    kit::NavigationController *nav = navigationController();
    // Rows outside 0 and 1, or a page with no navigation controller, get only the deselect above.
    if (!nav || indexPath.row < 0 || indexPath.row > 1) return;
    const QString next = indexPath.row == 0 ? QStringLiteral("ZQBiddingFunctionViewController")
                                            : QStringLiteral("ZQBidProtocolViewController");
    // Nothing is pushed when PageFactory has no page for the name.
    if (auto page = PageFactory::create(next)) nav->pushPage(page, true);
}

void ZQBiddingAboutViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseStaticViewController::showMessageBar(model);
    // The base class has already handled the bar. It slides into view here only when it should be
    // shown and the page is on screen.
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    moveBanner(ZQBiddingMessageBar::kHeight);
}

void ZQBiddingAboutViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseStaticViewController::hideMessageBar(model);
    if (isViewLoaded()) moveBanner(0);
}

// Sets the bar's bottom edge `bottom` points below the top of the page view, then animates the
// layout over 0.2 seconds. kHeight brings the whole bar into view; 0 puts its bottom at the top
// edge. The animation runs even when there is no bar.
void ZQBiddingAboutViewController::moveBanner(double bottom)
{
    QWidget *root = view();
    if (ZQBiddingMessageBar *bar = messageBar())
        kit::updateConstraints(bar, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(root)).offset(bottom); });
    kit::animateLayout(root, aboutpage::slideSeconds);
}
