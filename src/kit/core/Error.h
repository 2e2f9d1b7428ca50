#pragma once

#include <QString>
#include <QVariantMap>

namespace kit {

// A failure reported to a caller: never thrown, always handed over as a value. A returned Error
// must be looked at ([[nodiscard]]); a caller that truly has nothing to do with it says so with
// a cast to void and a comment.
//
//   kit::Error e{"example.domain", 42, "The note could not be saved."};
//   if (e) showAlert(e.localizedDescription);
struct [[nodiscard]] Error {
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
