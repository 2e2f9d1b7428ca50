/*
 * Builds the help page's customer-service bar and lays it out with constraints: a caption across
 * the top with a hairline on each side, and a grey panel below holding a framed button (telephone
 * icon plus the hotline in red) and the working-hours line. The constructor makes every subview,
 * styles it, nests it, constrains it, and wires the button's touchUpInside to callPhone. callPhone
 * dials nothing itself: it hands the number label's text to the weakly held delegate, so the
 * number shown is the number dialled.
 */
#include "usercenter/help/ZQBidHelpPageBottomView.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"

namespace {
namespace helpbar {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QColor hairline = kit::rgb(223, 223, 223);
const QColor caption = kit::rgb(166, 166, 166);
const QColor hours = kit::rgb(190, 190, 190);
const QColor numberRed = kit::rgb(225, 47, 55);
constexpr double hairlineHeight = 0.5;
constexpr double captionGap = 5;
// The caption sits on the hairlines, inside the bar (a widget shows nothing outside itself).
constexpr double hairlineTop = 8;
// captionHeight 16 is twice hairlineTop, so the hairlines at 8 run through the caption's vertical
// middle.
constexpr double captionHeight = 16;
constexpr double captionMinWidth = 10;
constexpr double buttonTop = 20;
constexpr double buttonWidth = 214;
constexpr double buttonHeight = 44;
constexpr double iconLeft = 15;
constexpr double iconInset = 9;
constexpr double iconWidth = 25;
constexpr double numberLeft = 11;
constexpr double numberRight = 15;
constexpr double numberHeight = 28;
constexpr double hoursTop = 20;
constexpr double hoursHeight = 16;
} // namespace helpbar
} // namespace

// This constant is also the number label's initial text, and callPhone reads that label, so
// changing it changes both what is shown and what is dialled.
const QString ZQBidHelpPageBottomView::kCustomerServiceNumber = QStringLiteral("400-010-5858");

ZQBidHelpPageBottomView::ZQBidHelpPageBottomView(QWidget *parent) : kit::View(parent)
{
    leftSeperateLine_ = new kit::View;
    topTitleLabel_ = new kit::Label(QStringLiteral("直接拔打客服电话"));
    rightSeperateLine_ = new kit::View;
    mainView_ = new kit::View;
    phoneViewButton_ = new kit::Button;
    phoneIconView_ = new kit::ImageView(kit::Image::named(QStringLiteral("userCenter_helpPhone_icon")));
    phoneNumberLabel_ = new kit::Label(kCustomerServiceNumber);
    workTimeLabel_ = new kit::Label(QStringLiteral("客服工作时间：周一至周日9:00-18:00"));

    setBackgroundColor(Qt::white);
    mainView_->setBackgroundColor(helpbar::pageGrey);
    leftSeperateLine_->setBackgroundColor(helpbar::hairline);
    rightSeperateLine_->setBackgroundColor(helpbar::hairline);
    topTitleLabel_->setTextColor(helpbar::caption);
    topTitleLabel_->setFontSize(12);
    topTitleLabel_->setTextAlignment(kit::TextAlignment::Center);
    phoneViewButton_->setObjectName(QStringLiteral("phoneViewButton"));
    phoneViewButton_->setBackgroundColor(Qt::white);
    phoneViewButton_->setBorder(0.5, helpbar::numberRed);
    phoneViewButton_->setCornerRadius(4);
    phoneNumberLabel_->setTextColor(helpbar::numberRed);
    phoneNumberLabel_->setFontSize(22);
    // The icon and the number ignore touches, so a tap over either still reaches the button and
    // fires touchUpInside.
    phoneNumberLabel_->setUserInteractionEnabled(false);
    phoneIconView_->setUserInteractionEnabled(false);
    workTimeLabel_->setTextColor(helpbar::hours);
    workTimeLabel_->setFontSize(12);
    connect(phoneViewButton_, &kit::Control::touchUpInside, this, &ZQBidHelpPageBottomView::callPhone);

    addSubview(leftSeperateLine_);
    addSubview(topTitleLabel_);
    addSubview(rightSeperateLine_);
    addSubview(mainView_);
    mainView_->addSubview(phoneViewButton_);
    mainView_->addSubview(workTimeLabel_);
    phoneViewButton_->addSubview(phoneIconView_);
    phoneViewButton_->addSubview(phoneNumberLabel_);
    // The caption (0 to 16) was added before mainView_, which starts at 8.5, so without this the
    // grey panel would paint over the caption's lower half.
    bringSubviewToFront(topTitleLabel_);

    kit::makeConstraints(leftSeperateLine_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(this);
        make.top().equalTo(this).offset(helpbar::hairlineTop);
        make.height().equalTo(helpbar::hairlineHeight);
        // Each hairline stops 5 short of the caption, whose width comes from its text (at least
        // 10), so the lines shorten or lengthen with it.
        make.right().equalTo(kit::leftOf(topTitleLabel_)).offset(-helpbar::captionGap);
    });
    kit::makeConstraints(topTitleLabel_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(this);
        make.top().equalTo(this);
        make.height().equalTo(helpbar::captionHeight);
        make.width().greaterThanOrEqualTo(helpbar::captionMinWidth);
    });
    kit::makeConstraints(rightSeperateLine_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(topTitleLabel_)).offset(helpbar::captionGap);
        make.top().equalTo(this).offset(helpbar::hairlineTop);
        make.right().equalTo(this);
        make.height().equalTo(helpbar::hairlineHeight);
    });
    kit::makeConstraints(mainView_, [&](kit::ConstraintMaker &make) {
        make.left().bottom().equalTo(this);
        make.top().equalTo(kit::bottomOf(leftSeperateLine_));
        make.width().equalTo(this);
    });
    kit::makeConstraints(phoneViewButton_, [&](kit::ConstraintMaker &make) {
        // Centred on the bar rather than on its parent; the two centres coincide because mainView_
        // spans the bar's full width from its left. The top is 16 + 20 = 36 in bar coordinates, so
        // the 44-high button ends at 80.
        make.centerX().equalTo(this);
        make.top().equalTo(kit::bottomOf(topTitleLabel_)).offset(helpbar::buttonTop);
        make.size().equalTo(QSizeF(helpbar::buttonWidth, helpbar::buttonHeight));
    });
    kit::makeConstraints(phoneIconView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(phoneViewButton_).offset(helpbar::iconLeft);
        // Inset 9 at top and bottom of the 44-high button, so the icon is 26 high and 25 wide.
        make.top().equalTo(phoneViewButton_).offset(helpbar::iconInset);
        make.bottom().equalTo(phoneViewButton_).offset(-helpbar::iconInset);
        make.width().equalTo(helpbar::iconWidth);
    });
    kit::makeConstraints(phoneNumberLabel_, [&](kit::ConstraintMaker &make) {
        // The number spans from 15 + 25 + 11 = 51 to 214 − 15 = 199, leaving 148 across for the
        // 22-point text.
        make.left().equalTo(kit::rightOf(phoneIconView_)).offset(helpbar::numberLeft);
        make.right().equalTo(phoneViewButton_).offset(-helpbar::numberRight);
        make.centerY().equalTo(phoneViewButton_);
        make.height().equalTo(helpbar::numberHeight);
    });
    kit::makeConstraints(workTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(mainView_);
        // The hours line starts 20 below the button, at 100, and ends at 116 of the bar.
        make.top().equalTo(kit::bottomOf(phoneViewButton_)).offset(helpbar::hoursTop);
        make.height().equalTo(helpbar::hoursHeight);
    });
}

ZQBidHelpPageBottomView::~ZQBidHelpPageBottomView() = default;

void ZQBidHelpPageBottomView::callPhone()
{
    // The weak reference yields null once the delegate is gone, and then the tap does nothing; the
    // number is read from the label at tap time.
    if (ZQHelpCallPhoneDelegate *delegate = phoneDelegate_.get()) delegate->callPhoneWithPhoneNumber(phoneNumberLabel_->text());
}
