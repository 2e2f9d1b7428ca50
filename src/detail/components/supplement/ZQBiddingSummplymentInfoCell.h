#pragma once

#include "detail/framework/ZQDetailBaseComponent.h"

#include "kit/ui/views/ScrollView.h"

class DetailTextView;

// The bid detail's supplement: the heading and the special request ("未填写" when empty) in a
// box of fixed height (`specialRequestTextView` marks its place) where a long request scrolls.
// A small bar at the box's right edge hints at more text: shown when the request, measured at
// a width of 280 points, is 80 points high or more; hidden while the merchant drags the text
// and shown again when the drag ends. The row keeps its height whatever the request.
//
//   cell->setCellModel(model);
//   cell->updateCell();
//   bool more = cell->specialTextViewScrollBar()->isVisible();
//
// Main thread only.
class ZQBiddingSummplymentInfoCell : public ZQDetailBaseComponent, public kit::ScrollViewDelegate {
    Q_OBJECT
public:
    ZQBiddingSummplymentInfoCell();
    ~ZQBiddingSummplymentInfoCell() override;

    kit::Label *titleLabel() const { return titleLabel_; }
    kit::Label *specialRequestFrontLabel() const { return specialRequestFrontLabel_; }
    kit::View *specialRequestTextView() const { return specialRequestTextView_; }
    DetailTextView *specialRequestContentTextView() const { return specialRequestContentTextView_; }
    kit::View *specialTextViewScrollBar() const { return specialTextViewScrollBar_; }
    kit::View *containerView() const { return containerView_; }
    kit::View *separateView() const { return separateView_; }
    // Whether the hint bar is set to show (also while the cell is off screen).
    bool isScrollBarShown() const { return scrollBarShown_; }

    void updateCell() override;
    void resetCell() override;

    // kit::ScrollViewDelegate (the request's text view)
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView *scrollView, bool willDecelerate) override;

    static constexpr double kMeasureWidth = 280; // the request is measured at this width
    static constexpr double kMoreHeight = 80;    // … and from this height on hints at more
    static constexpr double kBoxHeight = 80;     // the request box
    static constexpr double kBarWidth = 3;
    static constexpr double kBarHeight = 30;
    static constexpr double kBarInset = 3;       // from the box's right edge
    static constexpr double kBarTop = 5;         // below the box's top

private:
    void showScrollBar(bool shown);

    kit::View *containerView_ = nullptr;
    kit::Label *titleLabel_ = nullptr;
    kit::View *separateView_ = nullptr;
    kit::Label *specialRequestFrontLabel_ = nullptr;
    kit::View *specialRequestTextView_ = nullptr;
    DetailTextView *specialRequestContentTextView_ = nullptr;
    kit::View *specialTextViewScrollBar_ = nullptr;
    bool scrollBarShown_ = true;
};
