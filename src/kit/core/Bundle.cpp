/*
 * Finds the files the app ships with by searching a list of folders, and reads XML property lists
 * into nested QVariant values. The folder list is the one given to setResourceDirs(), kept under a
 * mutex, or until then is rebuilt on each call: the folders of the environment variable the
 * integration names, then the installed share folder or else the build-time folders.
 * resourcePath() tries each folder in order, then its images sub-folder, and returns the first
 * regular file it finds; resourceData() and propertyList() read through it. parsePropertyList()
 * hands the first child of the plist element to the recursive readers, which stop at
 * kMaxNestingDepth by raising an error on the reader.
 */
#include "kit/core/Bundle.h"

#include "kit/core/Integration.h"
#include "kit/core/Values.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QXmlStreamReader>

#ifndef KIT_BUILD_NUMBER
// Used when the build defines none; an empty KIT_RESOURCE_DIRS splits to no folders at all.
#define KIT_BUILD_NUMBER "1"
#endif
#ifndef KIT_SHORT_VERSION
#define KIT_SHORT_VERSION "1.0.0"
#endif
#ifndef KIT_RESOURCE_DIRS
#define KIT_RESOURCE_DIRS ""
#endif

namespace kit::Bundle {

namespace {
QMutex g_mutex;
QStringList g_dirs;
// Tells "never set" from "set to an empty list": once setResourceDirs() has run, even an empty
// list replaces the defaults.
bool g_dirsSet = false;

QStringList defaultDirs()
{
    QStringList dirs;
    const QString env =
        qEnvironmentVariable(Integration::shared()->environmentVariable(QStringLiteral("RESOURCES")).toUtf8().constData());
    // Colon-separated; empty segments, as in "a::b", are dropped.
    if (!env.isEmpty()) dirs += env.split(u':', Qt::SkipEmptyParts);
    // An installed program uses what was installed with it; the build's folders serve the
    // programs of the build tree.
    const QString installed =
        QCoreApplication::instance() ? installedResourceDir(QCoreApplication::applicationDirPath()) : QString();
    // An installed folder replaces the build folders instead of joining them; the environment's
    // folders stay in front either way.
    if (!installed.isEmpty()) dirs += installed;
    else dirs += QString::fromUtf8(KIT_RESOURCE_DIRS).split(u':', Qt::SkipEmptyParts);
    return dirs;
}

// The readers below stop at kMaxNestingDepth: a deeper document is refused with an error on
// the reader (and so reads as absent) instead of being walked.
QVariant readValue(QXmlStreamReader &xml, int depth);

bool enterContainer(QXmlStreamReader &xml, int depth)
{
    // The top container is read with depth 0, so a container sitting inside kMaxNestingDepth
    // others is refused; the raised error makes every enclosing readNextStartElement() return
    // false, so all loops end.
    if (depth < kMaxNestingDepth) return true;
    xml.raiseError(QStringLiteral("property list nested deeper than %1 levels").arg(kMaxNestingDepth));
    return false;
}

QVariant readDict(QXmlStreamReader &xml, int depth)
{
    if (!enterContainer(xml, depth)) return {};
    QVariantMap map;
    QString key;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
        } else {
            // A value with no key before it goes under the empty key, since the key is cleared
            // after each value; a repeated key keeps only its last value.
            map.insert(key, readValue(xml, depth + 1));
            key.clear();
        }
    }
    return map;
}

QVariant readArray(QXmlStreamReader &xml, int depth)
{
    if (!enterContainer(xml, depth)) return {};
    QVariantList list;
    while (xml.readNextStartElement()) list.append(readValue(xml, depth + 1));
    return list;
}

// Reads the element the reader stands on, leaving it at that element's end. `depth` counts the
// dictionaries and arrays around it.
QVariant readValue(QXmlStreamReader &xml, int depth)
{
    const auto name = xml.name();
    if (name == QLatin1String("dict")) return readDict(xml, depth);
    if (name == QLatin1String("array")) return readArray(xml, depth);
    if (name == QLatin1String("string")) return xml.readElementText();
    // Text that is not a number gives 0 with no error, so a malformed integer or real reads as 0,
    // not as absent.
    if (name == QLatin1String("integer")) return xml.readElementText().trimmed().toLongLong();
    if (name == QLatin1String("real")) return xml.readElementText().trimmed().toDouble();
    if (name == QLatin1String("true")) { xml.skipCurrentElement(); return true; }
    if (name == QLatin1String("false")) { xml.skipCurrentElement(); return false; }
    // A date that does not parse gives an invalid QDateTime, not an absent value.
    if (name == QLatin1String("date"))
        return QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODate).toUTC();
    if (name == QLatin1String("data"))
        return QByteArray::fromBase64(xml.readElementText().toLatin1().simplified().replace(' ', ""));
    // Unknown elements are skipped and stored as an invalid QVariant in their map or list.
    xml.skipCurrentElement();
    return {};
}
} // namespace

QString buildNumber() { return QStringLiteral(KIT_BUILD_NUMBER); }
QString shortVersion() { return QStringLiteral(KIT_SHORT_VERSION); }

QString installedResourceDir(const QString &programDir)
{
    const QString dir = QDir::cleanPath(programDir + QStringLiteral("/../share/") + Integration::shared()->dataFolderName());
    // For example programDir "/opt/app/bin" gives "/opt/app/share/NAME" once cleanPath folds
    // "bin/.."; an empty programDir always gives an empty result.
    return !programDir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

QStringList resourceDirs()
{
    QMutexLocker lock(&g_mutex);
    // The defaults are worked out again on each call, so a change to the environment shows at the
    // next lookup.
    return g_dirsSet ? g_dirs : defaultDirs();
}

void setResourceDirs(const QStringList &dirs)
{
    QMutexLocker lock(&g_mutex);
    g_dirs = dirs;
    g_dirsSet = true;
}

QString resourcePath(const QString &name, const QString &type)
{
    // Any "..", even inside a name such as "a..b", is refused, as are empty and absolute names.
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.startsWith(u'/')) return {};
    // For example name "Defaults" with type "plist" gives "Defaults.plist".
    const QString file = type.isEmpty() ? name : name + u'.' + type;
    for (const QString &dir : resourceDirs()) {
        for (const QString &sub : {QString(), QStringLiteral("images/")}) {
            const QString path = QDir(dir).filePath(sub + file);
            if (QFileInfo(path).isFile()) return path;
        }
    }
    return {};
}

QByteArray resourceData(const QString &name, const QString &type)
{
    const QString path = resourcePath(name, type);
    // Empty stands for a missing resource, a file that cannot be opened and an empty file alike.
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QVariant parsePropertyList(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("plist")) {
            // Only the first element inside plist is read; an empty plist element reads as absent.
            if (!xml.readNextStartElement()) return {};
            QVariant v = readValue(xml, 0);
            // Any reader error, the depth limit included, makes the whole list absent instead of
            // partly read.
            return xml.hasError() ? QVariant() : v;
        }
        xml.skipCurrentElement();
    }
    return {};
}

QVariant propertyList(const QString &name)
{
    const QByteArray data = resourceData(name, QStringLiteral("plist"));
    // An empty file is taken as missing and not parsed.
    return data.isEmpty() ? QVariant() : parsePropertyList(data);
}

} // namespace kit::Bundle
