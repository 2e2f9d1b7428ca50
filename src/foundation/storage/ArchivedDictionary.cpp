/*
 * Reads and writes one key of a ZQArchiverStorage made from the path; values() converts whatever
 * is stored there to a map.
 */
#include "foundation/storage/ArchivedDictionary.h"

#include "kit/core/Values.h"

ArchivedDictionary::ArchivedDictionary(const QString &path, QString dictionaryKey)
    : storage_(std::make_shared<ZQArchiverStorage>(path)), dictionaryKey_(std::move(dictionaryKey))
{
}

QVariantMap ArchivedDictionary::values() const { return kit::toMap(storage_->objectForKey(dictionaryKey_)); }

bool ArchivedDictionary::save(const QVariantMap &values) { return storage_->setObject(values, dictionaryKey_); }
