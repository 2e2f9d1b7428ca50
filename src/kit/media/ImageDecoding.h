#pragma once

#include "kit/media/Asset.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures read at the size they are shown, and written as JPEG.
//
//   QImage thumb = kit::decodeImage(path, {334, 334}, kit::ImageContentMode::AspectFit);
//   QByteArray jpeg = kit::encodeJpeg(picture, 0.2);
//
// Every function here may be called from any thread.
namespace kit {

// The size a picture of `original` pixels takes for a request of `target` pixels: scaled by one
// factor so that it fits inside (fit) or covers (fill) the target, never enlarged, at least
// 1 × 1. An empty target asks for the original size.
QSize scaledImageSize(const QSize &original, const QSize &target, ImageContentMode mode);

// Reads the picture in the file at the size scaledImageSize() gives for it, turned upright by
// its EXIF orientation. The reader decodes at the smaller size where the format allows it
// (JPEG decodes at 1/2, 1/4 or 1/8 before the last smooth step), so a thumbnail of a
// 12-megapixel photo never holds the full picture in memory. Null when the file cannot be read
// as an image.
QImage decodeImage(const QString &path, const QSize &target, ImageContentMode mode);

// The picture as JPEG data; `quality` from 0 (smallest) to 1 (best), clamped. Empty for a null
// image.
QByteArray encodeJpeg(const QImage &image, double quality);

} // namespace kit
