#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/views/View.h"

#include <QPointF>

class PVTapDetectingView;

// Taps on a PVTapDetectingView, with the point in the view.
class PVTapDetectingViewDelegate : public kit::Referable {
public:
    virtual void viewSingleTapDetected(PVTapDetectingView *, const QPointF &) {}
    virtual void viewDoubleTapDetected(PVTapDetectingView *, const QPointF &) {}
    virtual void viewTripleTapDetected(PVTapDetectingView *, const QPointF &) {}
};

// The background behind a zooming page's picture. Its page counts the taps on it (a tap that
// follows the last within the multi-tap interval counts on) and has it report each tap with
// its count: 1, 2 and 3 go to the delegate, other counts nowhere. So the second tap of a double
// tap arrives after a single tap. Main thread.
class PVTapDetectingView : public kit::View {
    Q_OBJECT
public:
    explicit PVTapDetectingView(QWidget *parent = nullptr);

    PVTapDetectingViewDelegate *tapDelegate() const { return tapDelegate_.get(); }
    void setTapDelegate(PVTapDetectingViewDelegate *delegate) { tapDelegate_ = delegate; }
    void reportTap(int tapCount, const QPointF &point);

private:
    kit::WeakRef<PVTapDetectingViewDelegate> tapDelegate_;
};
