/*
 * Builds the fixed-size error placeholder: a single label with the waiting text at 14 points,
 * centred and covering the whole box.
 */
#include "ui/empty/ZQEmptyErrorRefreshView.h"

#include "kit/ui/views/Label.h"

namespace {
namespace errorRefreshStyle {
constexpr double fontSize = 14;
const QString text = QStringLiteral("正在接收新订单...");
} // namespace errorRefreshStyle
} // namespace

ZQEmptyErrorRefreshView::ZQEmptyErrorRefreshView(QWidget *parent) : kit::View(parent), label_(new kit::Label(this))
{
    setFixedSize(int(kWidth), int(kHeight)); // later frames only move it
    label_->setFontSize(errorRefreshStyle::fontSize);
    label_->setTextAlignment(kit::TextAlignment::Center);
    label_->setText(errorRefreshStyle::text);
    // The label covers the whole box, so the centre alignment centres the text in the placeholder.
    label_->setFrame(QRectF(0, 0, kWidth, kHeight));
}
