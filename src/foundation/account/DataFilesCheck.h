#pragma once

#include <QStringList>

// The data files a start reads and writes, looked at before it writes anything: each one that is
// there but cannot be read is noted in kit::UnreadableFiles (the outermost path in the way: a
// folder on the way that may not be entered, a file where one of its folders belongs, else the
// file itself, unreadable or a folder in its place), so that a start that must stop for it stops
// with the data folder as it found it.
//
//   DataFilesCheck::run();
//   if (!DataFileNotices::launchRefusal().isEmpty()) …   // stop: nothing has been changed
//
// The files: the global settings, the user history and, when there is one, the keychain file
// (when the secrets are kept in the data folder) and, for the merchant the user history names,
// his settings, his message history and its journal, his database and its journal files. Nothing is written,
// renamed or kept aside, and no secret is read: a file that opens but does not decode is left to
// the start, which keeps it aside. Main thread.
class DataFilesCheck {
public:
    // The files, in that order.
    static QStringList paths();
    // Notes those that are there but cannot be read.
    static void run();
};
