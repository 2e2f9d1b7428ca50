#include "app/StandInPage.h"

#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace standInStyle {
const QColor background = kit::rgb(248, 249, 250);
const QColor notice = kit::rgb(153, 153, 153);
constexpr double margin = 15;
constexpr double noticeSize = 15;
constexpr double iconSide = 64;
constexpr double noticeGap = 14;
} // namespace standInStyle
} // namespace

StandInPage::StandInPage(QString title, QString notice) : notice_(std::move(notice)) { setTitle(title); }

StandInPage::~StandInPage() = default;

void StandInPage::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("StandInPage"));
    kit::View *root = pageView();
    root->setBackgroundColor(standInStyle::background);
    // The box's width comes from the screen, not from the page: on a 375-wide screen it is 375 − 2
    // × 15 = 345, whatever width the page itself has.
    const double width = kit::Screen::size().width();
    // Without a notice, the page stays empty except for its background.
    if (notice_.isEmpty()) return;

    auto *box = new kit::View;
    root->addSubview(box);
    kit::makeConstraints(box, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(root);
        make.centerY().equalTo(root).offset(-40);
        make.width().equalTo(width - 2 * standInStyle::margin);
    });
    auto *icon = new kit::ImageView(kit::Image::named(QStringLiteral("standin_icon")));
    box->addSubview(icon);
    kit::makeConstraints(icon, [&](kit::ConstraintMaker &make) {
        make.top().centerX().equalTo(box);
        make.size().equalTo(QSizeF(standInStyle::iconSide, standInStyle::iconSide));
    });
    auto *label = new kit::Label(notice_);
    label->setObjectName(QStringLiteral("standInNotice"));
    label->setFontSize(standInStyle::noticeSize);
    label->setTextColor(standInStyle::notice);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setNumberOfLines(0);
    box->addSubview(label);
    kit::makeConstraints(label, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(icon)).offset(standInStyle::noticeGap);
        // The label is pinned to the box's sides and bottom, so the box is as tall as the icon,
        // the gap and the wrapped text together.
        make.left().right().bottom().equalTo(box);
    });
}

void StandInPage::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    kit::NavigationController *nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(false);
    // A back button appears only where there is a page to go back to: a stack of more than one
    // page, with this one not at its root.
    if (nav->pages().size() > 1 && nav->pages().first().get() != this)
        navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] {
            if (kit::NavigationController *n = navigationController()) n->popPage(true);
        })));
}
