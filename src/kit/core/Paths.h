#pragma once

#include <QByteArray>
#include <QString>

// Where the app keeps its files. Everything lives under one root so that tests (and a second
// instance) can point it elsewhere.
//
//   kit::Paths::setRoot(tempDir.path());
//   QString dir = kit::Paths::library() + "/Accounts";
//   kit::Paths::makePrivateDir(dir);
namespace kit::Paths {

// The root: $NAME_HOME if set (NAME: the integration's application name in upper case, see
// Integration.h), else the integration's data folder in the per-user application data folder.
QString root();
void setRoot(const QString &root);

QString library();   // <root>/Library
QString documents(); // <root>/Documents
QString temp();      // <root>/tmp

// mkdir -p; the folders it creates (and the last one) get mode 0700. False on failure.
bool makePrivateDir(const QString &path);
// Sets mode 0600 on a file.
bool makePrivateFile(const QString &path);
// Writes bytes atomically (temporary file, then rename) with mode 0600; creates the folder.
bool writePrivateFile(const QString &path, const QByteArray &data);

} // namespace kit::Paths
