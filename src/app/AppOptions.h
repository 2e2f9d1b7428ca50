#pragma once

#include <QString>
#include <QStringList>

// The command line of the belvix program.
//
//   const AppOptions options = AppOptions::parse(arguments);
//   if (options.action == AppOptions::ShowHelp) { print(AppOptions::helpText()); return 0; }
//   if (options.action == AppOptions::Fail) { print(options.error); return 2; }
//
// --data-dir names the folder for data, settings and caches (default: $BELVIX_HOME, else the
// XDG data folder);
// --sandbox-info names the sandbox's JSON line, like $BELVIX_SANDBOX_INFO. Any thread.
class AppOptions {
public:
    enum Action { Run, ShowHelp, ShowVersion, Fail };

    Action action = Run;
    QString dataDir;
    QString sandboxInfo;
    QString error; // why parsing failed (action Fail)

    // `arguments` includes the program name first.
    static AppOptions parse(const QStringList &arguments);
    static QString helpText();
};
