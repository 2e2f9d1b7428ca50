#include "kit/system/SchemeHandlers.h"

#include <QFile>
#include <QStandardPaths>

namespace kit {

namespace {

// The association files of a folder: the person's or the system's choices, the older form of
// them, and the cache of what the installed applications declare.
const char *const kAssociationFiles[] = {"mimeapps.list", "defaults.list", "mimeinfo.cache"};

// Whether a file names a handler for the scheme ("x-scheme-handler/tel=dialer.desktop;") in any
// group but the removed ones.
bool declaresHandler(const QString &file, const QString &scheme)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QByteArray key = "x-scheme-handler/" + scheme.toLower().toLatin1() + '=';
    bool removed = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith('[')) removed = line == "[Removed Associations]";
        else if (!removed && line.startsWith(key) && !line.mid(key.size()).trimmed().isEmpty()) return true;
    }
    return false;
}

} // namespace

QStringList SchemeHandlers::searchDirs()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << data + QStringLiteral("/applications");
    return dirs;
}

bool SchemeHandlers::isDeclared(const QString &scheme, const QStringList &dirs)
{
    if (scheme.isEmpty()) return false;
    for (const QString &dir : dirs.isEmpty() ? searchDirs() : dirs) {
        for (const char *name : kAssociationFiles) {
            if (declaresHandler(dir + u'/' + QLatin1String(name), scheme)) return true;
        }
    }
    return false;
}

} // namespace kit
