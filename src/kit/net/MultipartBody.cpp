#include "kit/net/MultipartBody.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace kit {

namespace {

// A name quoted for a Content-Disposition, escaped the way browsers do, so that it can neither
// end the quotes nor start another header line.
QByteArray multipartQuoted(const QString &name)
{
    QByteArray out = name.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

// A NUL ends a path for the system, so a path holding one names another file than it shows;
// Qt's type lookup does not survive one either.
bool holdsNul(const QString &path) { return path.contains(QChar(0)); }

} // namespace

void MultipartBody::appendText(const QString &name, const QString &value)
{
    parts_.append(Part{name, QString(), QString(), value.toUtf8(), QString()});
}

void MultipartBody::appendData(const QString &name, const QByteArray &data, const QString &fileName,
                               const QString &contentType)
{
    parts_.append(Part{name, fileName.isEmpty() ? name : fileName,
                       contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType, data,
                       QString()});
}

bool MultipartBody::appendFile(const QString &name, const QString &path)
{
    return appendFile(name, path, QFileInfo(path).fileName(), contentTypeForPath(path));
}

bool MultipartBody::appendFile(const QString &name, const QString &path, const QString &fileName,
                               const QString &contentType)
{
    if (path.isEmpty() || holdsNul(path)) return false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return false;
    parts_.append(Part{name, fileName.isEmpty() ? info.fileName() : fileName,
                       contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType, QByteArray(),
                       info.absoluteFilePath()});
    return true;
}

QString MultipartBody::contentTypeForPath(const QString &path)
{
    if (holdsNul(path)) return QStringLiteral("application/octet-stream");
    static const QMimeDatabase db;
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) {
        const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        if (type.isValid() && !type.isDefault()) return type.name();
    }
    return QStringLiteral("application/octet-stream");
}

QByteArray MultipartBody::contentDisposition(const Part &part)
{
    QByteArray out = "form-data; name=" + multipartQuoted(part.name);
    if (part.isFile()) out += "; filename=" + multipartQuoted(part.fileName);
    return out;
}

} // namespace kit
