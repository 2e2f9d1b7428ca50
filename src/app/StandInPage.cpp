#include "app/StandInPage.h"

#include "ui/pages/ShellRouting.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace standInStyle {
const QColor background = kit::rgb(248, 249, 250);
const QColor header = kit::rgb(215, 24, 42);
const QColor headerName = kit::rgb(255, 255, 255, 0.8);
const QColor rowTitle = kit::rgb(51, 51, 51);
const QColor rowDetail = kit::rgb(153, 153, 153);
const QColor emphasised = kit::rgb(215, 24, 42);
const QColor line = kit::rgb(223, 223, 223);
const QColor notice = kit::rgb(153, 153, 153);
constexpr double headerHeight = 150;
constexpr double avatarSide = 56;
constexpr double avatarLeft = 20;
constexpr double avatarTop = 44;
constexpr double nameLeft = 12;
constexpr double companySize = 17;
constexpr double nameSize = 13;
constexpr double rowsTop = 12;
constexpr double rowHeight = 50;
constexpr double rowMargin = 15;
constexpr double rowTitleSize = 16;
constexpr double rowDetailSize = 14;
constexpr double lineHeight = 0.5;
constexpr double noticeSize = 15;
constexpr double iconSide = 64;
constexpr double noticeGap = 14;
} // namespace standInStyle
} // namespace

StandInPage::StandInPage(QString title, QString notice, QList<Row> rows, Options options)
    : notice_(std::move(notice)), rows_(std::move(rows)), options_(options)
{
    setTitle(title);
}

StandInPage::~StandInPage() = default;

QList<kit::Button *> StandInPage::rowButtons() const
{
    QList<kit::Button *> buttons;
    for (const auto &b : rowButtons_)
        if (b) buttons << b;
    return buttons;
}

void StandInPage::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("StandInPage"));
    kit::View *root = pageView();
    root->setBackgroundColor(options_.embedded ? Qt::white : standInStyle::background);
    double width = kit::Screen::size().width();
    QWidget *above = nullptr;
    if (options_.header) {
        buildHeader();
        above = companyLabel_ ? companyLabel_->parentWidget() : nullptr;
        width = ShellRouting::shared()->userCenterViewOffset();
        if (width <= 0) width = kit::Screen::size().width();
    }
    if (!rows_.isEmpty()) buildRows(above, width);
    if (notice_.isEmpty()) return;

    auto *box = new kit::View;
    root->addSubview(box);
    kit::makeConstraints(box, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(root);
        make.centerY().equalTo(root).offset(-40);
        make.width().equalTo(width - 2 * standInStyle::rowMargin);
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
        make.left().right().bottom().equalTo(box);
    });
}

void StandInPage::buildHeader()
{
    kit::View *root = pageView();
    auto *band = new kit::View;
    band->setBackgroundColor(standInStyle::header);
    root->addSubview(band);
    kit::makeConstraints(band, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(root);
        make.height().equalTo(standInStyle::headerHeight);
    });
    auto *avatar = new kit::ImageView(kit::Image::named(QStringLiteral("userCenter_avatar")));
    band->addSubview(avatar);
    kit::makeConstraints(avatar, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(band).offset(standInStyle::avatarLeft);
        make.top().equalTo(band).offset(standInStyle::avatarTop);
        make.size().equalTo(QSizeF(standInStyle::avatarSide, standInStyle::avatarSide));
    });
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    companyLabel_ = new kit::Label(user ? user->userCompanyName() : QString());
    companyLabel_->setFont(kit::boldSystemFont(standInStyle::companySize));
    companyLabel_->setTextColor(Qt::white);
    band->addSubview(companyLabel_);
    const double right = ShellRouting::shared()->userCenterViewOffset();
    kit::makeConstraints(companyLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(avatar)).offset(standInStyle::nameLeft);
        make.bottom().equalTo(kit::centerYOf(avatar)).offset(-2);
        if (right > 0) make.right().lessThanOrEqualTo(kit::leftOf(band)).offset(right - standInStyle::rowMargin);
    });
    nameLabel_ = new kit::Label(user ? user->userName() : QString());
    nameLabel_->setFontSize(standInStyle::nameSize);
    nameLabel_->setTextColor(standInStyle::headerName);
    band->addSubview(nameLabel_);
    kit::makeConstraints(nameLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(companyLabel_));
        make.top().equalTo(kit::centerYOf(avatar)).offset(4);
    });
}

void StandInPage::buildRows(QWidget *above, double width)
{
    kit::View *root = pageView();
    QWidget *previous = above;
    for (int i = 0; i < rows_.size(); ++i) {
        const Row &row = rows_[i];
        auto *button = new kit::Button;
        button->setObjectName(QStringLiteral("standInRow%1").arg(i));
        button->setBackgroundColor(Qt::white);
        button->setTitle(row.title);
        button->setTitleFontSize(standInStyle::rowTitleSize);
        button->setTitleColor(row.emphasised ? standInStyle::emphasised : standInStyle::rowTitle);
        if (!row.emphasised) button->setContentHorizontalAlignment(kit::HorizontalAlignment::Left);
        button->setContentEdgeInsets({0, standInStyle::rowMargin, 0, standInStyle::rowMargin});
        root->addSubview(button);
        const bool gap = i == 0 || row.separated;
        kit::makeConstraints(button, [&](kit::ConstraintMaker &make) {
            if (previous) make.top().equalTo(kit::bottomOf(previous)).offset(gap ? standInStyle::rowsTop : 0);
            else make.top().equalTo(root).offset(standInStyle::rowsTop);
            make.left().equalTo(root);
            make.width().equalTo(width);
            make.height().equalTo(standInStyle::rowHeight);
        });
        auto *detail = new kit::Label;
        detail->setFontSize(standInStyle::rowDetailSize);
        detail->setTextColor(standInStyle::rowDetail);
        detail->setUserInteractionEnabled(false);
        button->addSubview(detail);
        kit::makeConstraints(detail, [&](kit::ConstraintMaker &make) {
            make.right().equalTo(button).offset(-standInStyle::rowMargin);
            make.centerY().equalTo(button);
        });
        auto *line = new kit::View;
        line->setBackgroundColor(standInStyle::line);
        line->setUserInteractionEnabled(false);
        button->addSubview(line);
        kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
            // A half-point line half a point above the row's bottom, so that it rounds into the row.
            make.left().equalTo(button).offset(standInStyle::rowMargin);
            make.right().equalTo(button);
            make.bottom().equalTo(button).offset(-standInStyle::lineHeight);
            make.height().equalTo(standInStyle::lineHeight);
        });
        if (row.action)
            connect(button, &kit::Control::touchUpInside, this, [this, i] {
                if (rows_[i].action) rows_[i].action(this);
            });
        rowButtons_ << button;
        rowDetails_ << detail;
        previous = button;
    }
    reloadRows();
}

void StandInPage::reloadRows()
{
    for (int i = 0; i < rows_.size() && i < rowDetails_.size(); ++i)
        if (rowDetails_[i]) rowDetails_[i]->setText(rows_[i].detail ? rows_[i].detail() : QString());
}

void StandInPage::updateSuccessWithNewPhone(const QString &) { reloadRows(); }

void StandInPage::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    if (options_.embedded) return;
    kit::NavigationController *nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(!options_.showsNavigationBar);
    if (nav->pages().size() > 1 && nav->pages().first().get() != this)
        navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] {
            if (kit::NavigationController *n = navigationController()) n->popPage(true);
        })));
}
