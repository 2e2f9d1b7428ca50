/*
 * Forwards a tap count to the weakly held delegate's single, double or triple call; user
 * interaction is on from construction.
 */
#include "photos/browser/PVTapDetectingView.h"

PVTapDetectingView::PVTapDetectingView(QWidget *parent) : kit::View(parent) { setUserInteractionEnabled(true); }

void PVTapDetectingView::reportTap(int tapCount, const QPointF &point)
{
    auto *delegate = tapDelegate_.get();
    // No delegate left: the tap is dropped.
    if (!delegate) return;
    switch (tapCount) {
    case 1: delegate->viewSingleTapDetected(this, point); break;
    case 2: delegate->viewDoubleTapDetected(this, point); break;
    case 3: delegate->viewTripleTapDetected(this, point); break;
    default: break;
    }
}
