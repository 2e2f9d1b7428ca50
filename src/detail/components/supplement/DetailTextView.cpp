/*
 * Shows read-only text that scrolls: one label spans the view's width and is as tall as its
 * wrapped text, and that height becomes the content size, so a text taller than the view can be
 * scrolled.
 */
#include "detail/components/supplement/DetailTextView.h"

#include "kit/ui/views/Label.h"

#include <limits>

DetailTextView::DetailTextView(QWidget *parent) : kit::ScrollView(parent), label_(new kit::Label)
{
    label_->setFontSize(kFontSize);
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label_->setTextAlignment(kit::TextAlignment::Left);
    addSubview(label_);
    setShowsVerticalScrollIndicator(true);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(false);
}

DetailTextView::~DetailTextView() = default;

QString DetailTextView::text() const { return label_->text(); }

void DetailTextView::setText(const QString &text)
{
    label_->setText(text);
    setNeedsLayout();
}

QSizeF DetailTextView::sizeThatFits(const QSizeF &size) const
{
    const QSizeF fits = label_->sizeThatFits(QSizeF(size.width(), std::numeric_limits<double>::max()));
    // Measured with unbounded height so the whole wrapped height comes back; an empty text gives 0
    // rather than one line's height.
    return {size.width(), label_->text().isEmpty() ? 0.0 : fits.height()};
}

void DetailTextView::layoutSubviews()
{
    kit::ScrollView::layoutSubviews();
    const double width = bounds().width();
    const double height = sizeThatFits(QSizeF(width, 0)).height();
    label_->setFrame(QRectF(0, 0, width, height));
    // For a text 120 high in a box 80 high, both the label and the content are 120 high, which
    // leaves 40 points to scroll.
    setContentSize(QSizeF(width, height));
}
