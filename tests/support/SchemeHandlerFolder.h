#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace kit::test {

// A folder where the desktop's declarations of scheme handlers are read (kit::SchemeHandlers),
// with its "applications" folder, holding `content` in `file` (relative to the folder; nothing
// when `file` is null).
//
//   kit::test::SchemeHandlerFolder folder("mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=d.desktop\n");
//   ASSERT_TRUE(folder.made);
//   DesktopUrlOpener opener(folder.searchDirs());
struct SchemeHandlerFolder {
    explicit SchemeHandlerFolder(const char *file = nullptr, const char *content = nullptr)
    {
        made = dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("applications"));
        if (!made || !file) return;
        QFile f(dir.filePath(QString::fromUtf8(file)));
        made = f.open(QIODevice::WriteOnly) && f.write(content) == qint64(qstrlen(content));
    }
    QStringList searchDirs() const { return {dir.path(), dir.filePath(QStringLiteral("applications"))}; }

    QTemporaryDir dir;
    bool made = false;
};

} // namespace kit::test
