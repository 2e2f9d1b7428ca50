#pragma once

#include <QImage>
#include <QString>

// The temporary JPEG files that picked evidence photos become before they join an evidence
// list and are uploaded: quality 0.2, in the folder "ZQBidTemp" under the library folder
// (ZQBiddingPathManager::pathForTemp), named by the current time in milliseconds with ".jpg" —
// "_1", "_2" … before the suffix when that name is taken, so every picture gets a file of its
// own — written atomically and privately (mode 0600).
//
//   if (const QString path = EvidencePhotoFiles::writeTemporaryPhoto(image); !path.isEmpty())
//       item->setTemporaryFile(path);      // the item deletes it when it goes
//   EvidencePhotoFiles::purge();           // at start-up and sign-out: nothing should be left
//
// Main thread only.
class EvidencePhotoFiles {
public:
    EvidencePhotoFiles() = delete;

    static constexpr double kJpegQuality = 0.2;

    // The new file's path, or an empty text when the picture could not be written.
    static QString writeTemporaryPhoto(const QImage &image);
    // Deletes every file in the temporary folder: files of pictures that were never uploaded
    // nor dropped (the app ended meanwhile). Returns how many went.
    static int purge();
};
