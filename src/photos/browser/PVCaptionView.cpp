/*
 * Shows an item's caption as white, centred, word-wrapped text on a translucent black bar that
 * takes no touches. sizeThatFits measures the wrapped text so the owner can size the bar, and
 * layoutSubviews fits the label between the 10-point side paddings.
 */
#include "photos/browser/PVCaptionView.h"

#include "kit/ui/views/Label.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
constexpr double kCaptionPadding = 10;
constexpr double kCaptionMaxTextHeight = 9999;
} // namespace

PVCaptionView::PVCaptionView(const PVPhotoPtr &photo, QWidget *parent) : kit::View(parent), photo_(photo)
{
    setFrame(QRectF(0, 0, 320, 44));
    setUserInteractionEnabled(false);
    setBackgroundColor(QColor(0, 0, 0, 153)); // black translucent
    label_ = new kit::Label(this);
    label_->setBackgroundColor(Qt::transparent);
    label_->setTextAlignment(kit::TextAlignment::Center);
    label_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label_->setNumberOfLines(0);
    label_->setTextColor(Qt::white);
    label_->setFontSize(17);
    const QString caption = photo ? photo->caption() : QString();
    // A null caption is shown as one space, so the label still measures a line's height.
    label_->setText(caption.isNull() ? QStringLiteral(" ") : caption);
    label_->show();
    layoutSubviews();
}

QSizeF PVCaptionView::sizeThatFits(const QSizeF &size) const
{
    const QFontMetricsF metrics(label_->font());
    // numberOfLines is set to 0 in the constructor, so only the large constant bounds the height
    // unless a line count is set later.
    const double maxHeight = label_->numberOfLines() > 0 ? metrics.lineSpacing() * label_->numberOfLines() : kCaptionMaxTextHeight;
    const QRectF text = metrics.boundingRect(QRectF(0, 0, std::max(0.0, size.width() - 2 * kCaptionPadding), maxHeight),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label_->text());
    // Example: width 320 wraps the text in 300; two lines measuring 40.8 give ceil(40.8) + 20 =
    // 61.
    return QSizeF(size.width(), std::ceil(text.height()) + 2 * kCaptionPadding);
}

void PVCaptionView::layoutSubviews()
{
    const QRectF b = bounds();
    // toAlignedRect rounds the label frame outward to whole units.
    label_->setFrame(QRectF(kCaptionPadding, 0, std::max(0.0, b.width() - 2 * kCaptionPadding), b.height()).toAlignedRect());
}
