/*
 * Builds the franchise and investment row: three fixed captions in a left column, each followed by
 * its value, then the customer's name, all on the order card. The first caption hangs from the
 * card's upper line. The second and third captions share its left edge and width, and the third is
 * centred on the keywords, which wrap over as many lines as they need. The name goes below both
 * the keywords' caption and the keywords, and finishCard receives it. fillRow sets only the three
 * values and the name.
 */
#include "myorders/rows/ZQWaitJoinInvestOrderCell.h"

#include "myorders/rows/ZQWaitJoinInvestOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace joinInvestCellStyle {
// Only the first caption gets this width; the others copy it through widthOf. So every value
// starts 75 + 5 = 80 past the time label's left edge.
constexpr double captionWidth = 75;
constexpr double captionToValue = 5;
constexpr double keywordsRightInset = 20;
} // namespace joinInvestCellStyle

} // namespace

// Unlike the other rows, this one gives the base a name for the time label rather than a height.
ZQWaitJoinInvestOrderCell::ZQWaitJoinInvestOrderCell(QWidget *parent)
    : OrderRowCell({.timeName = QStringLiteral("createTimeLabel")}, parent)
{
    consultCategoryFrontLabel_ = card().addLabel(QStringLiteral("consultCategoryFrontLabel"));
    // The captions get their texts once, here; fillRow never changes them.
    consultCategoryFrontLabel_->setText(QStringLiteral("咨询类别:"));
    consultCategoryLabel_ = card().addLabel(QStringLiteral("consultCategoryLabel"));
    budgetFrontLabel_ = card().addLabel(QStringLiteral("budgetFrontLabel"));
    budgetFrontLabel_->setText(QStringLiteral("投资预算:"));
    budgetLabel_ = card().addLabel(QStringLiteral("budgetLabel"));
    investKeywordsFrontLabel_ = card().addLabel(QStringLiteral("investKeywordsFrontLabel"));
    investKeywordsFrontLabel_->setText(QStringLiteral("投资意向:"));
    investKeywordsLabel_ = card().addLabel(QStringLiteral("investKeywordsLabel"));
    // Zero lines with word wrap lets the keywords grow downward. Their width is fixed by the
    // caption on the left and the 20 inset on the right, so a long list breaks into several lines
    // instead of being cut.
    investKeywordsLabel_->setNumberOfLines(0);
    investKeywordsLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    kit::makeConstraints(consultCategoryFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card().timeLabel()));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        make.width().equalTo(joinInvestCellStyle::captionWidth);
    });
    kit::makeConstraints(consultCategoryLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(consultCategoryFrontLabel_)).offset(joinInvestCellStyle::captionToValue);
        make.centerY().equalTo(kit::centerYOf(consultCategoryFrontLabel_));
    });
    kit::makeConstraints(budgetFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(consultCategoryFrontLabel_));
        make.top().equalTo(kit::bottomOf(consultCategoryFrontLabel_)).offset(OrderCard::kRowGap);
        make.width().equalTo(kit::widthOf(consultCategoryFrontLabel_));
    });
    kit::makeConstraints(budgetLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(budgetFrontLabel_)).offset(joinInvestCellStyle::captionToValue);
        make.centerY().equalTo(kit::centerYOf(budgetFrontLabel_));
    });
    kit::makeConstraints(investKeywordsFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(budgetFrontLabel_));
        // The keywords' caption has no top of its own. It follows the keywords' vertical centre,
        // so beside three lines of keywords it sits by the middle one.
        make.centerY().equalTo(kit::centerYOf(investKeywordsLabel_));
        make.width().equalTo(kit::widthOf(consultCategoryFrontLabel_));
    });
    kit::makeConstraints(investKeywordsLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(investKeywordsFrontLabel_)).offset(joinInvestCellStyle::captionToValue);
        // The keywords hang from the budget value, which is centred on the budget caption, one row
        // gap lower.
        make.top().equalTo(kit::bottomOf(budgetLabel_)).offset(OrderCard::kRowGap);
        // This right edge sets the width the keywords wrap to.
        make.right().equalTo(kit::rightOf(frame)).offset(-joinInvestCellStyle::keywordsRightInset);
    });
    // The name row hangs 10 below the keywords' caption, and never higher than 10 below the
    // keywords themselves: keywords over several lines would otherwise run into it.
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(investKeywordsFrontLabel_));
        make.top().equalTo(kit::bottomOf(investKeywordsFrontLabel_)).offset(OrderCard::kRowGap).priorityHigh();
        // With one line of keywords, both tops agree. With several lines, the keywords end below
        // their caption, this required bound wins over the High equality, and the name drops to
        // one row gap under the keywords.
        make.top().greaterThanOrEqualTo(kit::bottomOf(investKeywordsLabel_)).offset(OrderCard::kRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    finishCard(customerNameLabel_);
}

ZQWaitJoinInvestOrderCell::~ZQWaitJoinInvestOrderCell() = default;

void ZQWaitJoinInvestOrderCell::fillRow(const ZQOrderModel &row)
{
    const auto *model = dynamic_cast<const ZQWaitJoinInvestOrderModel *>(&row);
    // A model of another type returns here; the captions and the earlier values stay.
    if (!model) return;
    consultCategoryLabel_->setText(model->consultCategory());
    budgetLabel_->setText(model->budget());
    investKeywordsLabel_->setText(model->investKeywords());
    customerNameLabel_->setText(model->customerName());
}
