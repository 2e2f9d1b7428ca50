/*
 * Splitmix64: next() steps the state by a fixed constant and mixes it; below() and text() draw
 * from next().
 */
#include "Random.h"

namespace sandbox {

quint64 Random::next()
{
    quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

quint64 Random::below(quint64 bound)
{
    // Rejection keeps the draw uniform; the loop almost never repeats.
    const quint64 limit = ~quint64(0) - (~quint64(0) % bound);
    quint64 v;
    do {
        v = next();
    } while (v >= limit);
    return v % bound;
}

QString Random::text(int length, QStringView alphabet)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) out += alphabet.at(qsizetype(below(quint64(alphabet.size()))));
    return out;
}

} // namespace sandbox
