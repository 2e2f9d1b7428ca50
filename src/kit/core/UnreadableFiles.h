#pragma once

#include "kit/core/Service.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

namespace kit {

// The files that exist but cannot be read (their permissions, a read error, a folder in their
// place, or a file in the place of one of their folders): what they hold is unknown, so no
// write may go over them, and no one may rename or remove them. Readers note such a file here;
// kit's writers (Paths::writePrivateFile, appendPrivateFile, keepAside) refuse every path
// noted, and note what they find in their own way, so that an owner that took "cannot read"
// for "empty" still never replaces what it could not read.
//
//   if (const auto problem = kit::UnreadableFiles::inspect(path)) kit::UnreadableFiles::shared()->note(*problem);
//   if (kit::UnreadableFiles::shared()->contains(path)) return false; // left as it is
//
// Each path is noted once per list; noted() tells of it, on the thread that noted it (the app
// tells the person). Tests install a fresh list (kit::test::TempRoot does). Any thread.
class UnreadableFiles : public QObject, public Service<UnreadableFiles> {
    Q_OBJECT
public:
    enum class Kind {
        CannotOpen,        // it is there, but opening or reading it fails (reason says why)
        FolderInPlace,     // a folder stands where the file belongs
        FileInPlaceOfFolder, // path is a file (or other non-folder) where a folder belongs
    };
    // What the file holds, which decides what its being unreadable costs.
    enum class Use {
        Data,  // what the program keeps for the person (settings, messages, secrets, …)
        Cache, // a copy of what can be had again: skipped, nothing is lost
        Log,   // a log appended to: this run's records are not kept
    };
    struct Entry {
        QString path;
        Kind kind = Kind::CannotOpen;
        QString reason; // the system's words, e.g. "Permission denied"
        Use use = Use::Data;
    };

    // What stands in the way of reading the file at `path` without opening it: nothing
    // (nullopt) when there is no file there or it is a plain file; else the problem. A plain
    // file that cannot be opened shows when it is opened (see problemOpening()).
    static std::optional<Entry> inspect(const QString &path);
    // The problem with `path` after opening it failed with `error` (errno): nullopt when it
    // simply is not there. The path in the way is the outermost one: a file where one of its
    // folders belongs, or a folder on the way that this process may not enter.
    static std::optional<Entry> problemOpening(const QString &path, int error);
    // Whether a write may replace `path`: false when it is noted, or when something is there that
    // this process cannot read (then it is noted, for `use`). Nothing there, or a readable
    // file: true.
    static bool mayReplace(const QString &path, Use use = Use::Data);
    // Whether what is at `path` can be read: true when nothing is there or a readable file; else
    // it is noted (for `use`) and false. Changes nothing on the disk.
    static bool checkReadable(const QString &path, Use use = Use::Data);

    // Adds the entry; true when its path was new (noted() follows).
    bool note(const Entry &entry);
    bool contains(const QString &path) const;
    QList<Entry> entries() const;

signals:
    void noted(const QString &path);

private:
    mutable QMutex mutex_;
    QList<Entry> entries_;
};

template <>
std::shared_ptr<UnreadableFiles> Service<UnreadableFiles>::makeDefault();

} // namespace kit
