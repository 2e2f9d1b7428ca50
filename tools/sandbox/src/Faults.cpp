/*
 * Parses, names and stores injected faults. The kKinds table serves both directions of the name
 * lookup, so one entry makes a kind usable in parse, fromJson and toJson. parse reads the
 * comma-separated command-line form and fromJson reads the control body. Both reject an unknown
 * kind, a negative times and a path that is neither "*" nor absolute. FaultTable assigns ids and
 * hands the first matching fault to take(), which counts it down.
 */
#include "Faults.h"

#include <QJsonValue>

namespace sandbox {

namespace {
struct KindName {
    Fault::Kind kind;
    const char *name;
};
// A kind missing from this table gets an empty name from kindName and can never be parsed.
constexpr KindName kKinds[] = {
    {Fault::Kind::Http, "http"},       {Fault::Kind::Malformed, "malformed"}, {Fault::Kind::Empty, "empty"},
    {Fault::Kind::Slow, "slow"},       {Fault::Kind::Drop, "drop"},           {Fault::Kind::Lost, "lost"},
    {Fault::Kind::Status, "status"},
    {Fault::Kind::Expired, "expired"}, {Fault::Kind::OtherDevice, "otherDevice"}, {Fault::Kind::Version, "version"},
    {Fault::Kind::DateAhead, "dateAhead"},
};

// An empty path fails here, since it is neither "*" nor starts with '/'.
bool checkPath(const QString &path, QString *error)
{
    if (path == QLatin1String("*") || path.startsWith(QLatin1Char('/'))) return true;
    if (error) *error = QStringLiteral("a fault's path is \"*\" or starts with \"/\": %1").arg(path);
    return false;
}
} // namespace

QString Fault::kindName(Kind kind)
{
    for (const auto &k : kKinds) {
        if (k.kind == kind) return QLatin1String(k.name);
    }
    return {};
}

std::optional<Fault::Kind> Fault::kindFromName(const QString &name)
{
    for (const auto &k : kKinds) {
        if (name == QLatin1String(k.name)) return k.kind;
    }
    return std::nullopt;
}

std::optional<Fault> Fault::parse(const QString &text, QString *error)
{
    // For example "http=503,path=/app/x,times=2" gives the head "http=503" and two fields. A comma
    // always ends a field, so text after a comma inside msg becomes a field of its own and is
    // rejected as unknown.
    const QStringList parts = text.split(QLatin1Char(','));
    Fault f;
    const QString head = parts.value(0);
    // For "http=503", eq is 4, the kind is "http" and the value is "503". For "drop", eq is -1,
    // the whole head is the kind and the value stays empty.
    const qsizetype eq = head.indexOf(QLatin1Char('='));
    const auto kind = kindFromName(eq < 0 ? head : head.left(eq));
    if (!kind) {
        if (error) *error = QStringLiteral("unknown fault kind in \"%1\"").arg(text);
        return std::nullopt;
    }
    f.kind = *kind;
    if (eq >= 0) f.value = head.mid(eq + 1);
    // A field given twice keeps its last value.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.startsWith(QLatin1String("path="))) {
            f.path = p.mid(5);
        } else if (p.startsWith(QLatin1String("times="))) {
            bool ok = false;
            f.times = p.mid(6).toInt(&ok);
            if (!ok || f.times < 0) {
                if (error) *error = QStringLiteral("bad times in \"%1\"").arg(text);
                return std::nullopt;
            }
        } else if (p.startsWith(QLatin1String("msg="))) {
            f.msg = p.mid(4);
        } else {
            if (error) *error = QStringLiteral("unknown fault field \"%1\"").arg(p);
            return std::nullopt;
        }
    }
    // With no path field the struct default "*" applies, which passes.
    if (!checkPath(f.path, error)) return std::nullopt;
    return f;
}

std::optional<Fault> Fault::fromJson(const QJsonObject &o, QString *error)
{
    const auto kind = kindFromName(o.value(QLatin1String("kind")).toString());
    if (!kind) {
        if (error) *error = QStringLiteral("unknown fault kind");
        return std::nullopt;
    }
    Fault f;
    f.kind = *kind;
    const QJsonValue v = o.value(QLatin1String("value"));
    // A JSON number such as 503 becomes the text "503", so intValue reads it like a command-line
    // value. A missing value becomes empty.
    f.value = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    f.msg = o.value(QLatin1String("msg")).toString();
    // The "*" default applies only when the key is absent; an explicit "" fails checkPath.
    f.path = o.value(QLatin1String("path")).toString(QStringLiteral("*"));
    f.times = o.value(QLatin1String("times")).toInt(0);
    if (f.times < 0) {
        if (error) *error = QStringLiteral("times must be 0 (until cleared) or more");
        return std::nullopt;
    }
    if (!checkPath(f.path, error)) return std::nullopt;
    return f;
}

QJsonObject Fault::toJson() const
{
    return {{"id", id}, {"kind", kindName(kind)}, {"value", value}, {"msg", msg}, {"path", path}, {"times", times}};
}

// An empty or non-numeric value gives the fallback, for example a "slow" fault with no value.
int Fault::intValue(int fallback) const
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok ? v : fallback;
}

int FaultTable::add(Fault fault)
{
    // Ids start at 1 and keep rising after clear(), so an id is never reused.
    fault.id = nextId_++;
    faults_.append(fault);
    return fault.id;
}

// The returned copy carries times from before the countdown. With times=2, the first match returns
// 2 and leaves 1; the second match returns 1 and removes the fault. A fault with times 0 is never
// decremented and stays until clear().
std::optional<Fault> FaultTable::take(const QString &path)
{
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        Fault &f = faults_[i];
        if (f.path != QLatin1String("*") && f.path != path) continue;
        const Fault hit = f;
        if (f.times > 0 && --f.times == 0) faults_.removeAt(i);
        return hit;
    }
    return std::nullopt;
}

} // namespace sandbox
