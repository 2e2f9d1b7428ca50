#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the app ships with: its version numbers and its resources, found by name.
//
//   QByteArray der = kit::Bundle::resourceData("ios_public_key", "der");
//   QVariant tmpl = kit::Bundle::propertyList("Defaults");
namespace kit::Bundle {

QString buildNumber();  // set at build time (KIT_BUILD_NUMBER)
QString shortVersion(); // set at build time (KIT_SHORT_VERSION)

// Folders searched for resources, in order: $NAME_RESOURCES (colon-separated; NAME as for
// Paths::root()) if set, then those installed with the program (installedResourceDir()) or,
// for a program of the build tree, the build's generated resources and the source resources.
// Sub-folder "images" is searched for images. Tests may replace the list.
QStringList resourceDirs();
// Where a program installed in <prefix>/bin (`programDir`) finds its resources:
// <prefix>/share/<the integration's data folder name>; empty when that folder does not exist.
QString installedResourceDir(const QString &programDir);
void setResourceDirs(const QStringList &dirs);

// Path of resource `name` with extension `type` (type may be empty when name has one);
// empty when there is none.
QString resourcePath(const QString &name, const QString &type = QString());
QByteArray resourceData(const QString &name, const QString &type = QString());
// An XML property list resource (NAME.plist) as values: dict -> map, array -> list,
// string/integer/real/true/false/date/data as such. Absent when missing or malformed, and
// when its dictionaries and arrays nest deeper than kMaxNestingDepth (Values.h).
QVariant propertyList(const QString &name);
QVariant parsePropertyList(const QByteArray &xml);

} // namespace kit::Bundle
