#pragma once

#include <QList>
#include <QString>

// The data files a start reads and writes, read through before it changes anything: each one
// that is there but cannot be read is noted in kit::UnreadableFiles (the outermost path in the
// way: a folder on the way that may not be entered, a file where one of its folders belongs, else
// the file itself, unreadable, failing part-way through, or a folder in its place), and so is an
// archive that does not decode where it cannot be kept aside (a folder this user may not write
// in), so that a start that must stop for either stops with the data folder as it found it.
//
//   DataFilesCheck::run();
//   if (!DataFileNotices::launchRefusal().isEmpty()) …   // stop: nothing has been changed
//
// The files: the global settings, the user history, the keychain file (when the secrets are kept
// in the data folder: the device identifier is read from it at every start) and, for the
// merchant the user history names, his settings, his message history and its journal, his
// database and its journal files. Each is read to its end (a read error part-way through a file
// that opens shows only then); an archive's bytes are kept for its load (kit::Archive), which
// so reads each one once. Nothing is written, renamed or kept aside, and no secret is looked up.
// A damaged archive that can be kept aside, a damaged message journal and a damaged database are
// left to the start, which keeps them aside or goes on without them: an archive is decoded here
// only where it could not be kept aside (its folder may not be written), so that the start
// decodes each of the others once (the user history aside, read here for the merchant it names).
// Main thread.
class DataFilesCheck {
public:
    struct File {
        QString path;
        bool archive = false; // a keyed archive (kit::Archive), which the start decodes
    };
    // The files, in that order.
    static QList<File> files();
    // Notes those that are there but cannot be read, or cannot be taken as they are.
    static void run();
};
