#pragma once

#include "foundation/network/OVDataSource.h"

#include <QByteArray>

// Sends the usage log file to the business server (tag 4): "data" is the file wrapped as a
// JSON array ("[" + the file, its last comma included, + "]"), "common" the device and
// merchant description (ZQLogCommonInfo, pretty-printed JSON), each gzip then Base64; "t" is 0.
// Runs to its end even when its maker has made the next one.
//
//   auto upload = kit::make<ZQUploadDataSource>(engine);
//   upload->setFilePath(path);
//   upload->startUpload();               // nothing is sent for a missing or empty file
//   … on success: LogFile::removeSent(path, upload->sentText());
//
// Main thread.
class ZQUploadDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkRobOrderTag); }
    void createRequest() override;

    QString filePath() const { return filePath_; }
    void setFilePath(const QString &path) { filePath_ = path; }
    // The file's bytes as sent by the last startUpload() (empty when nothing was sent).
    QByteArray sentText() const { return sentText_; }

    void startUpload();

    // gzip (default level, window 15 with the gzip wrapper, memory level 8) then standard
    // Base64 without line breaks; null for an empty text or when compression fails.
    static QString compressAndEncodeString(const QString &text);

private:
    QString filePath_;
    QByteArray sentText_;
};
