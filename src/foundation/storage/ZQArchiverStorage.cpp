/*
 * Holds the archive's dictionary in memory, loaded once when the store is made and written whole
 * to the file after each setObject. The static and sibling helpers read and write other archive
 * files, and the sibling ones resolve a file name inside the folder of this store's own path.
 */
#include "foundation/storage/ZQArchiverStorage.h"

#include "foundation/storage/ZQFileHelper.h"
#include "kit/core/Archive.h"
#include "kit/core/Values.h"

#include <QDir>
#include <QFileInfo>

ZQArchiverStorage::ZQArchiverStorage(const QString &path)
{
    setPath(path);
    // A null path has no file to load, so the dictionary starts empty and stays in memory.
    if (path.isEmpty()) return;
    kit::Archive::Loaded loaded = kit::Archive::load(path);
    // Only the Unreadable status is remembered; the loaded values are taken whatever the status.
    unreadable_ = loaded.status == kit::Archive::Status::Unreadable;
    dic_ = std::move(loaded.values);
}

QVariantMap ZQArchiverStorage::unArchiverDicFromPath(const QString &path)
{
    return kit::Archive::read(path);
}

QVariant ZQArchiverStorage::readDataFromPath(const QString &path)
{
    if (!ZQFileHelper::fileExistAtpath(path)) return QVariant();
    return kit::Archive::read(path);
}

bool ZQArchiverStorage::writeData(const QVariant &data, const QString &path)
{
    if (path.isEmpty() || !kit::isDictionary(data)) return false;
    return kit::Archive::write(path, kit::toMap(data));
}

QString ZQArchiverStorage::siblingPath(const QString &fileName) const
{
    if (path().isEmpty() || fileName.isEmpty()) return QString();
    return QFileInfo(path()).dir().filePath(fileName);
}

QVariant ZQArchiverStorage::readDataWithFileName(const QString &fileName)
{
    return readDataFromPath(siblingPath(fileName));
}

bool ZQArchiverStorage::writeDate(const QVariant &data, const QString &fileName)
{
    return writeData(data, siblingPath(fileName));
}

bool ZQArchiverStorage::setObject(const QVariant &object, const QString &key)
{
    if (object.isValid()) dic_.insert(key, object);
    else dic_.remove(key);
    // Owners build a new dictionary for every save, so every call writes; a null path keeps
    // the change in memory.
    return path().isEmpty() || writeData(dic_, path());
}
