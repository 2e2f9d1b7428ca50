#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// Keyed archives: a dictionary of values (texts, numbers, booleans, dates, lists, dictionaries,
// bytes, null) kept as CBOR. Writes are atomic; a file that cannot be read reads as empty and is
// kept aside as NAME.corrupt so nothing is silently overwritten.
//
//   kit::Archive::write(path, {{"userId", id}, {"time", now}});
//   kit::ArchiveReader r(kit::Archive::read(path));
//   if (auto id = r.string("userId")) …   // nullopt when absent or not a text
namespace kit::Archive {

// Returns an empty map when the file does not exist or is unreadable (then renamed aside).
QVariantMap read(const QString &path);
// Atomic write with mode 0600 in a folder of mode 0700 (created as needed). False, with the
// file left as it was, when it cannot be written or the values cannot be encoded.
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
