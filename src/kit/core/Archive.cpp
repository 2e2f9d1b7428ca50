#include "kit/core/Archive.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace kit::Archive {

namespace {

// Files are written and read item by item, straight between the values and the bytes: no tree
// of CBOR values is built between them, which cost as much again as the values themselves (a
// start reads a message history of tens of thousands of entries). The bytes are those the tree
// would give.

// False when the value nests deeper than kMaxNestingDepth.
bool writeValue(QCborStreamWriter &w, const QVariant &v, int depth)
{
    if (!v.isValid()) {
        w.append(QCborSimpleType::Undefined);
        return true;
    }
    if (isNull(v)) {
        w.append(nullptr);
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: {
        if (depth >= kMaxNestingDepth) return false;
        const QVariantMap map = toMap(v);
        w.startMap(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.append(it.key());
            if (!writeValue(w, it.value(), depth + 1)) return false;
        }
        w.endMap();
        return true;
    }
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        if (depth >= kMaxNestingDepth) return false;
        const QVariantList list = v.toList();
        w.startArray(list.size());
        for (const QVariant &item : list)
            if (!writeValue(w, item, depth + 1)) return false;
        w.endArray();
        return true;
    }
    case QMetaType::QDateTime:
        // As a CBOR date value keeps it: the standard's tag with the ISO text, in UTC.
        w.append(QCborKnownTags::DateTimeString);
        w.append(QLatin1StringView(v.toDateTime().toUTC().toString(Qt::ISODateWithMs).toLatin1()));
        return true;
    case QMetaType::QByteArray: w.append(v.toByteArray()); return true;
    case QMetaType::QString: w.append(v.toString()); return true;
    case QMetaType::Bool: w.append(v.toBool()); return true;
    case QMetaType::Double: case QMetaType::Float: {
        // Every NaN as the one quiet NaN, as a CBOR value stores it.
        const double d = v.toDouble();
        w.append(std::isnan(d) ? std::numeric_limits<double>::quiet_NaN() : d);
        return true;
    }
    default: break;
    }
    if (isNumber(v)) w.append(integerValue(v));
    else QCborValue::fromVariant(v).toCbor(w);
    return true;
}

// The value of a whole CBOR item (for what the reader below hands over: tags and the rarer
// kinds of item). False when it nests deeper than kMaxNestingDepth.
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

// The whole item at the reader, as a CBOR value reads it; the reader moves past it.
bool readWhole(QCborStreamReader &r, int depth, QVariant &out)
{
    const QCborValue c = QCborValue::fromCbor(r);
    return r.lastError() == QCborError::NoError && fromCbor(c, depth, out);
}

// A text or byte string at the reader, chunk by chunk (`next` reads the next chunk).
template <typename Out, typename Next>
bool readChunks(Out &out, Next next)
{
    auto chunk = next();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = next();
    }
    return chunk.status == QCborStreamReader::EndOfString;
}

bool readText(QCborStreamReader &r, QString &out)
{
    return readChunks(out, [&r] { return r.readString(); });
}

// Reads the item at the reader into `out`, as fromCbor() would take it from a CBOR value, and
// moves past it. False for damaged data, and for values nested deeper than kMaxNestingDepth.
bool readValue(QCborStreamReader &r, int depth, QVariant &out)
{
    switch (r.type()) {
    case QCborStreamReader::Map: {
        if (depth >= kMaxNestingDepth || !r.enterContainer()) return false;
        QVariantMap m;
        while (r.lastError() == QCborError::NoError && r.hasNext()) {
            QString key;
            if (r.isString()) {
                if (!readText(r, key)) return false;
            } else {
                // A key of another kind reads as the empty text, as a CBOR value's toString() gives.
                const QCborValue other = QCborValue::fromCbor(r);
                if (r.lastError() != QCborError::NoError) return false;
                key = other.toString();
            }
            QVariant e;
            if (!readValue(r, depth + 1, e)) return false;
            m.insert(key, e);
        }
        if (r.lastError() != QCborError::NoError || !r.leaveContainer()) return false;
        out = m;
        return true;
    }
    case QCborStreamReader::Array: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantList l;
        // Room for what the array says it holds, within what a damaged length may ask for.
        if (r.isLengthKnown()) l.reserve(qsizetype(qMin<quint64>(r.length(), 1u << 16)));
        if (!r.enterContainer()) return false;
        while (r.lastError() == QCborError::NoError && r.hasNext()) {
            QVariant e;
            if (!readValue(r, depth + 1, e)) return false;
            l.append(e);
        }
        if (r.lastError() != QCborError::NoError || !r.leaveContainer()) return false;
        out = l;
        return true;
    }
    case QCborStreamReader::String: {
        QString text;
        if (!readText(r, text)) return false;
        out = text;
        return true;
    }
    case QCborStreamReader::ByteArray: {
        QByteArray bytes;
        if (!readChunks(bytes, [&r] { return r.readByteArray(); })) return false;
        out = bytes;
        return true;
    }
    case QCborStreamReader::UnsignedInteger:
        // One past the range of qint64 is a CBOR value's to read (it makes a double of it).
        if (r.toUnsignedInteger() > quint64(std::numeric_limits<qint64>::max())) break;
        out = qint64(r.toUnsignedInteger());
        return r.next();
    case QCborStreamReader::Float16: out = double(r.toFloat16()); return r.next();
    case QCborStreamReader::Float: out = double(r.toFloat()); return r.next();
    case QCborStreamReader::Double: out = r.toDouble(); return r.next();
    case QCborStreamReader::SimpleType:
        switch (r.toSimpleType()) {
        case QCborSimpleType::False: out = false; return r.next();
        case QCborSimpleType::True: out = true; return r.next();
        case QCborSimpleType::Null: out = nullValue(); return r.next();
        case QCborSimpleType::Undefined: out = QVariant(); return r.next();
        default: break;
        }
        break;
    case QCborStreamReader::Invalid: return false;
    default: break; // negative integers, tags: rare, and read as a CBOR value reads them
    }
    return readWhole(r, depth, out);
}

// A damaged file that stays in place: it must not be written over either.
void noteNotKeptAside(const QString &path)
{
    UnreadableFiles::shared()->note({QDir::cleanPath(path), UnreadableFiles::Kind::CannotOpen, QStringLiteral("damaged, and it could not be kept aside")});
}

// What tells a file's content from another's without reading it: it is the same file, not
// written since (a write of ours puts a new file in its place).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    static std::optional<FileIdentity> of(const QString &path)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
        return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The bytes checkLoadable() read, kept for the load that follows it while the file stays as it
// was: a start reads each archive once.
class CheckedFiles {
public:
    void keep(const QString &path, const FileIdentity &identity, const QByteArray &bytes)
    {
        QMutexLocker lock(&mutex_);
        files_.insert(QDir::cleanPath(path), {identity, bytes});
    }
    // The bytes kept for `path`, once; nullopt when none are, or the file has changed since.
    std::optional<QByteArray> take(const QString &path)
    {
        std::optional<Kept> kept;
        {
            QMutexLocker lock(&mutex_);
            if (files_.isEmpty()) return std::nullopt;
            const auto it = files_.constFind(QDir::cleanPath(path));
            if (it == files_.cend()) return std::nullopt;
            kept = *it;
            files_.erase(it);
        }
        if (FileIdentity::of(path) != kept->identity) return std::nullopt;
        return kept->bytes;
    }

private:
    struct Kept {
        FileIdentity identity;
        QByteArray bytes;
    };
    QMutex mutex_;
    QHash<QString, Kept> files_;
};

CheckedFiles &checkedFiles()
{
    static CheckedFiles files;
    return files;
}
} // namespace

QByteArray encode(const QVariantMap &values)
{
    QByteArray bytes;
    QCborStreamWriter writer(&bytes);
    if (!writeValue(writer, values, 0)) return QByteArray();
    return bytes;
}

std::optional<QVariantMap> decode(const QByteArray &data)
{
    QCborStreamReader reader(data);
    if (!reader.isMap()) return std::nullopt;
    QVariant values;
    if (!readValue(reader, 0, values) || reader.lastError() != QCborError::NoError) return std::nullopt;
    // Reading stops after the first item: trailing bytes mean a damaged file.
    if (reader.currentOffset() != data.size()) return std::nullopt;
    return values.toMap();
}

Loaded load(const QString &path)
{
    Paths::FileContent file;
    if (auto checked = checkedFiles().take(path); checked && !UnreadableFiles::shared()->contains(path))
        file = {Paths::FileContent::Status::Read, std::move(*checked)};
    else
        file = Paths::readFile(path);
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
    if (UnreadableFiles::shared()->contains(path) || !UnreadableFiles::checkReadable(path)) return false;
    // Read whole, for an error part-way through; the bytes go to the load.
    const std::optional<FileIdentity> before = FileIdentity::of(path);
    const Paths::FileContent file = Paths::readFile(path);
    if (file.status == Paths::FileContent::Status::Unreadable) return false;
    if (file.status == Paths::FileContent::Status::Absent) return true;
    // Where a damaged file can be kept aside, load() does it: the file is decoded there, once.
    if (!Paths::mayKeepAside(path) && !decode(file.bytes)) {
        noteNotKeptAside(path);
        return false;
    }
    if (before && FileIdentity::of(path) == before) checkedFiles().keep(path, *before, file.bytes);
    return true;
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
