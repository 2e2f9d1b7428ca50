#pragma once

#include <QJsonObject>
#include <QString>

namespace sandbox {

// Server behaviour that tests and people may change while the sandbox runs (command line at
// start, control endpoint later).
struct Settings {
    static constexpr const char *kDefaultClientConstant = "bx4m";

    // The newest build number, sent in the "version" header of every business answer; with
    // forceUpdate the header carries "F" after it.
    int latestBuild = 1;
    bool forceUpdate = false;
    // The initial configuration's "isIncrementalPull".
    bool incrementalPull = false;
    // The 4-character client constant inside the sign-in form's "vcode" check value.
    QString clientConstant = QString::fromLatin1(kDefaultClientConstant);
    // Failed sign-ins of one account after which the account server asks for a captcha.
    int captchaAfter = 3;
    // How long after a successful grab its grab-result notification goes out, so that it
    // follows the grab's answer.
    int grabResultDelayMs = 300;
    // Where the static pages are served ("…/html/"), set when the servers listen; not a
    // setting of the control endpoint.
    QString staticPagesBase;

    QString versionHeader() const { return QString::number(latestBuild) + (forceUpdate ? QStringLiteral("F") : QString()); }
    QJsonObject toJson() const;
    // Applies the keys present in `o`; false (and nothing changed) when one has a bad value.
    bool update(const QJsonObject &o, QString *error);
};

} // namespace sandbox
