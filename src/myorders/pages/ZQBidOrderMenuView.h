#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QPointer>

// Who hears a tap on another tab's button: the my-orders page, which scrolls to that page.
class ZQBidOrderMenuViewDelegate : public kit::Referable {
public:
    ~ZQBidOrderMenuViewDelegate() override = default;
    // `index` 0, 1 or 2.
    virtual void homeMenuViewDidScrollToIndex(qint64 index) = 0;
};

// The tab menu of the my-orders page: three buttons ("待服务", "服务中", "已完成") side by side,
// a red rounded mark behind the current one, a hairline along the bottom.
//
//   auto *menu = new ZQBidOrderMenuView;
//   menu->setDelegate(page);
//   menu->setScrollOffset(scroll->contentOffset().x() / width);   // on every scroll
//
// setScrollOffset() takes the pages' position in page widths: the mark follows it at once,
// and no title is white while it is between pages; at exactly 0, 1 or 2 the menu settles in a
// 0.2-second layout animation, then that page's button is the current one (white title). A tap
// on another button asks the delegate to scroll; it selects nothing by itself (the scroll that
// follows does). A tap on the current button does nothing. Starts on button 1. Main thread.
class ZQBidOrderMenuView : public kit::View {
    Q_OBJECT
public:
    explicit ZQBidOrderMenuView(QWidget *parent = nullptr);
    ~ZQBidOrderMenuView() override;

    ZQBidOrderMenuViewDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ZQBidOrderMenuViewDelegate *delegate) { delegate_ = delegate; }

    double scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(double offset);

    // The tap action of the three buttons.
    void buttonClick(kit::Button *button);
    // Marks the button of the page reached as the current one.
    void animationFinish();
    void configCurrentButton(kit::Button *button);

    kit::View *indicatorView() const { return indicatorView_; }
    // Tags 1, 2, 3.
    kit::Button *button(int tag) const;
    kit::Button *lastButton() const { return lastButton_; }
    const kit::ConstraintRef &animationConstraint() const { return animationConstraint_; }

    static constexpr double kHeight = 48;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createButton();
    void placeIndicator();

    kit::View *indicatorView_ = nullptr;
    QList<kit::Button *> buttons_;
    kit::WeakRef<ZQBidOrderMenuViewDelegate> delegate_;
    double scrollOffset_ = 0;
    kit::ConstraintRef animationConstraint_;
    QPointer<kit::Button> lastButton_;
};
