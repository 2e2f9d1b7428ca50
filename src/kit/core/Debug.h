#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// Console debug lines. Secrets and personal data never reach them: callers pass dictionaries
// and URLs through redacted()/redactedText(), and debugLine() itself masks the values of
// secret and personal keys in whatever line it is given.
//
//   kit::debugLine("requestURL:" + kit::redactedText(url));
//   kit::debugLine("header:" + kit::describe(kit::redacted(headers)));
//
// Any thread.
namespace kit {

void debugLine(const QString &line);
// Replaces where debug lines go (tests capture them); nullptr restores stderr.
void setDebugSink(std::function<void(const QString &)> sink);
void setDebugEnabled(bool enabled);

// True for keys that hold secrets: passwords and their ciphers, sign-in values (ppu),
// access tokens, SMS and captcha codes, cookies.
bool isSecretKey(const QString &key);
// True for keys that hold personal data: phone numbers and device identifiers.
bool isPersonalKey(const QString &key);
// A copy with every secret or personal value, at any depth, replaced by "<redacted>" (and
// anything nested too deeply to look into, too).
QVariantMap redacted(const QVariantMap &values);
// Masks the whole value of every secret or personal key in a text: query and form pairs
// ("a=1&ppu=…"; a value that itself holds "=", as a sign-in value "UID=…&TT=…" does, runs to
// the end of its line), quoted values ("password": "a b c", PPU="…"), header lines
// ("Cookie: …" to the end of its line) and JSON numbers ("mobile": 138…).
QString redactedText(const QString &text);

} // namespace kit
