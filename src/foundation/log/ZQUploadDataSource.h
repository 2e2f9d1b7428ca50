#pragma once

#include "foundation/network/OVDataSource.h"

#include <QByteArray>
#include <QString>

// The log file packed for an upload: the bytes read (what a successful upload removes from
// the file) and the "data" form field made from them. Empty when there is nothing to send.
struct LogUploadPayload {
    QByteArray sentText;
    QString data;
    bool isEmpty() const { return data.isEmpty(); }
};

// Sends the usage log file to the business server (tag 4): "data" is the file wrapped as a
// JSON array ("[" + the file, its last comma included, + "]"), "common" the device and
// merchant description (ZQLogCommonInfo, pretty-printed JSON), each gzip then Base64; "t" is 0.
// Runs to its end even when its maker has made the next one.
//
//   // on the log thread: read, gzip and encode the file
//   LogUploadPayload payload = ZQUploadDataSource::packLogFile(path);
//   // on the main thread
//   auto upload = kit::make<ZQUploadDataSource>(engine);
//   upload->setFilePath(path);
//   upload->startUpload(payload);        // nothing is sent for a missing or empty file
//   … on success: LogFile::removeSent(path, upload->sentText());
//
// packLogFile() and compressAndEncodeString() run on any thread; the rest on the main thread.
class ZQUploadDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkRobOrderTag); }
    void createRequest() override;

    QString filePath() const { return filePath_; }
    void setFilePath(const QString &path) { filePath_ = path; }
    // The file's bytes as sent by the last startUpload() (empty when nothing was sent).
    QByteArray sentText() const { return sentText_; }

    // Packs and sends the file at filePath() in one go, on the main thread.
    void startUpload();
    // Sends a payload that packLogFile() made from filePath() (on another thread).
    void startUpload(const LogUploadPayload &payload);

    // Reads the log file (under LogFile's lock) and packs it; empty for a missing, unreadable
    // or empty file, or when compression fails.
    static LogUploadPayload packLogFile(const QString &path);
    // gzip (default level, window 15 with the gzip wrapper, memory level 8) then standard
    // Base64 without line breaks; null for an empty text or when compression fails.
    static QString compressAndEncodeString(const QString &text);

private:
    QString filePath_;
    QByteArray sentText_;
};
