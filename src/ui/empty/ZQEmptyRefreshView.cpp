#include "ui/empty/ZQEmptyRefreshView.h"

#include "kit/ui/views/ActivityIndicator.h"

ZQEmptyRefreshView::ZQEmptyRefreshView(QWidget *parent)
    : kit::View(parent), indicator_(new kit::ActivityIndicator(kit::ActivityIndicatorStyle::Gray, this))
{
    const QSizeF size = indicator_->intrinsicContentSize();
    // A widget draws nothing outside its own bounds, so the view takes the spinner's size
    // instead of standing as a zero-sized point with the spinner around it.
    setFixedSize(size.toSize());
    indicator_->setFrame(QRectF(QPointF(0, 0), size));
    indicator_->startAnimating();
}
