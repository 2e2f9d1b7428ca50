#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace sandbox {

// One part of a multipart/form-data body.
struct MultipartPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
    bool isFile = false; // the part named a file name
};

// The parts of a multipart/form-data body whose Content-Type header is `contentType` (it names
// the boundary); nothing when the body is not one or is cut short.
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body);

} // namespace sandbox
