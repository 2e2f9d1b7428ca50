#pragma once

#include "foundation/storage/ZQArchiverStorage.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// One dictionary of values kept under a fixed key of an archive file and written through on
// every save: the store behind the global settings, the per-user settings and the message
// history, which differ only in their file, their key and their fields.
//
//   ArchivedDictionary archive(ZQBiddingGlobalSetting::settingFilePath(), "ZQGlobalSettingDictionaryKey");
//   const QVariantMap stored = archive.values();      // empty: nothing stored, use the defaults
//   archive.save({{"ZQGlobalSettingAppVersionKey", "12"}});
//
// A null path keeps the dictionary in memory only (a per-user store while nobody is signed
// in). Main thread only.
class ArchivedDictionary {
public:
    // A null path (the default) keeps the values in memory.
    explicit ArchivedDictionary(const QString &path = QString(), QString dictionaryKey = QString());

    // The stored dictionary; empty when there is none (or it is not a dictionary).
    QVariantMap values() const;
    // Stores `values` under the key and writes the file (a new dictionary every time, so every
    // save writes). False when the file could not be written; the values are kept all the same.
    bool save(const QVariantMap &values);

    const std::shared_ptr<ZQArchiverStorage> &storage() const { return storage_; }

private:
    std::shared_ptr<ZQArchiverStorage> storage_;
    QString dictionaryKey_;
};
