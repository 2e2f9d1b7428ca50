/*
 * Lays out one text notice's page. A scroll view fills the page and holds a single column view;
 * the column holds a time pill at the top and, below it, a bordered box with the title and the
 * content. fitContent sets the column's frame and the scroll view's content size from the column's
 * fitting height at the scroll view's width. It runs after the views are built and again on
 * appearing and on each layout pass, so the text breaks anew whenever the width changes.
 * viewDidLoad reads the title once, so setTextTitle must be called before the page loads to take
 * effect.
 */
#include "messages/notices/ZQBidTextDetailViewController.h"

#include "messages/notices/ZQBidSystemInfoModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/ReadableColumn.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace textnotice {
// The box's top is pillTop + pillHeight + boxTop = 35 + 20 + 20 = 75 below the column's top.
constexpr double pillTop = 35;
constexpr double pillHeight = 20;
constexpr double pillPadding = 8;
constexpr double boxTop = 20;
constexpr double boxInset = 15;
constexpr double textInset = 10;
constexpr double textGap = 15;
constexpr double bottomMargin = 20;
// Width handed to kit::makeReadableColumn; the box is inset 15 on each side of that column.
constexpr double readableWidth = 640;
const QColor pillColor = kit::rgb(207, 207, 207);
const QColor borderColor = kit::rgb(233, 233, 233);
const QColor textColor = kit::rgb(128, 128, 128);
} // namespace textnotice
} // namespace

// The model may be null; subViews then fills the time, title and content with empty texts.
ZQBidTextDetailViewController::ZQBidTextDetailViewController(std::shared_ptr<ZQBidSystemInfoModel> sysModel)
    : sysModel_(std::move(sysModel))
{
}

ZQBidTextDetailViewController::~ZQBidTextDetailViewController() = default;

void ZQBidTextDetailViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    // An empty or unset title falls back to "系统通知".
    setTitle(OVCommonTools::isEmptyString(textTitle_) ? QStringLiteral("系统通知") : textTitle_);
    // subViews creates new views on each call, so it runs only here, once.
    subViews();
}

void ZQBidTextDetailViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
    fitContent();
}

void ZQBidTextDetailViewController::viewDidAppear(bool animated)
{
    ZQBaseStaticViewController::viewDidAppear(animated);
    fitContent();
}

void ZQBidTextDetailViewController::viewWillLayoutSubviews()
{
    ZQBaseStaticViewController::viewWillLayoutSubviews();
    fitContent(); // the text breaks anew at the new width
}

void ZQBidTextDetailViewController::subViews()
{
    namespace c = textnotice;
    scrollView_ = new kit::ScrollView;
    scrollView_->setObjectName(QStringLiteral("textNoticeScroll"));
    // The page does not bounce when its content fits.
    scrollView_->setAlwaysBounceVertical(false);
    addFillingSubview(scrollView_);
    // The column is laid out by its own constraints at the page's width; the scroll view
    // scrolls it when it is taller than the page.
    column_ = new kit::View;
    scrollView_->addSubview(column_);

    timeLabelView_ = new kit::View(column_);
    timeLabelView_->setBackgroundColor(c::pillColor);
    timeLabelView_->setCornerRadius(4);
    timeLabel_ = new kit::Label(timeLabelView_);
    timeLabel_->setTextColor(Qt::white);
    timeLabel_->setFontSize(12);
    timeLabel_->setText(sysModel_ ? sysModel_->time() : QString());
    // The pill is centred in the column, and its width follows the label plus 8 on each side.
    kit::makeConstraints(timeLabelView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(column_).offset(c::pillTop);
        make.centerX().equalTo(column_);
        make.height().equalTo(c::pillHeight);
    });
    kit::makeConstraints(timeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(timeLabelView_);
        make.left().equalTo(timeLabelView_).offset(c::pillPadding);
        make.right().equalTo(timeLabelView_).offset(-c::pillPadding);
    });

    // In a wide window the notice's lines keep a readable length, the box centred.
    kit::View *readable = kit::makeReadableColumn(column_, c::readableWidth);
    contentView_ = new kit::View(column_);
    contentView_->setBackgroundColor(Qt::white);
    contentView_->setCornerRadius(4);
    contentView_->setBorder(1, c::borderColor);
    kit::makeConstraints(contentView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(readable).offset(c::boxInset);
        make.right().equalTo(readable).offset(-c::boxInset);
        make.top().equalTo(kit::bottomOf(timeLabelView_)).offset(c::boxTop);
        // The bottom is only bounded, so a column fitted to its content ends at least 20 below the
        // box.
        make.bottom().lessThanOrEqualTo(column_).offset(-c::bottomMargin);
    });
    titleLabel_ = new kit::Label(contentView_);
    titleLabel_->setTextColor(Qt::black);
    titleLabel_->setFontSize(14);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setText(sysModel_ ? sysModel_->title() : QString());
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView_).offset(c::textInset);
        make.right().equalTo(contentView_).offset(-c::textInset);
        make.top().equalTo(contentView_).offset(c::textGap);
    });
    textLabel_ = new kit::Label(contentView_);
    textLabel_->setTextColor(c::textColor);
    textLabel_->setFontSize(13);
    // Zero lines lets the content wrap over as many lines as it needs; the title above stays on
    // one line.
    textLabel_->setNumberOfLines(0);
    textLabel_->setText(sysModel_ ? sysModel_->content() : QString());
    kit::makeConstraints(textLabel_, [&](kit::ConstraintMaker &make) {
        // The content starts at the title's left edge, 10 inside the box.
        make.left().equalTo(kit::leftOf(titleLabel_));
        make.right().equalTo(contentView_).offset(-c::textInset);
        make.top().equalTo(kit::bottomOf(titleLabel_)).offset(c::textGap);
        // The box's height follows its text: 15 + title + 15 + content + 15.
        make.bottom().equalTo(contentView_).offset(-c::textGap);
    });
    fitContent();
}

void ZQBidTextDetailViewController::fitContent()
{
    // Calls that come before subViews has built the views, such as an early layout pass, do
    // nothing.
    if (!scrollView_ || !column_) return;
    kit::layoutIfNeeded(view());
    // Before the first layout the scroll view's width is 0, so the screen's width is used.
    const double width = scrollView_->width() > 0 ? scrollView_->width() : kit::Screen::size().width();
    const double height = kit::fittingSize(column_, width).height();
    column_->setFrame(QRectF(0, 0, width, height));
    scrollView_->setContentSize(QSizeF(width, height));
    // A second layout pass places the column's subviews inside its new frame.
    kit::layoutIfNeeded(column_);
}
