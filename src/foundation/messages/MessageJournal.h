#pragma once

#include "kit/core/Paths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// The messages filed since the message history's archive was last written whole, appended one
// record each to a file beside it, so that filing a message costs the same however long the
// history has grown.
//
//   MessageJournal journal(ZQBiddingMessageHistory::messageHistoryPath() + ".journal");
//   const MessageJournal::Contents kept = journal.read(); // kept.id, kept.records, oldest first
//   journal.append(101, contentDic);                      // on the disk when it returns true
//   journal.remove();                                     // once the archive holds them all
//
// The file: the 4 bytes "BXMJ" and a 16-byte id naming this journal, then one record per
// message: its length (4 bytes, big-endian), that many bytes of CBOR {"type", "content"}, and
// a 16-bit CRC of those bytes. A record cut short (the program ended while appending) or
// damaged ends what can be read: the whole records before it count. Written with mode 0600.
// A file that is there but cannot be read (kit::UnreadableFiles) is never appended to, removed
// or renamed. Main thread only.
class MessageJournal {
public:
    struct Record {
        qint64 type = 0;
        QVariantMap content;
    };
    struct Contents {
        QByteArray id;           // empty when there is no journal (or no readable beginning)
        QList<Record> records;   // oldest first
        bool damaged = false;    // bytes that are no whole record follow them
        bool unreadable = false; // the file is there but cannot be read (kit::UnreadableFiles)
    };

    // A null path keeps nothing: every operation succeeds and reads nothing.
    explicit MessageJournal(QString path = QString()) : path_(std::move(path)) {}

    // What the file holds; its id becomes this journal's, for the appends that follow.
    Contents read();
    // Appends one record; a journal without a file first gets one, with a new id. False when
    // it could not be written (the file is as it was; appendFailure() says why).
    bool append(qint64 type, const QVariantMap &content);
    // Why the last append failed: the disk's or its folder's refusal, else (the record could not
    // be encoded, the file cannot be read or replaced) the journal's own, naming its file.
    const kit::Paths::WriteFailure &appendFailure() const { return appendFailure_; }
    // Deletes the file; the next append begins a new journal. When the file cannot go (it cannot
    // be read, say), it keeps its id (id()) until it is gone, and the next append that can write
    // replaces it with a new journal.
    bool remove();
    // Keeps the file aside for whoever looks into it (kit::Paths::keepAside: PATH.corrupt, or
    // a numbered name beside earlier copies); the next append begins a new journal. False when
    // it stays where it is.
    bool keepAside();

    // The id of the journal the file holds (after read() or the first append); empty for none.
    const QByteArray &id() const { return id_; }
    const QString &path() const { return path_; }

private:
    QString path_;
    QByteArray id_;
    kit::Paths::WriteFailure appendFailure_;
    bool finished_ = false; // removed in intent: no more records go into the file
};
