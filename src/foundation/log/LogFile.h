#pragma once

#include <QByteArray>
#include <QString>

// The usage log file: records as compact JSON, each followed by ",". The log thread appends,
// the upload (main thread) reads and, once the server has the records, removes what it sent.
// One process-wide lock serialises these, so an upload never reads half a write and never
// removes records written after it read the file.
//
// The file only ever holds whole records: an append that fails is undone, and the torn record
// that a process killed during an append leaves at the end is cut off before the file is read
// or written again (the whole records before it stay).
//
//   LogFile::write(path, "{\"co\":\"357\"},");
//   QByteArray sent = LogFile::read(path);
//   LogFile::removeSent(path, sent); // keeps what was appended meanwhile
//
// Any thread.
class LogFile {
public:
    LogFile() = delete;

    // Appends to the file, or creates it (mode 0600, written atomically) when there is none.
    // False when the path is empty or the file cannot be written.
    static bool write(const QString &path, const QByteArray &text);
    // The whole file; empty when there is none or it cannot be read.
    static QByteArray read(const QString &path);
    // Removes `sent` from the head of the file when the file still starts with it; records
    // appended since the read stay. When the head differs (another upload already removed
    // part of it), the file is kept: records may be sent twice but are never lost.
    static bool removeSent(const QString &path, const QByteArray &sent);
};
