#include "kit/system/SchemeHandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace kit {

namespace {
// Unity-safe: every helper of this file under one name of its own.
namespace schemeLookup {

// A larger file is read this far: lists and desktop entries hold a few kilobytes, the cache of
// a system's applications a few hundred.
constexpr qint64 kMaxFileBytes = 4 << 20;
// Subfolders of an application folder searched for .desktop files ("applications/vendor/…");
// deeper ones (a link that loops among them) are not.
constexpr int kMaxFolderDepth = 4;

const QString kDesktopEntry = QStringLiteral("Desktop Entry");

using Group = QHash<QString, QString>;

struct KeyFile {
    QString firstGroup;
    QHash<QString, Group> groups;
};

// The keys of a desktop entry that decide here; its names and comments in every language are
// not kept.
const QList<QByteArrayView> kEntryKeys = {"Type", "Hidden", "TryExec", "Exec", "MimeType"};

// The groups of a key file ("[Group]", then "key = value" lines, "#" comments), each key with
// its value as written (the first, where a key is given twice). A desktop entry (`entryOnly`)
// is read to its second group (its actions come after its own keys), and only kEntryKeys are
// kept. A missing or unreadable file has no groups, and so has anything but a plain file (a
// pipe of that name would hold the reader until something writes to it).
KeyFile readKeyFile(const QString &path, bool entryOnly)
{
    KeyFile file;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return file;
    const QByteArray bytes = f.read(qMin(f.size(), kMaxFileBytes));
    QString current;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            if (!file.firstGroup.isNull() && entryOnly) break;
            current = QString::fromUtf8(line.sliced(1, line.size() - 2));
            if (file.firstGroup.isNull()) file.firstGroup = current;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (current.isNull() || equals <= 0) continue;
        const QByteArrayView key = line.first(equals).trimmed();
        if (entryOnly && !kEntryKeys.contains(key)) continue;
        Group &group = file.groups[current];
        const QString name = QString::fromUtf8(key);
        if (!group.contains(name)) group.insert(name, QString::fromUtf8(line.sliced(equals + 1).trimmed()));
    }
    return file;
}

// The entries of a ";"-separated list value.
QStringList listOf(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(u';', Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    }
    return items;
}

// The desktop file ids a group gives for a type (types are not case-sensitive).
QStringList idsFor(const KeyFile &file, const QString &group, const QString &type)
{
    const auto found = file.groups.constFind(group);
    if (found == file.groups.constEnd()) return {};
    for (auto it = found->cbegin(); it != found->cend(); ++it) {
        if (it.key().compare(type, Qt::CaseInsensitive) == 0) return listOf(it.value());
    }
    return {};
}

bool isTrue(const QString &value) { return value == QLatin1String("true") || value == QLatin1String("1"); }

// A string value with the desktop entry escapes (\s, \n, \t, \r, \\) undone.
QString unescaped(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's'   ? QChar(u' ')
               : next == u'n' ? QChar(u'\n')
               : next == u't' ? QChar(u'\t')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return out;
}

// The program of an Exec value: its first argument, quoted or not ("\"/opt/My Dialer/dial\" %u"
// runs "/opt/My Dialer/dial"); empty when there is none or its quote is not closed.
QString programOf(const QString &exec)
{
    const QString line = unescaped(exec).trimmed();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (!line.startsWith(u'"')) return line.section(blank, 0, 0);
    QString program;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == u'"') return program;
        if (line[i] == u'\\' && i + 1 < line.size()) ++i;
        program += line[i];
    }
    return {};
}

// Whether a program can be started: an absolute path to an executable file, or a name found
// on the PATH, as the desktop's opener would find it.
bool isThere(const QString &program)
{
    if (program.isEmpty()) return false;
    if (!program.contains(u'/')) return !QStandardPaths::findExecutable(program).isEmpty();
    const QFileInfo info(program);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

// Whether the .desktop file at `path` is an application that can run.
bool canRun(const QString &path)
{
    KeyFile file = readKeyFile(path, true);
    if (file.firstGroup != kDesktopEntry) return false;
    const Group entry = file.groups.take(kDesktopEntry);
    if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")) return false;
    if (isTrue(entry.value(QStringLiteral("Hidden")))) return false;
    const QString tryExec = unescaped(entry.value(QStringLiteral("TryExec")));
    if (!tryExec.isEmpty() && !isThere(tryExec)) return false;
    return isThere(programOf(entry.value(QStringLiteral("Exec"))));
}

// Whether the .desktop file at `path` lists the type in its MimeType key.
bool declares(const QString &path, const QString &type)
{
    const KeyFile file = readKeyFile(path, true);
    if (file.firstGroup != kDesktopEntry) return false;
    const QStringList types = listOf(file.groups.value(kDesktopEntry).value(QStringLiteral("MimeType")));
    return types.contains(type, Qt::CaseInsensitive);
}

// Adds the .desktop files of `dir` and its subfolders to `entries` by desktop file id
// ("vendor/dialer.desktop" is "vendor-dialer.desktop"), where the id is not there yet.
void collectEntries(const QString &dir, const QString &prefix, int depth, QHash<QString, QString> &entries)
{
    const QFileInfoList infos = QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos) {
        if (info.isDir()) {
            if (depth < kMaxFolderDepth)
                collectEntries(info.filePath(), prefix + info.fileName() + u'-', depth + 1, entries);
        } else if (info.fileName().endsWith(QLatin1String(".desktop")) && !entries.contains(prefix + info.fileName())) {
            entries.insert(prefix + info.fileName(), info.filePath());
        }
    }
}

// What one folder says of the type, its lists in their order.
struct Level {
    QStringList defaults;
    QStringList added;
    QStringList removed;
    int applications = -1; // the index of its application folder; -1 for a config folder
};

// Reads one list into `level`. Only "mimeapps.list" itself adds or removes associations: the
// desktop's own lists and the older defaults.list only choose among them.
void readList(const QString &path, const QString &type, bool associations, Level &level)
{
    const KeyFile file = readKeyFile(path, false);
    level.defaults += idsFor(file, QStringLiteral("Default Applications"), type);
    if (!associations) return;
    level.added += idsFor(file, QStringLiteral("Added Associations"), type);
    level.removed += idsFor(file, QStringLiteral("Removed Associations"), type);
}

// One lookup: the folders' lists read once, the .desktop files found once, each application
// checked once.
class Lookup {
public:
    Lookup(const QString &type, const SchemeHandlers::Places &places) : type_(type), places_(places)
    {
        const auto levelOf = [&](const QString &dir, int applications) {
            Level level;
            for (const QString &desktop : places.desktops)
                readList(dir + u'/' + desktop + QStringLiteral("-mimeapps.list"), type, false, level);
            readList(dir + QStringLiteral("/mimeapps.list"), type, true, level);
            if (applications >= 0) readList(dir + QStringLiteral("/defaults.list"), type, false, level);
            level.applications = applications;
            return level;
        };
        for (const QString &dir : places.configDirs) levels_ << levelOf(dir, -1);
        for (int i = 0; i < places.applicationDirs.size(); ++i) {
            levels_ << levelOf(places.applicationDirs[i], i);
            QHash<QString, QString> own;
            collectEntries(places.applicationDirs[i], {}, 0, own);
            for (auto it = own.cbegin(); it != own.cend(); ++it) {
                if (!entries_.contains(it.key())) entries_.insert(it.key(), it.value());
            }
            folderEntries_ << own;
        }
    }

    QString handler()
    {
        // A removal counts from its own folder down, the defaults' too.
        QSet<QString> removed;
        for (const Level &level : levels_) {
            removed.unite(QSet<QString>(level.removed.cbegin(), level.removed.cend()));
            for (const QString &id : level.defaults) {
                if (!removed.contains(id) && runs(id)) return id;
            }
        }
        removed.clear();
        for (const Level &level : levels_) {
            removed.unite(QSet<QString>(level.removed.cbegin(), level.removed.cend()));
            QStringList associated = level.added;
            if (level.applications >= 0) associated += declaredIn(level.applications);
            for (const QString &id : associated) {
                if (!removed.contains(id) && runs(id)) return id;
            }
        }
        return {};
    }

private:
    // The applications of one folder that declare the type: those its cache names, then its
    // .desktop files that list it (a stale or missing cache misses them), each only where no
    // folder of higher precedence has a file of the same id (that file is the application).
    QStringList declaredIn(int folder) const
    {
        const QHash<QString, QString> &own = folderEntries_[folder];
        const auto isOwn = [&](const QString &id) { return own.contains(id) && entries_.value(id) == own.value(id); };
        QStringList ids;
        const KeyFile cache = readKeyFile(places_.applicationDirs[folder] + QStringLiteral("/mimeinfo.cache"), false);
        for (const QString &id : idsFor(cache, QStringLiteral("MIME Cache"), type_)) {
            if (isOwn(id) && !ids.contains(id)) ids << id;
        }
        QStringList sorted = own.keys();
        sorted.sort();
        for (const QString &id : sorted) {
            if (isOwn(id) && !ids.contains(id) && declares(own.value(id), type_)) ids << id;
        }
        return ids;
    }

    bool runs(const QString &id)
    {
        const auto known = runnable_.constFind(id);
        if (known != runnable_.constEnd()) return *known;
        const QString path = entries_.value(id);
        const bool can = !path.isEmpty() && canRun(path);
        runnable_.insert(id, can);
        return can;
    }

    const QString type_;
    const SchemeHandlers::Places &places_;
    QList<Level> levels_;
    QHash<QString, QString> entries_;              // every id, the file of highest precedence
    QList<QHash<QString, QString>> folderEntries_; // each application folder's own
    QHash<QString, bool> runnable_;
};

} // namespace schemeLookup
} // namespace

SchemeHandlers::Places SchemeHandlers::desktopPlaces()
{
    Places places;
    places.configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        places.applicationDirs << data + QStringLiteral("/applications");
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        if (name.match(desktop).hasMatch()) places.desktops << desktop.toLower();
    }
    return places;
}

QString SchemeHandlers::handlerOf(const QString &scheme, const Places &places)
{
    if (scheme.isEmpty()) return {};
    return schemeLookup::Lookup(QStringLiteral("x-scheme-handler/") + scheme.toLower(), places).handler();
}

} // namespace kit
