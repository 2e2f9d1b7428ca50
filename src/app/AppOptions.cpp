/*
 * Turns the program's arguments into an AppOptions. Each call builds a fresh QCommandLineParser
 * holding the four options. parse() then checks in a fixed order: parser errors, stray positional
 * words, --help, --version, and finally the two value options, returning at the first check that
 * decides the action. helpText() builds the usage text on its own, with no parser or application
 * object.
 */
#include "app/AppOptions.h"

#include <QCommandLineParser>

namespace {

// Each option is kept as a member so that parse() can ask isSet() and value() with the same
// objects that were registered; the empty descriptions leave all wording to helpText().
struct Parser {
    QCommandLineParser parser;
    // The texts are in AppOptions::helpText().
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    // Needs a value named dir. A bare --data-dir at the end makes parse() fail, so an empty value
    // can only come from an explicit empty one such as --data-dir=.
    QCommandLineOption dataDir{QStringLiteral("data-dir"), QString(), QStringLiteral("dir")};
    QCommandLineOption sandboxInfo{QStringLiteral("sandbox-info"), QString(), QStringLiteral("file")};

    Parser()
    {
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(dataDir);
        parser.addOption(sandboxInfo);
    }
};

} // namespace

AppOptions AppOptions::parse(const QStringList &arguments)
{
    Parser p;
    AppOptions options;
    // parse() rather than process(): it neither prints nor exits and needs no application object,
    // so unknown options and missing values become Fail with the parser's own message.
    if (!p.parser.parse(arguments)) {
        options.action = Fail;
        options.error = p.parser.errorText();
        return options;
    }
    // Any non-option word fails, and only the first is named; for example, the arguments "belvix
    // extra more" give "unexpected argument: extra".
    if (!p.parser.positionalArguments().isEmpty()) {
        options.action = Fail;
        options.error = QStringLiteral("unexpected argument: %1").arg(p.parser.positionalArguments().first());
        return options;
    }
    // Help wins over version when both are given, and both skip the value checks below, so "--help
    // --data-dir=" still shows help.
    if (p.parser.isSet(p.help)) {
        options.action = ShowHelp;
        return options;
    }
    if (p.parser.isSet(p.version)) {
        options.action = ShowVersion;
        return options;
    }
    // value() is empty for an option that was not given, so Run with empty fields means the
    // defaults apply.
    options.dataDir = p.parser.value(p.dataDir);
    options.sandboxInfo = p.parser.value(p.sandboxInfo);
    // Only an option that was given with an empty value fails; when both are empty, the --data-dir
    // message is the one reported.
    if (p.parser.isSet(p.dataDir) && options.dataDir.isEmpty()) {
        options.action = Fail;
        options.error = QStringLiteral("--data-dir needs a folder");
    } else if (p.parser.isSet(p.sandboxInfo) && options.sandboxInfo.isEmpty()) {
        options.action = Fail;
        options.error = QStringLiteral("--sandbox-info needs a file");
    }
    return options;
}

QString AppOptions::helpText()
{
    // Written out here: QCommandLineParser's own text needs the application object, and --help
    // must work without a display.
    return QStringLiteral(
        "Usage: belvix [options]\n"
        "Belvix, the merchant's app: receives new bids, grabs them and serves the orders.\n"
        "Without --sandbox-info (or $BELVIX_SANDBOX_INFO) it talks to its built-in https servers.\n"
        "\n"
        "Options:\n"
        "  -h, --help             Show this help and exit.\n"
        "  -v, --version          Show the version and build number and exit.\n"
        "  --data-dir <dir>       Keep data, settings and caches under <dir> (made with mode\n"
        "                         0700) instead of the user's data folder: $BELVIX_HOME when\n"
        "                         set, else $XDG_DATA_HOME/belvix (~/.local/share/belvix).\n"
        "                         Data that earlier builds kept in $XDG_DATA_HOME/app moves to\n"
        "                         the user's data folder once, or stays with a line that says\n"
        "                         where it is.\n"
        "  --sandbox-info <file>  Use the servers that the sandbox's JSON line in <file> names\n"
        "                         (loopback addresses only) and trust its test certificate\n"
        "                         authority (its \"ca\" file, which must hold a certificate) for\n"
        "                         those hosts alone; the same as $BELVIX_SANDBOX_INFO.\n"
        "\n"
        "Environment:\n"
        "  BELVIX_SANDBOX_INFO    as --sandbox-info\n"
        "  BELVIX_HOME            the data folder when --data-dir is not given\n"
        "  BELVIX_RESOURCES       folders (separated by \":\") searched for images and other\n"
        "                         resources before the built-in ones\n"
        "  QT_QPA_PLATFORM        the window system plugin (offscreen runs without a display)\n");
}
