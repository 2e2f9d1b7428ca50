#pragma once

#include <QImage>
#include <QString>

// The files that chosen evidence photos become before they join an evidence list: JPEG at
// quality 0.2, in the temporary folder "ZQBidTemp" under the library folder, named by the
// current time in milliseconds with ".jpg" (then "_1", "_2" … before the suffix when that name
// is taken, so every picture of one delivery gets a file of its own). Written atomically and
// privately (mode 0600).
//
//   for (const QImage &image : images)
//       if (const QString path = ZQBidEvidencePhotoFiles::writeTemporaryPhoto(image); !path.isEmpty())
//           list.append(itemFor(image, path));     // a picture that cannot be written is dropped
//
// Main thread.
class ZQBidEvidencePhotoFiles {
public:
    ZQBidEvidencePhotoFiles() = delete;
    static constexpr double kJpegQuality = 0.2;

    // The file's path, or an empty text when it could not be written.
    static QString writeTemporaryPhoto(const QImage &image);
};
