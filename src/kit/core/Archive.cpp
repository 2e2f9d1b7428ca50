#include "kit/core/Archive.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Values.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QFile>
#include <QFileInfo>

namespace kit::Archive {

namespace {

QCborValue toCbor(const QVariant &v)
{
    if (!v.isValid()) return QCborValue(QCborValue::Undefined);
    if (isNull(v)) return QCborValue(QCborValue::Null);
    switch (v.typeId()) {
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: {
        QCborMap m;
        const QVariantMap map = toMap(v);
        for (auto it = map.begin(); it != map.end(); ++it) m.insert(it.key(), toCbor(it.value()));
        return m;
    }
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        QCborArray a;
        for (const QVariant &e : v.toList()) a.append(toCbor(e));
        return a;
    }
    case QMetaType::QDateTime: return QCborValue(v.toDateTime().toUTC());
    case QMetaType::QByteArray: return QCborValue(v.toByteArray());
    case QMetaType::QString: return QCborValue(v.toString());
    case QMetaType::Bool: return QCborValue(v.toBool());
    case QMetaType::Double: case QMetaType::Float: return QCborValue(v.toDouble());
    default: break;
    }
    if (isNumber(v)) return QCborValue(integerValue(v));
    return QCborValue::fromVariant(v);
}

QVariant fromCbor(const QCborValue &c)
{
    switch (c.type()) {
    case QCborValue::Null: return nullValue();
    case QCborValue::Undefined: return {};
    case QCborValue::Map: {
        QVariantMap m;
        const QCborMap map = c.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) m.insert(it.key().toString(), fromCbor(it.value()));
        return m;
    }
    case QCborValue::Array: {
        QVariantList l;
        for (const QCborValue &e : c.toArray()) l.append(fromCbor(e));
        return l;
    }
    case QCborValue::DateTime: return c.toDateTime().toUTC();
    case QCborValue::ByteArray: return c.toByteArray();
    case QCborValue::String: return c.toString();
    case QCborValue::True: return true;
    case QCborValue::False: return false;
    case QCborValue::Integer: return c.toInteger();
    case QCborValue::Double: return c.toDouble();
    default: return c.toVariant();
    }
}
} // namespace

QByteArray encode(const QVariantMap &values)
{
    return toCbor(values).toCbor();
}

std::optional<QVariantMap> decode(const QByteArray &data)
{
    QCborStreamReader reader(data);
    const QCborValue c = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError || !c.isMap()) return std::nullopt;
    // Reading stops after the first item: trailing bytes mean a damaged file.
    if (reader.currentOffset() != data.size()) return std::nullopt;
    return fromCbor(c).toMap();
}

QVariantMap read(const QString &path)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    f.close();
    if (auto m = decode(data)) return *m;
    const QString aside = path + QStringLiteral(".corrupt");
    QFile::remove(aside);
    QFile::rename(path, aside);
    debugLine(QStringLiteral("archive: unreadable %1, kept aside").arg(QFileInfo(path).fileName()));
    return {};
}

bool write(const QString &path, const QVariantMap &values)
{
    return Paths::writePrivateFile(path, encode(values));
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
