/*
 * Draws a captcha: six random noise lines, then each character of text 26 pixels apart from x 12,
 * tilted and coloured by a Random seeded with seed, saved as JPEG at quality 90.
 */
#include "Captcha.h"

#include "Random.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace sandbox {

QByteArray renderCaptcha(const QString &text, quint64 seed)
{
    constexpr int kWidth = 120, kHeight = 44, kAdvance = 26;
    Random r(seed);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(240, 244, 248));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Draws from r come in a fixed order (lines, then per character a tilt and a colour), so
        // reordering them changes every picture for a given seed.
        auto colour = [&r] { return QColor(int(r.below(160)), int(r.below(160)), int(r.below(160))); };
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(colour(), 1));
            p.drawLine(int(r.below(kWidth)), int(r.below(kHeight)), int(r.below(kWidth)), int(r.below(kHeight)));
        }
        QFont font;
        font.setPixelSize(28);
        font.setBold(true);
        p.setFont(font);
        // Characters past the fourth start beyond the 120-pixel width: the fifth begins at x 116.
        for (int i = 0; i < text.size(); ++i) {
            p.save();
            p.translate(12 + i * kAdvance, 33);
            p.rotate(double(r.below(31)) - 15.0);
            p.setPen(colour());
            p.drawText(0, 0, text.at(i));
            p.restore();
        }
    }
    // JPEG: the app accepts image answers of that type only.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return jpeg;
}

} // namespace sandbox
