#pragma once

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace kit::test {

// A picture of `size` whose top band (an eighth of its height) is blue and the rest `body`, so a
// test sees which way up it was read.
inline QImage markedPicture(const QSize &size, const QColor &body = QColor(220, 30, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(body);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), std::max(1, size.height() / 8)), QColor(20, 40, 230));
    return image;
}

// JPEG bytes of `image` carrying an EXIF orientation tag (1 … 8; 0 writes none). Qt's writer
// turns pictures itself rather than tagging them, so the tag is written here: an APP1 segment
// right after the start of the image with one IFD entry, tag 0x0112.
inline QByteArray jpegWithOrientation(const QImage &image, int orientation, int quality = 85)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    if (orientation <= 0) return jpeg;
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // orientation, SHORT, count 1
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(app1.size()) + 2;
    jpeg.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + app1);
    return jpeg;
}

// Writes `bytes` to `path` (making its folder) and dates the file, as a camera import would.
inline bool writeDatedFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) return false;
    // After the bytes are out, or writing them would date the file anew.
    return !modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A temporary pictures folder filled by a test.
//
//   kit::test::PhotoFolder folder;
//   folder.addPhoto("Trips/beach.jpg", {400, 300}, day(3));          // dated
//   folder.addPhoto("turned.jpg", {400, 300}, day(2), 6);           // EXIF: turn 90° clockwise
//   folder.addVideo("clip.mp4", day(1));
//   library->setRootFolder(folder.path());
class PhotoFolder {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }

    QString addPhoto(const QString &relative, const QSize &size, const QDateTime &date, int orientation = 0,
                     const QColor &body = QColor(220, 30, 30))
    {
        const QString p = file(relative);
        writeDatedFile(p, jpegWithOrientation(markedPicture(size, body), orientation), date);
        return p;
    }
    // A video by its suffix: the bytes are no film (the library lists videos by name).
    QString addVideo(const QString &relative, const QDateTime &date)
    {
        const QString p = file(relative);
        writeDatedFile(p, QByteArray("not a film"), date);
        return p;
    }
    QString addFile(const QString &relative, const QByteArray &bytes, const QDateTime &date = {})
    {
        const QString p = file(relative);
        writeDatedFile(p, bytes, date);
        return p;
    }
    void addFolder(const QString &relative) { QDir(path()).mkpath(relative); }

private:
    QTemporaryDir dir_;
};

} // namespace kit::test
