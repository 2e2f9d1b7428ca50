#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace sandbox {

// One injected fault: what goes wrong, on which path, how many times.
//
// Kinds:
//   http        answer with HTTP status `value` (default 500) and a short JSON body
//   malformed   answer 200 with a body that is not valid JSON
//   empty       answer 200 with an empty body
//   slow        answer normally, `value` milliseconds late (default 2000)
//   drop        close the connection without an answer (the call is not served)
//   lost        serve the call (it takes effect), then close the connection without its answer
//   status      answer the envelope {"status": value, "msg": msg} (value default "1")
//   expired     answer status "0" with result.data.status 2001 (the sign-in has expired)
//   otherDevice answer normally but with another device's single-device token
//   version     answer normally with the response header "version" = value (e.g. "9", "9F")
//   dateAhead   answer normally with a "Date" `value` seconds ahead of the clock that stamps
//               the rows (default 30; negative: behind), as a front server whose clock runs ahead
struct Fault {
    enum class Kind { Http, Malformed, Empty, Slow, Drop, Lost, Status, Expired, OtherDevice, Version, DateAhead };

    int id = 0;
    Kind kind = Kind::Http;
    QString value;
    QString msg;
    QString path = QStringLiteral("*"); // one exact path, or "*" for every path
    int times = 0;                      // answers left to spoil; 0: until cleared

    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString &name);

    // From the command line: KIND[=VALUE][,path=PATH][,times=N][,msg=TEXT].
    static std::optional<Fault> parse(const QString &text, QString *error);
    // From the control endpoint: {"kind", "value", "path", "times", "msg"}.
    static std::optional<Fault> fromJson(const QJsonObject &object, QString *error);
    QJsonObject toJson() const;

    int intValue(int fallback) const;
};

// The faults in force. The first fault (in the order added) whose path matches spoils the
// answer and counts down; one that reaches zero is removed.
class FaultTable {
public:
    int add(Fault fault);
    void clear() { faults_.clear(); }
    std::optional<Fault> take(const QString &path);
    const QList<Fault> &faults() const { return faults_; }

private:
    QList<Fault> faults_;
    int nextId_ = 1;
};

} // namespace sandbox
