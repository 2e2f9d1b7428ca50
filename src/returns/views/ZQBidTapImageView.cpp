#include "returns/views/ZQBidTapImageView.h"

#include "kit/ui/constraints/ConstraintMaker.h"

ZQBidTapImageView::ZQBidTapImageView(QWidget *parent) : kit::ImageView(parent) {}

ZQBidTapImageView::~ZQBidTapImageView() = default;

void ZQBidTapImageView::setTapBlock(Block block)
{
    setUserInteractionEnabled(true);
    p_addCoverButton();
    tapBlock_ = std::move(block);
}

void ZQBidTapImageView::setHighlightBlock(Block block)
{
    highlightBlock_ = std::move(block);
    p_addCoverButton();
}

void ZQBidTapImageView::p_addCoverButton()
{
    if (coverButton_ && coverButton_->parentWidget()) return;
    coverButton_ = new kit::Button;
    coverButton_->setObjectName(QStringLiteral("coverButton"));
    addSubview(coverButton_);
    kit::makeConstraints(coverButton_, [&](kit::ConstraintMaker &make) { make.edges().equalTo(this); });
    // The tap first, then the highlight, both on the release.
    connect(coverButton_, &kit::Control::touchUpInside, this, &ZQBidTapImageView::didTap);
    connect(coverButton_, &kit::Control::touchUpInside, this, &ZQBidTapImageView::buttonHighlight);
}

void ZQBidTapImageView::didTap()
{
    // A copy: the block may replace itself (or rebuild the grid that holds this tile).
    if (Block block = tapBlock_) block();
}

void ZQBidTapImageView::buttonHighlight()
{
    if (Block block = highlightBlock_) block();
}
