#pragma once

#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "support/ScopedService.h"

#include <QTemporaryDir>

namespace kit::test {

// Points kit::Paths at a fresh temporary folder, with a fresh list of unreadable files, for the
// life of the object.
class TempRoot {
public:
    TempRoot() { Paths::setRoot(dir.path()); }
    ~TempRoot() { Paths::setRoot(QString()); }
    QString path() const { return dir.path(); }
    QString file(const QString &rel) const { return dir.filePath(rel); }
    const std::shared_ptr<UnreadableFiles> &unreadable() const { return unreadable_.get(); }

    QTemporaryDir dir;

private:
    ScopedService<UnreadableFiles> unreadable_{std::make_shared<UnreadableFiles>()};
};

} // namespace kit::test

#include <sys/stat.h>

namespace kit::test {

// The permission bits of a file (e.g. 0600), or -1 when it does not exist.
inline int posixMode(const QString &path)
{
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return -1;
    return int(st.st_mode & 0777);
}

} // namespace kit::test
