#pragma once

#include <QString>
#include <QtGlobal>

namespace sandbox {

// A small deterministic generator (splitmix64): the same seed gives the same merchants,
// codes, captchas and tokens on every machine, so a failing run can be repeated.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}

    quint64 next();
    // Uniform in [0, bound) for bound > 0.
    quint64 below(quint64 bound);
    // `length` characters drawn from `alphabet`.
    QString text(int length, QStringView alphabet);
    QString digits(int length) { return text(length, u"0123456789"); }
    QString hex(int length) { return text(length, u"0123456789abcdef"); }

private:
    quint64 state_;
};

} // namespace sandbox
