#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What a fuzz target finds besides crashes and sanitizer reports: a broken promise of the code
// under test. Aborts, so that libFuzzer keeps the input and the replay test fails.
#define FUZZ_CHECK(cond)                                                                                   \
    do {                                                                                                   \
        if (!(cond)) {                                                                                     \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);            \
            std::abort();                                                                                  \
        }                                                                                                  \
    } while (0)

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Splits an input into at most `count` fields at each line "--" (so that corpus files stay
// readable text); missing fields are empty.
inline QList<QByteArray> fields(const QByteArray &input, int count)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < count - 1) {
        const qsizetype at = input.indexOf("\n--\n", from);
        if (at < 0) break;
        out << input.mid(from, at - from);
        from = at + 4;
    }
    out << input.mid(from);
    while (out.size() < count) out << QByteArray();
    return out;
}

} // namespace fuzz
