#pragma once

#include <QByteArray>
#include <QString>

namespace sandbox {

// A JPEG picture of `text` with a little noise; the same text and seed give the same picture.
// Needs a QGuiApplication (fonts).
QByteArray renderCaptcha(const QString &text, quint64 seed);

} // namespace sandbox
