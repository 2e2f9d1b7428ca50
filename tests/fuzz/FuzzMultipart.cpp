#include "FuzzSupport.h"

#include "Multipart.h"
#include "kit/net/MultipartBody.h"

// The multipart builder with outside text in its names, file names and values (a merchant's
// description, a photo's path): each part's header stays one line with its name and file name
// inside their quotes, so that the receiving server reads back exactly the parts that were
// sent. The server's reader is the sandbox's.
//
// Input: part name, file path ("" for a text part), value, separated by lines "--".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), 3);
    const QString name = QString::fromUtf8(f[0]);
    const QString path = QString::fromUtf8(f[1]);
    const QByteArray &value = f[2];

    kit::MultipartBody body;
    body.appendText(QStringLiteral("loginToken"), QStringLiteral("t"));
    if (path.isEmpty()) {
        body.appendText(name, QString::fromUtf8(value));
    } else {
        const QString fileName = path.section(u'/', -1);
        body.appendData(name, value, fileName, kit::MultipartBody::contentTypeForPath(path));
    }

    // Framed as the transport's multipart does; the boundary there is random and long, so a
    // value never holds it.
    const QByteArray boundary = "fuzz-boundary-7f3a9c";
    for (const auto &p : body.parts())
        if (p.data.contains(boundary)) return 0;
    QByteArray wire;
    for (const auto &p : body.parts()) {
        const QByteArray disposition = kit::MultipartBody::contentDisposition(p);
        FUZZ_CHECK(!disposition.contains('\r') && !disposition.contains('\n'));
        wire += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
        if (p.isFile()) {
            FUZZ_CHECK(!p.contentType.contains(u'\r') && !p.contentType.contains(u'\n'));
            wire += "Content-Type: " + p.contentType.toUtf8() + "\r\n";
        }
        wire += "\r\n" + p.data + "\r\n";
    }
    wire += "--" + boundary + "--\r\n";

    const auto parsed = sandbox::parseMultipart("multipart/form-data; boundary=" + boundary, wire);
    FUZZ_CHECK(parsed.has_value());
    FUZZ_CHECK(parsed->size() == body.parts().size());
    auto encoded = [](const QString &text) {
        QByteArray out = text.toUtf8();
        return QString::fromUtf8(out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A"));
    };
    for (qsizetype i = 0; i < parsed->size(); ++i) {
        const auto &sent = body.parts()[i];
        const auto &read = (*parsed)[i];
        FUZZ_CHECK(read.name == encoded(sent.name));
        FUZZ_CHECK(read.isFile == sent.isFile());
        if (sent.isFile()) {
            FUZZ_CHECK(read.fileName == encoded(sent.fileName));
            FUZZ_CHECK(read.contentType == sent.contentType.toUtf8());
        }
        FUZZ_CHECK(read.data == sent.data);
    }
    return 0;
}
