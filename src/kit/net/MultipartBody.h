#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kit {

// The parts of a multipart/form-data POST, in the order they are sent. The request's form
// arguments go out first as text parts; the parts added here follow them.
//
//   kit::MultipartBody body;
//   body.appendFile("image1", "/…/tmp/1700000000000.jpg"); // file name and type from the path
//   body.appendData("log", bytes, "log.gz", "application/gzip");
//
// File parts are read from disk when the request is sent (streamed, never loaded whole). A file
// that cannot be read at append time adds no part (appendFile returns false); one that vanishes
// before sending fails the request with NetError::FileNotReadable. A path holding a NUL
// character is refused (no part; the octet-stream type). Not thread-safe; a value.
class MultipartBody {
public:
    struct Part {
        QString name;
        QString fileName;    // empty for a text part
        QString contentType; // empty for a text part
        QByteArray data;     // text or in-memory bytes
        QString filePath;    // set for a part read from disk
        bool isFile() const { return !fileName.isEmpty() || !filePath.isEmpty(); }
    };

    void appendText(const QString &name, const QString &value);
    void appendData(const QString &name, const QByteArray &data, const QString &fileName, const QString &contentType);
    // The file name is the path's last component; the content type follows from the extension
    // ("image/jpeg" for .jpg), "application/octet-stream" when it names none.
    bool appendFile(const QString &name, const QString &path);
    bool appendFile(const QString &name, const QString &path, const QString &fileName, const QString &contentType);

    const QList<Part> &parts() const { return parts_; }
    bool isEmpty() const { return parts_.isEmpty(); }

    static QString contentTypeForPath(const QString &path);
    // The part's Content-Disposition value as sent: `form-data; name="…"` and, for a file part,
    // `; filename="…"`, with '"', CR and LF percent-encoded so that no name can end its quotes
    // or its header line.
    static QByteArray contentDisposition(const Part &part);

private:
    QList<Part> parts_;
};

} // namespace kit
