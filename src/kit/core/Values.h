#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "kit/core/Error.h"

// Conversions between loosely typed server values, with the exact behaviour the app relies on:
// numbers that arrive as texts ("35F"), JSON null, absent keys and the "%@" text form.
//
//   QVariant status = kit::lookup(envelope, "status");   // absent if envelope is no dictionary
//   if (kit::integerValue(status) == 0 && !kit::isEmptyValue(status)) …
//
// All functions are pure and may be called from any thread.
namespace kit {

// The deepest nesting of lists and dictionaries that kit reads or writes (a top-level
// dictionary is level 1). Every recursive reader and writer refuses a deeper value with an
// error instead of walking it: each level costs stack, and answers and archives never come
// near it (the deepest nest five or six levels).
constexpr int kMaxNestingDepth = 64;

// The JSON null marker (QVariant holding nullptr) and its test. An invalid QVariant is "absent".
QVariant nullValue();
bool isNull(const QVariant &v);
inline bool isAbsent(const QVariant &v) { return !v.isValid(); }

// Integer value: for texts, leading blanks, an optional sign and the digits up to the first
// other character ("35F" -> 35, " 12" -> 12, "abc" -> 0), saturating on overflow; numbers are
// truncated toward zero; booleans are 1/0; anything else is 0.
qint64 integerValue(const QVariant &v);
// Float value: for texts the longest leading decimal number after blanks ("3.5x" -> 3.5).
double doubleValue(const QVariant &v);
// Boolean value: texts are true when, after blanks, an optional sign and leading zeros, they
// start with Y, y, T, t or a digit 1-9; numbers are true when non-zero.
bool boolValue(const QVariant &v);

// The "%@" text form: texts as they are, null "<null>", absent "(null)", booleans "1"/"0",
// numbers in shortest decimal, dates as "yyyy-MM-dd HH:mm:ss +0000", lists and dictionaries
// as compact JSON.
QString describe(const QVariant &v);
// Empty: absent, null, "" and "<null>".
bool isEmptyValue(const QVariant &v);
bool isEmptyString(const QString &s);

// Dictionary lookups that give absent on anything that is not a dictionary.
bool isDictionary(const QVariant &v);
bool isList(const QVariant &v);
bool isString(const QVariant &v);
bool isNumber(const QVariant &v);
QVariant lookup(const QVariant &dict, const QString &key);
QVariant lookupPath(const QVariant &dict, const QStringList &keys);
QVariantMap toMap(const QVariant &v);   // empty unless v is a dictionary
QVariantList toList(const QVariant &v); // empty unless v is a list

namespace json {
// Parses JSON text; fragments (a bare number, text, true, null) are accepted; integers that fit
// 64 bits stay exact; null becomes nullValue(). On failure (also for lists and dictionaries
// nested deeper than kMaxNestingDepth) returns absent and sets *error.
QVariant parse(const QByteArray &text, Error *error = nullptr);
// Writes JSON text, compact or pretty (indented); fragments allowed. A null QByteArray for a
// value nested deeper than kMaxNestingDepth.
QByteArray write(const QVariant &value, bool pretty = false);
} // namespace json

} // namespace kit
