#pragma once

#include "kit/core/NotificationCenter.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"

#include <QObject>
#include <QSet>
#include <QString>

// Tells the merchant what keeps the program from its files, in the window and on stderr, once
// per start each: a file that is there but cannot be read (kit::UnreadableFiles: the program
// never writes over it, so the merchant learns which one and how to set it right), stored
// messages that cannot be written ("messageHistoryNotSaved": they are kept and written once
// space returns), messages deleted from a list where the deletion cannot be written
// ("messageRemovalNotSaved": it is written once space returns; a start before that shows them
// again) and a sign-in or sign-out that cannot be saved ("userHistoryNotSaved": the run goes on
// with it and saves it once a write succeeds; a start before that may ask to sign in again). Each
// says why, from the kit::Paths::WriteFailure it carries: a full disk, or the folder this user may
// not write to, by its path. Cached files that cannot be read are one cause however many there
// are: the first one's folder is told, once a run, with the word that nothing is lost.
//
//   if (const QString why = DataFileNotices::launchRefusal(); !why.isEmpty()) …  // exit 2 with it
//   notices_ = std::make_unique<DataFileNotices>(); // from then on, told as they come
//
// A data folder whose own files cannot be read at launch does not start (launchRefusal()): a
// run that could not keep what it changes would lose it, and one that read them as empty would
// show a merchant signed out or without his messages. Main thread only.
class DataFileNotices : public QObject {
    Q_OBJECT
public:
    // Tells at once of the files already noted, then of each one noted later.
    DataFileNotices();

    // What is in the way and what to do, in one line for stderr (without the program's name).
    static QString line(const kit::UnreadableFiles::Entry &entry);
    // The same for the window.
    static QString windowText(const kit::UnreadableFiles::Entry &entry);

    // What could not be saved.
    enum class Unsaved { Messages, Removal, Account };
    // Why it could not be saved and what to do, for the window and for stderr.
    static QString notSavedText(Unsaved what, const kit::Paths::WriteFailure &failure);
    static QString notSavedLine(Unsaved what, const kit::Paths::WriteFailure &failure);
    // The texts for a full disk.
    static const QString kNotSavedText;
    static const QString kRemovalNotSavedText;
    static const QString kAccountNotSavedText;

    // The line with which a launch stops: the first of the data files (kit::UnreadableFiles::
    // Use::Data) noted so far that lie in the data folder (kit::Paths::root()) or on the way to
    // it, and how many more there are; empty when there are none.
    static QString launchRefusal();

private:
    void tell(const QString &path);
    void tellNotSaved(Unsaved what, const kit::Notification &notification);

    QSet<QString> told_;
    bool toldCache_ = false;
    QSet<QString> toldNotSaved_;
    kit::Observation notSaved_;
    kit::Observation accountNotSaved_;
    kit::Observation removalNotSaved_;
};
