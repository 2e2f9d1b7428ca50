#pragma once

#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"

#include <QPointer>

#include <functional>

// An image view that runs blocks when it is tapped: a transparent cover button over the whole
// view takes the release inside it and runs the tap block, then the highlight block (neither
// runs on the press). The evidence grid's tiles are made of it.
//
//   auto *tile = new ZQBidTapImageView;
//   tile->setTapBlock([grid, i] { … report tile i … });
//
// The cover button is made once, by the first block set; setting a block again replaces the
// earlier one. Subviews added after the cover (a delete badge) lie above it and take their own
// taps. Main thread only.
class ZQBidTapImageView : public kit::ImageView {
    Q_OBJECT
public:
    using Block = std::function<void()>;

    explicit ZQBidTapImageView(QWidget *parent = nullptr);
    ~ZQBidTapImageView() override;

    // Turns user interaction on, adds the cover button and keeps the block.
    void setTapBlock(Block block);
    Block tapBlock() const { return tapBlock_; }
    // Keeps the block and adds the cover button (user interaction is left as it is).
    void setHighlightBlock(Block block);
    Block highlightBlock() const { return highlightBlock_; }
    kit::Button *coverButton() const { return coverButton_; }

    void didTap();
    void buttonHighlight();

private:
    void p_addCoverButton();

    Block tapBlock_;
    Block highlightBlock_;
    QPointer<kit::Button> coverButton_;
};
