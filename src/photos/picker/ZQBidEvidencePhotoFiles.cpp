/*
 * Encodes the image as JPEG at kJpegQuality and writes it as a private file in the bidding temp
 * folder, under a name no file there has yet. It returns the path, or empty text when encoding,
 * making the folder or writing fails.
 */
#include "photos/picker/ZQBidEvidencePhotoFiles.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Paths.h"
#include "kit/media/ImageDecoding.h"

#include <QDir>
#include <QFileInfo>

QString ZQBidEvidencePhotoFiles::writeTemporaryPhoto(const QImage &image)
{
    const QByteArray jpeg = kit::encodeJpeg(image, kJpegQuality);
    if (jpeg.isEmpty()) return {};
    const QString folder = ZQBiddingPathManager::sharedManager().pathForTemp();
    if (!kit::Paths::makePrivateDir(folder)) return {};
    const QString stem = OVCommonTools::randomString();
    QString path = QDir(folder).filePath(stem + QStringLiteral(".jpg"));
    // When stem.jpg is taken it tries stem_1.jpg, then stem_2.jpg, until a free name turns up.
    for (int n = 1; QFileInfo::exists(path); ++n) path = QDir(folder).filePath(QStringLiteral("%1_%2.jpg").arg(stem).arg(n));
    return kit::Paths::writePrivateFile(path, jpeg) ? path : QString();
}
