/*
 * Forwards taps on a zooming page's picture to its weakly held delegate by count; both
 * constructors turn on user interaction so taps reach the view.
 */
#include "photos/browser/PVTapDetectingImageView.h"

PVTapDetectingImageView::PVTapDetectingImageView(QWidget *parent) : kit::ImageView(parent)
{
    setUserInteractionEnabled(true);
}

PVTapDetectingImageView::PVTapDetectingImageView(const kit::Image &image, QWidget *parent) : kit::ImageView(image, parent)
{
    setUserInteractionEnabled(true);
}

void PVTapDetectingImageView::reportTap(int tapCount, const QPointF &point)
{
    auto *delegate = tapDelegate_.get();
    // A released delegate drops the tap.
    if (!delegate) return;
    switch (tapCount) {
    case 1: delegate->imageViewSingleTapDetected(this, point); break;
    case 2: delegate->imageViewDoubleTapDetected(this, point); break;
    case 3: delegate->imageViewTripleTapDetected(this, point); break;
    // Other counts call nothing.
    default: break;
    }
}
