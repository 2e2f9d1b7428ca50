/*
 * Writes picked pictures as JPEG files in the temporary folder, and empties that folder. A write
 * encodes first, makes sure the folder exists, picks a name no file holds yet, then writes the
 * bytes. When any of these steps fails, the write returns an empty path.
 */
#include "returns/photos/EvidencePhotoFiles.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Paths.h"
#include "kit/media/ImageDecoding.h"

#include <QDir>
#include <QFileInfo>

QString EvidencePhotoFiles::writeTemporaryPhoto(const QImage &image)
{
    const QByteArray bytes = kit::encodeJpeg(image, kJpegQuality);
    if (bytes.isEmpty()) return {};
    const QString folder = ZQBiddingPathManager::sharedManager().pathForTemp();
    if (!kit::Paths::makePrivateDir(folder)) return {};
    // The time names the file; pictures written within one millisecond get a counter.
    const QString stem = QDir(folder).filePath(OVCommonTools::randomString());
    QString path = stem + QStringLiteral(".jpg");
    // Adds a counter until the name is free: a stem of abc gives abc.jpg, then abc_1.jpg, then
    // abc_2.jpg.
    for (int n = 1; QFileInfo::exists(path); ++n) path = QStringLiteral("%1_%2.jpg").arg(stem).arg(n);
    if (!kit::Paths::writePrivateFile(path, bytes, kit::Paths::Flush::Lazily)) return {};
    return path;
}

int EvidencePhotoFiles::purge()
{
    QDir folder(ZQBiddingPathManager::sharedManager().pathForTemp());
    if (!folder.exists()) return 0;
    int removed = 0;
    // Hidden and system files are listed too. Folders are not removed, and a file that cannot be
    // removed is not counted.
    const auto entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (QFile::remove(entry.absoluteFilePath())) ++removed;
    return removed;
}
