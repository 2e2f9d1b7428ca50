#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// Keyed archives: a dictionary of values (texts, numbers, booleans, dates, lists, dictionaries,
// bytes, null) kept as CBOR. Writes are atomic. A file that opens but does not decode reads as
// empty and is kept aside (Paths::keepAside: NAME.corrupt, then NAME.corrupt.2 …), so nothing is
// silently overwritten; a file that exists but cannot be read at all (permissions, a read error,
// a folder in its place) reads as empty too, is left exactly as it is and is noted in
// kit::UnreadableFiles, so that no write of this process goes over it.
//
//   kit::Archive::write(path, {{"userId", id}, {"time", now}});
//   const kit::Archive::Loaded loaded = kit::Archive::load(path);
//   if (loaded.status == kit::Archive::Status::Unreadable) …  // keep out: what it holds is unknown
//   kit::ArchiveReader r(loaded.values);
//   if (auto id = r.string("userId")) …   // nullopt when absent or not a text
namespace kit::Archive {

enum class Status {
    Absent,     // no file there
    Decoded,    // its values
    KeptAside,  // it opened but did not decode: renamed aside, the path is free again
    Unreadable, // it is there but cannot be read (or could not be kept aside): left as it is
};
struct Loaded {
    Status status = Status::Absent;
    QVariantMap values; // empty unless Decoded
};

Loaded load(const QString &path);
// Whether load(path) can take the file as it finds it, changing nothing: true when nothing is
// there, when it reads whole and may be kept aside should it not decode (Paths::mayKeepAside),
// or, where it could not be kept aside, when it decodes; otherwise false, with the file noted in
// kit::UnreadableFiles as load() notes it (a read error part-way through it too). Only a file
// that could not be kept aside is decoded here (load() decodes the others, once). Nothing is
// renamed or written. The bytes read are kept for the next load(path), which takes them instead
// of reading the file again as long as it has not changed: a check and a load read it once.
bool checkLoadable(const QString &path);
// load(path).values: for a reader that takes every other outcome for "nothing stored".
QVariantMap read(const QString &path);
// Atomic write with mode 0600 in a folder of mode 0700 (created as needed). False, with the
// file left as it was, when it cannot be written, cannot be read (see above) or the values
// cannot be encoded.
bool write(const QString &path, const QVariantMap &values);

// Empty for values nested deeper than kMaxNestingDepth (Values.h).
QByteArray encode(const QVariantMap &values);
// nullopt for damaged data and for data nested deeper than kMaxNestingDepth.
std::optional<QVariantMap> decode(const QByteArray &data);

} // namespace kit::Archive

namespace kit {

// Typed reads that tell "absent" (or of another type) from zero, empty and false.
class ArchiveReader {
public:
    explicit ArchiveReader(QVariantMap values) : values_(std::move(values)) {}
    bool has(const QString &key) const { return values_.contains(key); }
    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QByteArray> bytes(const QString &key) const;
    std::optional<QVariantMap> map(const QString &key) const;
    std::optional<QVariantList> list(const QString &key) const;
    QVariant value(const QString &key) const { return values_.value(key); }
    const QVariantMap &values() const { return values_; }

private:
    QVariantMap values_;
};

} // namespace kit
