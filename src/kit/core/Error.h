#pragma once

#include <QString>
#include <QVariantMap>

namespace kit {

// A failure reported to a caller: never thrown, always handed over as a value.
//
//   kit::Error e{"ZQERRORDOMAIN", -1009, "网络连接失败"};
//   if (e) showAlert(e.localizedDescription);
struct Error {
    QString domain;
    qint64 code = 0;
    QString localizedDescription;
    QVariantMap userInfo;

    // An error is set when it names a domain; a default-constructed one means "no error".
    bool isSet() const { return !domain.isEmpty(); }
    explicit operator bool() const { return isSet(); }
    bool operator==(const Error &) const = default;
};

} // namespace kit
