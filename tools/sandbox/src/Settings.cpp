/*
 * Converts the control-endpoint settings to and from JSON. toJson() lists the six changeable
 * values and leaves out staticPagesBase, and update() applies a partial object all at once or not
 * at all.
 */
#include "Settings.h"

#include <QJsonValue>

namespace sandbox {

QJsonObject Settings::toJson() const
{
    return {{"latestBuild", latestBuild},
            {"forceUpdate", forceUpdate},
            {"incrementalPull", incrementalPull},
            {"clientConstant", clientConstant},
            {"captchaAfter", captchaAfter},
            {"grabResultDelayMs", grabResultDelayMs}};
}

bool Settings::update(const QJsonObject &o, QString *error)
{
    // Changes go to a copy that replaces *this only after every key has passed, so one bad key
    // leaves every setting as it was.
    Settings next = *this;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString &k = it.key();
        const QJsonValue v = it.value();
        bool ok = true;
        if (k == QLatin1String("latestBuild")) {
            ok = v.isDouble() && v.toInteger() >= 0;
            next.latestBuild = int(v.toInteger());
        } else if (k == QLatin1String("forceUpdate")) {
            ok = v.isBool();
            next.forceUpdate = v.toBool();
        } else if (k == QLatin1String("incrementalPull")) {
            ok = v.isBool();
            next.incrementalPull = v.toBool();
        } else if (k == QLatin1String("clientConstant")) {
            ok = v.isString() && !v.toString().isEmpty();
            next.clientConstant = v.toString();
        } else if (k == QLatin1String("captchaAfter")) {
            ok = v.isDouble() && v.toInteger() >= 0;
            next.captchaAfter = int(v.toInteger());
        } else if (k == QLatin1String("grabResultDelayMs")) {
            ok = v.isDouble() && v.toInteger() >= 0 && v.toInteger() <= 60000;
            next.grabResultDelayMs = int(v.toInteger());
        } else {
            // An unknown key fails like a bad value: {"captchaAfter": -1} and {"colour": 1} both
            // return false with that key named in *error. An empty object succeeds and changes
            // nothing.
            ok = false;
        }
        if (!ok) {
            if (error) *error = QStringLiteral("bad setting \"%1\"").arg(k);
            return false;
        }
    }
    *this = next;
    return true;
}

} // namespace sandbox
