/*
 * Rest-mode list page: a BidListPage in ZQUserServiceTypeRelax mode, with its own pull texts and
 * warning and the empty view at the screen's centre. Section 0 gets a header holding a framed note
 * about rest mode. The table reloads once the source is installed, so that header, sized by
 * heightForHeader, appears. viewForHeader builds a new header on each call and keeps the latest in
 * headerView_.
 */
#include "bidlist/pages/ZQBiddingRelaxStateViewController.h"

#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace relaxPageStyle {
const QColor background = kit::rgb(246, 247, 249);
constexpr double headerHeight = 55;
constexpr double noteHeight = 45;
constexpr double noteTop = 10;
constexpr double noteSide = 10;
constexpr double noteFont = 12;
const QString frameImage = QStringLiteral("myOder_frameView_icon");
} // namespace relaxPageStyle
} // namespace

const QString ZQBiddingRelaxStateViewController::kWarning =
    QStringLiteral("您当前无法接收消息，容易错过新订单。您可到手机设置-通知-Belvix中，开启所有消息通知。");
const QString ZQBiddingRelaxStateViewController::kNote =
    QStringLiteral("休息模式不弹窗播报新订单，如需请切换至服务模式。");

ZQBiddingRelaxStateViewController::ZQBiddingRelaxStateViewController()
    : BidListPage(ZQUserServiceTypeRelax, {.headerPulling = QStringLiteral("松开接收新订单"),
                                           .headerRefreshing = QStringLiteral("正在接收新订单..."),
                                           .warning = kWarning,
                                           .emptyRaise = 0})
{}

void ZQBiddingRelaxStateViewController::initTableViewSource()
{
    BidListPage::initTableViewSource();
    // The reload is skipped while no table exists.
    if (tableView()) tableView()->reloadData();
}

double ZQBiddingRelaxStateViewController::heightForHeader(kit::TableView *, int section)
{
    // Only section 0 has a header, 55 points high; every other section gets 0.
    return section == 0 ? relaxPageStyle::headerHeight : 0;
}

QWidget *ZQBiddingRelaxStateViewController::viewForHeader(kit::TableView *, int section)
{
    if (section != 0) return nullptr;
    auto *header = new kit::View;
    header->setBackgroundColor(relaxPageStyle::background);
    header->setFrame(QRectF(0, 0, kit::Screen::size().width(), relaxPageStyle::headerHeight));
    auto *frame = new kit::ImageView(header);
    const kit::Image image = OVCommonTools::imageNamed(relaxPageStyle::frameImage);
    // The stretch caps are half the image's size, so a 40x30 image gives caps of 20 and 15 and
    // stretches from its middle.
    frame->setImage(image.stretchable(int(image.size().width() / 2), int(image.size().height() / 2)));
    auto *note = new kit::Label(header);
    note->setText(kNote);
    note->setFontSize(relaxPageStyle::noteFont);
    note->setTextColor(Qt::black);
    note->setTextAlignment(kit::TextAlignment::Center);
    note->setBackgroundColor(Qt::transparent);
    kit::makeConstraints(frame, [&](kit::ConstraintMaker &make) {
        make.height().equalTo(relaxPageStyle::noteHeight);
        // The frame starts 10 below the header's top and is 45 high, so 10 + 45 fills the 55-point
        // header to its bottom.
        make.top().equalTo(header).offset(relaxPageStyle::noteTop);
        make.bottom().equalTo(header);
        make.left().equalTo(header).offset(relaxPageStyle::noteSide);
        make.right().equalTo(header).offset(-relaxPageStyle::noteSide);
    });
    kit::makeConstraints(note, [&](kit::ConstraintMaker &make) { make.edges().equalTo(frame); });
    // Only the most recently built header is kept.
    headerView_ = header;
    return header;
}
