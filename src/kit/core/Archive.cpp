#include "kit/core/Archive.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kit::Archive {

namespace {

// False when the value nests deeper than kMaxNestingDepth.
bool toCbor(const QVariant &v, int depth, QCborValue &out)
{
    if (!v.isValid()) {
        out = QCborValue(QCborValue::Undefined);
        return true;
    }
    if (isNull(v)) {
        out = QCborValue(QCborValue::Null);
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: {
        if (depth >= kMaxNestingDepth) return false;
        QCborMap m;
        const QVariantMap map = toMap(v);
        for (auto it = map.begin(); it != map.end(); ++it) {
            QCborValue e;
            if (!toCbor(it.value(), depth + 1, e)) return false;
            m.insert(it.key(), e);
        }
        out = m;
        return true;
    }
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        if (depth >= kMaxNestingDepth) return false;
        QCborArray a;
        for (const QVariant &item : v.toList()) {
            QCborValue e;
            if (!toCbor(item, depth + 1, e)) return false;
            a.append(e);
        }
        out = a;
        return true;
    }
    case QMetaType::QDateTime: out = QCborValue(v.toDateTime().toUTC()); return true;
    case QMetaType::QByteArray: out = QCborValue(v.toByteArray()); return true;
    case QMetaType::QString: out = QCborValue(v.toString()); return true;
    case QMetaType::Bool: out = QCborValue(v.toBool()); return true;
    case QMetaType::Double: case QMetaType::Float: out = QCborValue(v.toDouble()); return true;
    default: break;
    }
    out = isNumber(v) ? QCborValue(integerValue(v)) : QCborValue::fromVariant(v);
    return true;
}

// False when the value nests deeper than kMaxNestingDepth.
bool fromCbor(const QCborValue &c, int depth, QVariant &out)
{
    switch (c.type()) {
    case QCborValue::Null: out = nullValue(); return true;
    case QCborValue::Undefined: out = QVariant(); return true;
    case QCborValue::Map: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantMap m;
        const QCborMap map = c.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            QVariant e;
            if (!fromCbor(it.value(), depth + 1, e)) return false;
            m.insert(it.key().toString(), e);
        }
        out = m;
        return true;
    }
    case QCborValue::Array: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantList l;
        for (const QCborValue &item : c.toArray()) {
            QVariant e;
            if (!fromCbor(item, depth + 1, e)) return false;
            l.append(e);
        }
        out = l;
        return true;
    }
    case QCborValue::Tag: {
        // A tag wraps a value as an array does: a level of its own, or else a file could nest
        // values past the limit behind tags (and could then never be written back). What it
        // means is not ours to know; the value it wraps is kept.
        if (depth >= kMaxNestingDepth) return false;
        return fromCbor(c.taggedValue(), depth + 1, out);
    }
    case QCborValue::DateTime: out = c.toDateTime().toUTC(); return true;
    case QCborValue::ByteArray: out = c.toByteArray(); return true;
    case QCborValue::String: out = c.toString(); return true;
    case QCborValue::True: out = true; return true;
    case QCborValue::False: out = false; return true;
    case QCborValue::Integer: out = c.toInteger(); return true;
    case QCborValue::Double: out = c.toDouble(); return true;
    default: out = c.toVariant(); return true;
    }
}

// A damaged file that stays in place: it must not be written over either.
void noteNotKeptAside(const QString &path)
{
    UnreadableFiles::shared()->note({QDir::cleanPath(path), UnreadableFiles::Kind::CannotOpen, QStringLiteral("damaged, and it could not be kept aside")});
}
} // namespace

QByteArray encode(const QVariantMap &values)
{
    QCborValue c;
    if (!toCbor(values, 0, c)) return QByteArray();
    return c.toCbor();
}

std::optional<QVariantMap> decode(const QByteArray &data)
{
    QCborStreamReader reader(data);
    const QCborValue c = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError || !c.isMap()) return std::nullopt;
    // Reading stops after the first item: trailing bytes mean a damaged file.
    if (reader.currentOffset() != data.size()) return std::nullopt;
    QVariant values;
    if (!fromCbor(c, 0, values)) return std::nullopt;
    return values.toMap();
}

Loaded load(const QString &path)
{
    const Paths::FileContent file = Paths::readFile(path);
    if (file.status == Paths::FileContent::Status::Absent) return {};
    if (file.status == Paths::FileContent::Status::Unreadable) return {Status::Unreadable, {}};
    const QByteArray &data = file.bytes;
    if (auto m = decode(data)) return {Status::Decoded, *m};
    const QString name = QFileInfo(path).fileName();
    const QString aside = Paths::keepAside(path);
    if (aside.isEmpty()) {
        noteNotKeptAside(path);
        return {Status::Unreadable, {}};
    }
    debugLine(QStringLiteral("archive: %1 does not decode; kept aside as %2").arg(name, QFileInfo(aside).fileName()));
    return {Status::KeptAside, {}};
}

bool checkLoadable(const QString &path)
{
    const Paths::FileContent file = Paths::readFile(path);
    if (file.status == Paths::FileContent::Status::Unreadable) return false;
    if (file.status == Paths::FileContent::Status::Absent || decode(file.bytes) || Paths::mayKeepAside(path)) return true;
    noteNotKeptAside(path);
    return false;
}

QVariantMap read(const QString &path) { return load(path).values; }

bool write(const QString &path, const QVariantMap &values)
{
    const QByteArray bytes = encode(values);
    if (bytes.isEmpty()) return false; // nests too deeply; the file keeps what it had
    return Paths::writePrivateFile(path, bytes);
}

} // namespace kit::Archive

namespace kit {

std::optional<QString> ArchiveReader::string(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<qint64> ArchiveReader::integer(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (!isNumber(v)) return std::nullopt;
    return integerValue(v);
}

std::optional<double> ArchiveReader::number(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (!isNumber(v)) return std::nullopt;
    return v.toDouble();
}

std::optional<bool> ArchiveReader::boolean(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (!isNumber(v)) return std::nullopt;
    return boolValue(v);
}

std::optional<QDateTime> ArchiveReader::date(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (v.typeId() != QMetaType::QDateTime) return std::nullopt;
    return v.toDateTime();
}

std::optional<QByteArray> ArchiveReader::bytes(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

std::optional<QVariantMap> ArchiveReader::map(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (!isDictionary(v)) return std::nullopt;
    return toMap(v);
}

std::optional<QVariantList> ArchiveReader::list(const QString &key) const
{
    const QVariant v = values_.value(key);
    if (!isList(v)) return std::nullopt;
    return v.toList();
}

} // namespace kit
