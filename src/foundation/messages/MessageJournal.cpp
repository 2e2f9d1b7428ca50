#include "foundation/messages/MessageJournal.h"

#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtEndian>

namespace {
const QByteArray kMagic = QByteArrayLiteral("BXMJ");
constexpr qsizetype kIdSize = 16;
constexpr qsizetype kLengthSize = 4;
constexpr qsizetype kCrcSize = 2;
// No message comes near it; a length past it is damage, not a record to wait for.
constexpr quint32 kMaxRecord = 64u * 1024 * 1024;

quint16 crcOf(const QByteArray &bytes) { return qChecksum(QByteArrayView(bytes)); }

QByteArray framed(const QByteArray &payload)
{
    QByteArray out(kLengthSize, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), out.data());
    out += payload;
    QByteArray crc(kCrcSize, Qt::Uninitialized);
    qToBigEndian(crcOf(payload), crc.data());
    return out + crc;
}
} // namespace

MessageJournal::Contents MessageJournal::read()
{
    Contents out;
    id_.clear();
    finished_ = false;
    if (path_.isEmpty()) return out;
    const kit::Paths::FileContent file = kit::Paths::readFile(path_);
    if (file.status == kit::Paths::FileContent::Status::Absent) return out;
    if (file.status == kit::Paths::FileContent::Status::Unreadable) {
        out.unreadable = true;
        return out;
    }
    const QByteArray &bytes = file.bytes;
    if (bytes.size() < kMagic.size() + kIdSize || !bytes.startsWith(kMagic)) {
        out.damaged = !bytes.isEmpty();
        return out;
    }
    out.id = bytes.mid(kMagic.size(), kIdSize);
    id_ = out.id;
    qsizetype at = kMagic.size() + kIdSize;
    while (at < bytes.size()) {
        if (bytes.size() - at < kLengthSize) break;
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > kMaxRecord || bytes.size() - at - kLengthSize < qsizetype(length) + kCrcSize) break;
        const QByteArray payload = bytes.mid(at + kLengthSize, length);
        const quint16 crc = qFromBigEndian<quint16>(bytes.constData() + at + kLengthSize + length);
        if (crc != crcOf(payload)) break;
        const auto record = kit::Archive::decode(payload);
        if (!record) break;
        out.records.append({kit::integerValue(record->value(QStringLiteral("type"))), kit::toMap(record->value(QStringLiteral("content")))});
        at += kLengthSize + length + kCrcSize;
    }
    out.damaged = at < bytes.size();
    return out;
}

bool MessageJournal::append(qint64 type, const QVariantMap &content)
{
    appendFailure_ = {};
    if (path_.isEmpty()) return true;
    // A refusal of the journal's own: its file is in the way, not the disk nor its folder.
    const auto refused = [this](const char *why) {
        appendFailure_ = {kit::Paths::WriteFailure::Cause::Other, QDir::cleanPath(path_), QString::fromLatin1(why)};
        return false;
    };
    const QByteArray payload = kit::Archive::encode({{QStringLiteral("type"), type}, {QStringLiteral("content"), content}});
    if (payload.isEmpty()) return refused("nested too deeply to be kept");
    QByteArray bytes = framed(payload);
    const bool begins = id_.isEmpty() || finished_ || !QFile::exists(path_);
    QByteArray id = id_;
    if (!kit::UnreadableFiles::mayReplace(path_)) return refused("it cannot be read");
    if (begins) {
        id = QUuid::createUuid().toRfc4122();
        bytes.prepend(kMagic + id);
        // A file of another journal (or a leftover) never gets records of this one.
        if (QFile::exists(path_) && !QFile::remove(path_)) return refused("an earlier journal cannot be removed");
    }
    if (!kit::Paths::appendPrivateFile(path_, bytes)) {
        appendFailure_ = kit::Paths::lastWriteFailure();
        return false;
    }
    id_ = id;
    finished_ = false;
    return true;
}

bool MessageJournal::remove()
{
    if (path_.isEmpty() || !QFile::exists(path_)) {
        id_.clear();
        finished_ = false;
        return true;
    }
    // Whatever happens to the file, it takes no more records. Its id goes only with the file: an
    // archive that names the journals it took in must go on naming this one while it lies there,
    // or its records would be read again at the next load.
    finished_ = true;
    if (!kit::UnreadableFiles::mayReplace(path_) || !QFile::remove(path_)) return false;
    id_.clear();
    finished_ = false;
    return true;
}

bool MessageJournal::keepAside()
{
    if (path_.isEmpty() || !QFile::exists(path_)) return true;
    if (kit::Paths::keepAside(path_).isEmpty()) return false;
    id_.clear();
    finished_ = false;
    return true;
}
