#pragma once

#include <QString>

// Data that earlier builds kept in kit's neutral folder ($XDG_DATA_HOME/app: they never told kit
// the app's own folder) moves to the app's data folder once, at start-up, before anything reads
// a path. When it cannot move (the data folder already holds data, or the move fails) it stays
// where it is, whole, and the note says where; the device identifier it kept is copied over, so
// the servers still know the device. Nothing is ever deleted.
//
//   const auto moved = DataFolderMigration::run(DataFolderMigration::earlierFolder(), kit::Paths::root());
//   if (!moved.note.isEmpty()) print(stderr, moved.note + '\n');
//
// Main thread, before the application's objects exist.
class DataFolderMigration {
public:
    enum class Result {
        Nothing,     // no data of an earlier build (or it is the data folder itself)
        Moved,       // the earlier folder is now the data folder
        LeftInPlace, // the earlier folder stays; the note says where
    };
    struct Outcome {
        Result result = Result::Nothing;
        QString note; // one line for the person who started the program; empty for Nothing
    };

    // Where earlier builds kept their data.
    static QString earlierFolder();
    // Whether `folder` holds what this app writes (its settings and accounts folders), so that a
    // neutral folder another program may own is never touched.
    static bool holdsAppData(const QString &folder);
    // Moves `earlier` to `root` when `root` does not exist or is empty.
    static Outcome run(const QString &earlier, const QString &root);
};
