/*
 * Decodes picture files into images sized for a target and ready to paint, and encodes images as
 * JPEG. scaledImageSize computes the fit or fill size without enlarging; decodeImage uses it
 * before decoding when the reader knows the stored size, or after decoding when it does not.
 * encodeJpeg flattens any alpha onto white before writing.
 */
#include "kit/media/ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kit {

QSize scaledImageSize(const QSize &original, const QSize &target, ImageContentMode mode)
{
    // An empty original comes back unchanged, and an empty target means no scaling.
    if (original.isEmpty()) return original;
    if (target.isEmpty()) return original;
    const double kx = double(target.width()) / original.width();
    const double ky = double(target.height()) / original.height();
    // Example: 4000x3000 into a 400x400 target gives kx 0.1 and ky 0.1333. Fit takes 0.1 and gives
    // 400x300; fill takes 0.1333 and gives 533x400. The cap at 1.0 keeps small pictures at their
    // own size.
    const double k = std::min(1.0, mode == ImageContentMode::AspectFit ? std::min(kx, ky) : std::max(kx, ky));
    // Each side is at least 1 pixel, so very thin pictures do not collapse to zero.
    return QSize(std::max(1, int(std::lround(original.width() * k))), std::max(1, int(std::lround(original.height() * k))));
}

QImage decodeImage(const QString &path, const QSize &target, ImageContentMode mode)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    QImage image;
    if (stored.isValid()) {
        // The reader scales in the file's own orientation and turns the picture afterwards.
        const bool quarterTurn = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        // A stored 3000x4000 picture with a quarter turn is 4000x3000 upright; the wanted size is
        // transposed back for the reader.
        const QSize upright = quarterTurn ? stored.transposed() : stored;
        const QSize wanted = scaledImageSize(upright, target, mode);
        if (wanted != upright) reader.setScaledSize(quarterTurn ? wanted.transposed() : wanted);
        image = reader.read();
    } else {
        // A format that cannot tell its size before decoding.
        image = reader.read();
        if (!image.isNull()) {
            const QSize wanted = scaledImageSize(image.size(), target, mode);
            if (wanted != image.size()) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (image.isNull()) return {};
    // The formats that paint fastest.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format) image = image.convertToFormat(format);
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray encodeJpeg(const QImage &image, double quality)
{
    if (image.isNull()) return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Quality 0..1 maps to 0..100 (0.856 gives 86); a non-finite quality counts as 1.0.
    writer.setQuality(int(std::lround(std::clamp(std::isfinite(quality) ? quality : 1.0, 0.0, 1.0) * 100)));
    // JPEG has no alpha: transparent parts become white, as on paper.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.setDevicePixelRatio(image.devicePixelRatio());
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    // A failed write gives an empty array, the same as a null input image.
    if (!writer.write(opaque)) return {};
    return data;
}

} // namespace kit
