#pragma once

#include "kit/ui/views/Label.h"

#include <QImage>
#include <QRegion>

namespace kit::test {

// How many rows of ink of `label`'s text its bounds cut off: 0 when every glyph shows whole.
// The text is drawn again by a label that is as wide and as configured but has room above and
// below (a label centres its lines, so they move down by that room); the rows it inks outside
// the first label's height are the ones that label cuts. Faint edge pixels do not count.
//
//   EXPECT_EQ(kit::test::cutInkRows(card->timerLabel()), 0);
inline int cutInkRows(const kit::Label *label)
{
    constexpr int kRoom = 20;
    constexpr int kInk = 32; // alpha from which a pixel is ink; fainter ones only shade an edge
    const QSize size = label->size();
    kit::Label tall;
    tall.setFont(label->font());
    tall.setTextColor(label->textColor());
    tall.setAttributedText(label->attributedText());
    tall.setTextAlignment(label->textAlignment());
    tall.setNumberOfLines(label->numberOfLines());
    tall.setLineBreakMode(label->lineBreakMode());
    tall.resize(size.width(), size.height() + 2 * kRoom);
    QImage image(tall.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    tall.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int cut = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (y >= kRoom && y < kRoom + size.height()) continue;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= kInk) {
                ++cut;
                break;
            }
        }
    }
    return cut;
}

} // namespace kit::test
