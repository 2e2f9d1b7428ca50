/*
 * Builds the row of a franchise and investment bid on a card with a state column, and fills it
 * from the row's model. The constructor makes two caption labels and two value labels and fixes
 * their constraints once, after the header is laid out. updateDetails() only sets texts, so it can
 * run again for each model the cell is given.
 */
#include "bidlist/cells/ZQBidServiceJoinInvestCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceJoinInvestModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceJoinInvestCell::ZQBidServiceJoinInvestCell() : BidCategoryCell(stateColumnCard())
{
    budgetFrontLabel_ = parts().detailLabel();
    budgetFrontLabel_->setText(BidCellStyle::investBudgetCaption);
    investKeywordsFrontLabel_ = parts().detailLabel();
    investKeywordsFrontLabel_->setText(BidCellStyle::investKeywordsCaption);
    budgetLabel_ = parts().detailLabel();
    investKeywordsLabel_ = parts().detailLabel();
    // Zero lines with word wrap lets the keywords take as many lines as their text needs.
    investKeywordsLabel_->setNumberOfLines(0);
    investKeywordsLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    QWidget *column = parts().middleLine();
    // Both captions get the same fixed width, so the budget and the keywords start at the same x.
    kit::makeConstraints(budgetFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(cardView)).offset(BidCellStyle::inset);
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::detailTop);
        make.width().equalTo(BidCellStyle::investCaptionWidth);
    });
    kit::makeConstraints(budgetLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(budgetFrontLabel_));
        // With no fixed right edge, the budget keeps its natural width up to the bound set on the
        // next line.
        make.left().equalTo(kit::rightOf(budgetFrontLabel_)).offset(BidCellStyle::investCaptionGap);
        // Its natural width, but never into the state column.
        make.right().lessThanOrEqualTo(kit::leftOf(column)).offset(-BidCellStyle::keywordsToColumn);
    });
    kit::makeConstraints(investKeywordsFrontLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(cardView)).offset(BidCellStyle::inset);
        make.centerY().equalTo(kit::centerYOf(investKeywordsLabel_));
        // The card's bottom hangs from this caption, which is centred on the keywords label, so
        // the card grows with each wrapped line of keywords.
        make.bottom().equalTo(kit::bottomOf(cardView)).offset(-BidCellStyle::investBottom);
        make.width().equalTo(BidCellStyle::investCaptionWidth);
    });
    kit::makeConstraints(investKeywordsLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(budgetFrontLabel_)).offset(BidCellStyle::keywordsTop);
        make.left().equalTo(kit::rightOf(investKeywordsFrontLabel_)).offset(BidCellStyle::investCaptionGap);
        // The right edge is fixed here, unlike the budget's, so the wrapping has a width to break
        // at.
        make.right().equalTo(kit::leftOf(column)).offset(-BidCellStyle::keywordsToColumn);
    });
}

void ZQBidServiceJoinInvestCell::updateDetails()
{
    // A model of any other type leaves every label as it was.
    const auto *m = dynamic_cast<const ZQBidServiceJoinInvestModel *>(bidModel());
    if (!m) return;
    parts().titleLabel()->setText(m->title());
    parts().timeLabel()->setText(m->time());
    budgetLabel_->setText(m->budget());
    investKeywordsLabel_->setText(m->investKeywords());
}
