/*
 * Splits a multipart/form-data body into its parts. parseMultipart takes the boundary from the
 * Content-Type value and walks from delimiter to delimiter. For each part it reads the
 * Content-Type and Content-Disposition header lines, the second through dispositionParameters. It
 * keeps the bytes between the blank line and the CRLF before the next delimiter. A missing
 * delimiter, a missing header end or a bad line break after a delimiter makes the whole body fail.
 */
#include "Multipart.h"

#include <QMap>

namespace sandbox {

namespace {

// The parameters of a Content-Disposition value (`form-data; name="a"; filename="b.jpg"`), by
// name in lower case; quoted values without their quotes. Read parameter by parameter, so that
// a name holding `filename=` is still only a name.
QMap<QByteArray, QByteArray> dispositionParameters(const QByteArray &value)
{
    QMap<QByteArray, QByteArray> out;
    // Reading starts after the first ';', so the disposition type itself ("form-data") is never
    // taken as a parameter.
    qsizetype i = value.indexOf(';');
    while (i >= 0 && i < value.size()) {
        ++i; // past the ';'
        qsizetype end = i;
        while (end < value.size() && value[end] != '=' && value[end] != ';') ++end;
        const QByteArray key = value.mid(i, end - i).trimmed().toLower();
        if (end >= value.size() || value[end] == ';') { // a parameter without a value
            i = end;
            continue;
        }
        qsizetype from = end + 1;
        while (from < value.size() && (value[from] == ' ' || value[from] == '\t')) ++from;
        QByteArray v;
        if (from < value.size() && value[from] == '"') {
            const qsizetype close = value.indexOf('"', from + 1);
            // An unclosed quote takes the rest of the value, and i = -1 then ends the loop.
            v = value.mid(from + 1, close < 0 ? -1 : close - from - 1);
            i = close < 0 ? -1 : value.indexOf(';', close + 1);
        } else {
            i = value.indexOf(';', from);
            v = value.mid(from, i < 0 ? -1 : i - from).trimmed();
        }
        // The first occurrence of a parameter wins, and a later duplicate is ignored.
        if (!key.isEmpty() && !out.contains(key)) out.insert(key, v);
    }
    return out;
}

} // namespace

std::optional<QList<MultipartPart>> parseMultipart(const QByteArray &type, const QByteArray &body)
{
    if (!type.startsWith("multipart/form-data")) return std::nullopt;
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) return std::nullopt;
    // 9 is the length of "boundary=".
    QByteArray boundary = type.mid(at + 9);
    if (const qsizetype semi = boundary.indexOf(';'); semi >= 0) boundary.truncate(semi);
    boundary = boundary.trimmed();
    // Quotes are stripped only when both ends have one, so boundary="abc" gives abc.
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() > 1) boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty()) return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) return std::nullopt;
    while (true) {
        pos += delimiter.size();
        // Right after a delimiter, "--" marks the closing one and "\r\n" opens a part; anything
        // else rejects the body.
        if (body.mid(pos, 2) == "--") break; // the closing delimiter
        if (body.mid(pos, 2) != "\r\n") return std::nullopt;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0) return std::nullopt;
        // The CRLF before the next delimiter belongs to that delimiter, so it is searched for
        // together with it and kept out of the part's data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0) return std::nullopt;
        MultipartPart part;
        // Splitting on '\n' and trimming drops each line's '\r'. Header names are matched whatever
        // their case.
        for (const QByteArray &line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-type:")) part.contentType = l.mid(13).trimmed();
            if (!l.toLower().startsWith("content-disposition:")) continue;
            const QMap<QByteArray, QByteArray> parameters = dispositionParameters(l.mid(20));
            part.name = QString::fromUtf8(parameters.value("name"));
            if (parameters.contains("filename")) {
                part.fileName = QString::fromUtf8(parameters.value("filename"));
                part.isFile = true;
            }
        }
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // This steps over the CRLF so that pos lands on the next delimiter, which the loop head
        // then skips.
        pos = next + 2;
    }
    return parts;
}

} // namespace sandbox
