#pragma once

#include "foundation/storage/ZQStorage.h"

#include <QVariantMap>

// A dictionary kept in one keyed-archive file and written through on every change.
//
//   ZQArchiverStorage store(ZQBiddingGlobalSetting::settingFilePath());
//   store.setObject(values, "ZQGlobalSettingDictionaryKey"); // writes the file
//
// Files are written atomically, mode 0600 in a folder of mode 0700. A store made with a null
// path keeps its dictionary in memory only. A missing or damaged file reads as empty (a damaged
// one is kept aside); so does one that exists but cannot be read, which is then never written
// (isUnreadable(): the store keeps its changes in memory). Main thread only.
class ZQArchiverStorage : public ZQStorage {
public:
    explicit ZQArchiverStorage(const QString &path = QString());

    // The dictionary archived at `path`, or an empty one when there is none.
    static QVariantMap unArchiverDicFromPath(const QString &path);

    // The root dictionary of the archive at `path`; absent when no file is there.
    QVariant readDataFromPath(const QString &path) override;
    // Archives a dictionary as the root of the file at `path`; false for a null path,
    // anything but a dictionary, or a failed write.
    bool writeData(const QVariant &data, const QString &path) override;
    // The same, for a file of that name beside this store's own file.
    QVariant readDataWithFileName(const QString &fileName) override;
    bool writeDate(const QVariant &data, const QString &fileName) override;

    // Sets (an absent object removes) the key and writes the whole dictionary to path(). False
    // when the write failed (the dictionary keeps the change); a null path keeps it in memory.
    bool setObject(const QVariant &object, const QString &key);
    QVariant objectForKey(const QString &key) const { return dic_.value(key); }

    const QVariantMap &dic() const { return dic_; }
    void setDic(const QVariantMap &dic) { dic_ = dic; }
    // Whether the file was there but could not be read when the store was made.
    bool isUnreadable() const { return unreadable_; }

private:
    QString siblingPath(const QString &fileName) const;
    QVariantMap dic_;
    bool unreadable_ = false;
};
