#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/views/ImageView.h"

#include <QPointF>

class PVTapDetectingImageView;

// Taps on a PVTapDetectingImageView, with the point in the view.
class PVTapDetectingImageViewDelegate : public kit::Referable {
public:
    virtual void imageViewSingleTapDetected(PVTapDetectingImageView *, const QPointF &) {}
    virtual void imageViewDoubleTapDetected(PVTapDetectingImageView *, const QPointF &) {}
    virtual void imageViewTripleTapDetected(PVTapDetectingImageView *, const QPointF &) {}
};

// The picture of a zooming page; taps are reported as by PVTapDetectingView. Main thread.
class PVTapDetectingImageView : public kit::ImageView {
    Q_OBJECT
public:
    explicit PVTapDetectingImageView(QWidget *parent = nullptr);
    explicit PVTapDetectingImageView(const kit::Image &image, QWidget *parent = nullptr);

    PVTapDetectingImageViewDelegate *tapDelegate() const { return tapDelegate_.get(); }
    void setTapDelegate(PVTapDetectingImageViewDelegate *delegate) { tapDelegate_ = delegate; }
    void reportTap(int tapCount, const QPointF &point);

private:
    kit::WeakRef<PVTapDetectingImageViewDelegate> tapDelegate_;
};
