#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QImage>
#include <QString>

// One evidence picture: picked on this machine (thumbImage, and the JPEG file that is uploaded,
// fileURL) or already on the image server (sourceURL, thumbImageURL).
//
//   auto item = kit::make<ZQBidMediaModelItem>();
//   item->setMediaType(1);
//   item->setThumbImage(picked);
//   item->setTemporaryFile(path);    // fileURL = path; the file goes with the item
//
// A temporary file given with setTemporaryFile() belongs to the item: it is deleted when the
// item goes (the merchant dropped the picture, or left the form) or at discardFile() (the
// picture was uploaded). A path given with setFileURL() is only read. Main thread.
class ZQBidMediaModelItem : public ZQBaseModel {
public:
    ~ZQBidMediaModelItem() override;

    qint64 mediaType() const { return mediaType_; }
    void setMediaType(qint64 type) { mediaType_ = type; }
    QString sourceURL() const { return sourceURL_; }
    void setSourceURL(const QString &url) { sourceURL_ = url; }
    QImage thumbImage() const { return thumbImage_; }
    void setThumbImage(const QImage &image) { thumbImage_ = image; }
    QString thumbImageURL() const { return thumbImageURL_; }
    void setThumbImageURL(const QString &url) { thumbImageURL_ = url; }
    // The local file uploaded for this picture; empty for none.
    QString fileURL() const { return fileURL_; }
    void setFileURL(const QString &path);

    // Takes `path` as the item's own temporary file (see the class comment).
    void setTemporaryFile(const QString &path);
    bool ownsFile() const { return ownsFile_; }
    // Deletes the item's own temporary file now and forgets the path; nothing for a file it
    // does not own.
    void discardFile();

private:
    qint64 mediaType_ = 0;
    QString sourceURL_;
    QImage thumbImage_;
    QString thumbImageURL_;
    QString fileURL_;
    bool ownsFile_ = false;
};
