/*
 * Every path change, and the item's destruction, first deletes a file the item owns, so no such
 * file outlives its item.
 */
#include "returns/models/ZQBidMediaModelItem.h"

#include <QFile>

ZQBidMediaModelItem::~ZQBidMediaModelItem() { discardFile(); }

void ZQBidMediaModelItem::setFileURL(const QString &path)
{
    discardFile();
    fileURL_ = path;
}

void ZQBidMediaModelItem::setTemporaryFile(const QString &path)
{
    discardFile();
    fileURL_ = path;
    // An empty path owns nothing.
    ownsFile_ = !path.isEmpty();
}

void ZQBidMediaModelItem::discardFile()
{
    if (!ownsFile_) return;
    QFile::remove(fileURL_);
    fileURL_.clear();
    ownsFile_ = false;
}
