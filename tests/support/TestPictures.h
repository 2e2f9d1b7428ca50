#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace kit::test {

// The bytes of a small one-colour picture in `format` ("PNG", "JPEG"), for answers that must
// decode as a picture.
inline QByteArray encodedPicture(const char *format, QColor colour = Qt::darkCyan)
{
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace kit::test
