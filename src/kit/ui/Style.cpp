/*
 * Builds colours from clamped components and makes the app font from a list of fallback families.
 * It can also draw text off screen once, so that glyphs are cached before first use.
 */
#include "kit/ui/Style.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kit {

QColor rgb(int r, int g, int b, double alpha)
{
    QColor c(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor hexColor(quint32 value, double alpha)
{
    // Takes the low three bytes as red, green and blue: 0x112233 gives 0x11, 0x22, 0x33.
    return rgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), alpha);
}

QFont systemFont(double size, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Non-finite sizes fall back to 14, and the rest are rounded to whole pixels: 10.6 gives 11.
    const double s = std::isfinite(size) ? std::clamp(size, 1.0, 512.0) : 14.0;
    font.setPixelSize(std::max(1, int(std::lround(s))));
    font.setWeight(weight);
    return font;
}

QFont boldSystemFont(double size) { return systemFont(size, QFont::Bold); }

void prepareFont(const QFont &font, const QString &sample)
{
    // The format of the windows' backing stores, so that the glyphs go to the cache they use.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.drawText(QPointF(0, 4), sample);
}

double fontSize(const QFont &font)
{
    if (font.pixelSize() > 0) return font.pixelSize();
    // Point-sized fonts convert at 96 per 72, so 12 points gives 16.
    return font.pointSizeF() * 96.0 / 72.0;
}

} // namespace kit
