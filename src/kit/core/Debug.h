#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// Console debug lines. Secrets never reach them: callers pass dictionaries and URLs through
// redacted()/redactedQuery(), and debugLine() itself masks "key=value" pairs of secret keys.
namespace kit {

void debugLine(const QString &line);
// Replaces where debug lines go (tests capture them); nullptr restores stderr.
void setDebugSink(std::function<void(const QString &)> sink);
void setDebugEnabled(bool enabled);

// True for keys that hold secrets: passwords and their ciphers, sign-in values (ppu),
// access tokens, SMS and captcha codes, cookies.
bool isSecretKey(const QString &key);
// A copy with every secret value, at any depth, replaced by "<redacted>".
QVariantMap redacted(const QVariantMap &values);
// Masks the values of secret keys in "a=1&ppu=…" texts, URLs and header dumps.
QString redactedText(const QString &text);

} // namespace kit
