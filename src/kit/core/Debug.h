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
// Whether debug lines are written: a caller on a hot path skips building a line nobody reads.
bool isDebugEnabled();

// True for keys that hold secrets: passwords and their ciphers, sign-in values (ppu),
// access tokens, credentials (Authorization), SMS and captcha codes, cookies. Case, "_" and
// "-" do not matter ("X-Auth-Token", "access_token").
bool isSecretKey(const QString &key);
// True for keys that hold personal data: phone numbers and device identifiers (the same
// spellings, "device_id", "X-Device-Id").
bool isPersonalKey(const QString &key);
// A copy with every secret or personal value, at any depth, replaced by "<redacted>" (and
// anything nested too deeply to look into, too).
QVariantMap redacted(const QVariantMap &values);
// Masks the whole value of every secret or personal key in a text: query and form pairs
// ("a=1&ppu=…"; a value that itself holds "=", as a sign-in value "UID=…&TT=…" does, runs to
// the end of its line), the same percent-encoded inside an address that is a query value
// ("url=…%3Fppu%3D…%26x%3D1"), quoted values ("password": "a b c", PPU="…"), header lines
// ("Cookie: …", "Authorization: Bearer …" to the end of its line) and JSON numbers
// ("mobile": 138…). Phone numbers are masked wherever they stand, keyed or not.
QString redactedText(const QString &text);
// Compiles the patterns redactedText() uses, which otherwise happens on its first call (about a
// millisecond): for a worker to do ahead of the launch's first debug line. Any thread.
void prepareRedaction();

} // namespace kit
