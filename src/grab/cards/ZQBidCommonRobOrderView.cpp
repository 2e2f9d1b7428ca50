/*
 * Builds the generic card with its own outlet names and a title 72 points wide, hands the rows
 * view to the base card as its attribute container, and lays the footer out below it.
 * configViewWithData fills the title and prices for any model, but updates the rows only for a
 * ZQBidCommonRobOrderModel.
 */
#include "grab/cards/ZQBidCommonRobOrderView.h"

#include "grab/cards/ZQBidCommonRobOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

namespace {
constexpr double kMargin = 20;
// Without items nothing else sets the rows' height; the lowest priority keeps it 0 then (and
// never below: measured, the card would give way there).
constexpr double kEmptyRowsPriority = 1;
} // namespace

ZQBidCommonRobOrderView::ZQBidCommonRobOrderView(QWidget *parent) : ZQBiddingRobOrderView(parent)
{
    setObjectName(QStringLiteral("ZQBidCommonRobOrderView"));
    buildParts({.title = QStringLiteral("titleLabel"),
                .marker = QStringLiteral("comingLabel"),
                .timer = QStringLiteral("timeLabel"),
                .price = QStringLiteral("priceLabel"),
                .orgPrice = QStringLiteral("orgPriceLabel"),
                .rob = QStringLiteral("robButton"),
                .next = QStringLiteral("nextButton"),
                .speech = QStringLiteral("speechButton")},
               kTitleWidth);
    auto *rows = new kit::View(this);
    rows->setObjectName(QStringLiteral("attriView"));
    setAttriView(rows);

    layoutHeader();
    kit::makeConstraints(rows, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(titleLabel())).offset(kRowsGap);
        make.left().equalTo(kit::leftOf(titleLabel()));
        make.right().equalTo(kit::rightOf(this)).offset(-kMargin);
        // The two height rules work together: the height is at least zero at all times, and
        // exactly zero only at priority 1. Attribute labels inside can therefore stretch the view,
        // while an empty view collapses.
        make.height().greaterThanOrEqualTo(0.0);
        make.height().equalTo(0.0).priority(kEmptyRowsPriority);
    });
    layoutFooter(rows, kGrabGap);
}

void ZQBidCommonRobOrderView::configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model)
{
    ZQBiddingRobOrderView::configViewWithData(model);
    if (!model) return;
    titleLabel()->setText(model->title());
    fillPrices(*model, false);
    const auto common = std::dynamic_pointer_cast<ZQBidCommonRobOrderModel>(model);
    if (!common) return;
    // The layout runs at once only when updateAttributes reports true; a model of another class
    // leaves the rows as they were.
    if (updateAttributes(common->attriArray(), common->attriPerLineArray())) kit::layoutIfNeeded(this);
}
