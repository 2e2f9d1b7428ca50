/*
 * Draws the grab bar: a caption, the grab price, an original price struck through only when it
 * differs from the grab price, and a grab button on the right. configWithAraray() reads the newest
 * page extras and sets the texts and the button's state. addTarget() connects the button's tap to
 * the page's action.
 */
#include "detail/pages/ZQBiddingBottomView.h"

#include "grab/rob/GrabButton.h"

#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/AttributedText.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

namespace {
namespace bottombar {
const QColor red = kit::rgb(225, 47, 55);
const QColor grey = kit::rgb(201, 201, 201);
const QColor background = kit::rgb(236, 236, 236);
const QColor caption = kit::rgb(128, 128, 128);
constexpr double opacity = 0.95;
constexpr double margin = 15;
constexpr double gap = 6;
constexpr double buttonWidth = 110;
constexpr double buttonHeight = 40;
constexpr double buttonRadius = 4;
constexpr double captionFontSize = 14;
constexpr double priceFontSize = 22;
constexpr double originalFontSize = 14;
constexpr double buttonFontSize = 17;
const QString previlage = QStringLiteral("previlage");
const QString originFee = QStringLiteral("originFee");
const QString bidState = QStringLiteral("bidState");
} // namespace bottombar
} // namespace

ZQBiddingBottomView::ZQBiddingBottomView(QWidget *parent)
    : kit::View(parent), priceFrontLabel_(new kit::Label(this)), priceLabel_(new kit::Label(this)),
      originalPriceLabel_(new kit::Label(this)), bidButton_(new kit::Button(this))
{
    setObjectName(QStringLiteral("ZQBiddingBottomView"));
    setBackgroundColor(bottombar::background);
    setAlpha(bottombar::opacity);

    priceFrontLabel_->setObjectName(QStringLiteral("priceFrontLabel"));
    priceFrontLabel_->setFontSize(bottombar::captionFontSize);
    priceFrontLabel_->setTextColor(bottombar::caption);
    priceFrontLabel_->setText(QStringLiteral("抢单价(元)"));
    priceLabel_->setObjectName(QStringLiteral("priceLabel"));
    priceLabel_->setFontSize(bottombar::priceFontSize);
    priceLabel_->setTextColor(bottombar::red);
    originalPriceLabel_->setObjectName(QStringLiteral("originalPriceLabel"));
    originalPriceLabel_->setFontSize(bottombar::originalFontSize);

    bidButton_->setObjectName(QStringLiteral("bidButton"));
    bidButton_->setBackgroundColor(bottombar::red);
    bidButton_->setCornerRadius(bottombar::buttonRadius);
    // Starts with no title; configWithAraray() sets "抢单" or "已抢完" from the bid state.
    bidButton_->setTitle(QString());
    bidButton_->setTitleColor(Qt::white);
    bidButton_->setTitleFontSize(bottombar::buttonFontSize);
    GrabButton::takeDoubleClickAsOneTap(bidButton_);

    kit::makeConstraints(priceFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(this)).offset(bottombar::margin);
        make.centerY().equalTo(kit::centerYOf(this));
    });
    kit::makeConstraints(priceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(priceFrontLabel_)).offset(bottombar::gap);
        make.centerY().equalTo(kit::centerYOf(this));
    });
    kit::makeConstraints(originalPriceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(priceLabel_)).offset(bottombar::gap);
        make.centerY().equalTo(kit::centerYOf(this));
        // The upper bound keeps the original price from running into the button: its right edge
        // stays at least 6 points left of the button.
        make.right().lessThanOrEqualTo(kit::leftOf(bidButton_)).offset(-bottombar::gap);
    });
    kit::makeConstraints(bidButton_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(this)).offset(-bottombar::margin);
        make.centerY().equalTo(kit::centerYOf(this));
        make.size().equalTo(QSizeF(bottombar::buttonWidth, bottombar::buttonHeight));
    });
}

ZQBiddingBottomView::~ZQBiddingBottomView() = default;

void ZQBiddingBottomView::configWithAraray(const QVariantList &extras)
{
    // An empty list leaves the bar as it was, including a button that still has no title before
    // the first extras arrive.
    if (extras.isEmpty()) return;
    // Only the last entry counts. That is the newest answer's "bottom_view_area", or its "log"
    // when that answer had no bottom area.
    const QVariant entry = extras.last();
    auto text = [&](const QString &key) {
        const QVariant v = kit::lookup(entry, key);
        // A missing key gives an empty text, so a missing price leaves the price label blank.
        return v.isValid() ? kit::describe(v) : QString();
    };
    const QString price = text(bottombar::previlage);
    const QString original = text(bottombar::originFee);
    priceLabel_->setText(price);
    originalPriceLabel_->setAttributedText(
        price == original ? kit::AttributedText()
                          : kit::AttributedText(original, kit::TextAttributes().setColor(bottombar::caption).setStrikeThrough()));

    // Only a bidState whose text is exactly "0" enables the button. A missing state, "1" or any
    // other value disables it and turns it grey.
    const bool open = text(bottombar::bidState) == QLatin1String("0");
    bidButton_->setEnabled(open);
    bidButton_->setBackgroundColor(open ? bottombar::red : bottombar::grey);
    bidButton_->setTitle(open ? QStringLiteral("抢单") : QStringLiteral("已抢完"));
}

void ZQBiddingBottomView::addTarget(std::function<void()> action)
{
    // The action is moved into the connection. Each call to addTarget() adds another connection,
    // so after two calls a single tap runs both actions.
    connect(bidButton_, &kit::Control::touchUpInside, this, [action = std::move(action)] {
        // An empty function is skipped rather than called.
        if (action) action();
    });
}
