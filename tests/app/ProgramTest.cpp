#include "ProgramRunner.h"

#include "foundation/messages/MessageJournal.h"
#include "kit/security/Keychain.h"
#include "support/SandboxProcess.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real belvix program, started as a person would start it (under the offscreen platform):
// a home and XDG folders of its own, no --data-dir, the sandbox named by --sandbox-info. It is
// driven only through its widgets by the probe preloaded into it.

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        infoPath = writeFile(QStringLiteral("sandbox.json"), QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact) + '\n');
        for (const QString &folder : {home(), dataHome(), dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("cache"))})
            ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(runtimeDir()));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString dataHome() const { return dir.filePath(QStringLiteral("data-home")); }
    QString runtimeDir() const { return dir.filePath(QStringLiteral("runtime")); }
    QString signIn() const
    {
        return QStringLiteral("sign-in:%1:%2").arg(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Runs belvix with `arguments` and the probe in `mode` until it ends; its exit code. Nothing
    // of the machine's own user reaches it: HOME and the XDG folders are the test's, and without
    // a session bus its secrets go to its own data folder. `boundByModes`: file modes bind it, also
    // when the test runs as root (kit::test::bindProgramToFileModes).
    int run(const QStringList &arguments, const QString &mode, const QList<std::pair<QString, QString>> &extra = {},
            bool boundByModes = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BELVIX_PROBE_PRELOAD));
        env.insert(QStringLiteral("BELVIX_PROBE"), mode);
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        for (const char *name : {"BELVIX_SANDBOX_INFO", "BELVIX_HOME", "BELVIX_RESOURCES", "APP_HOME", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QLatin1String(name));
        for (const auto &[name, value] : extra) env.insert(name, value);
        QProcess program;
        program.setProcessEnvironment(env);
        if (boundByModes) program.setChildProcessModifier(&kit::test::bindProgramToFileModes);
        program.start(QStringLiteral(BELVIX_PROGRAM), arguments);
        if (!program.waitForStarted()) return -1;
        apptest::ProgramRunner runner;
        const int code = runner.finish(program);
        probe = runner.probe;
        output = runner.output;
        return code;
    }

    // What changed under the data folder `data` since `before` (its folderPrint()): one line per
    // path, "was …" and "now …".
    static QStringList changesSince(const QStringList &before, const QString &data)
    {
        return kit::test::treeChanges(before, folderPrint(data));
    }
    // The data folder's lines (kit::test::treeFingerprint), but for the single-instance lock, its
    // socket and the folder's own times and size, which they change.
    static QStringList folderPrint(const QString &data)
    {
        QStringList lines;
        for (const QString &line : kit::test::treeFingerprint(data)) {
            if (line.startsWith(QLatin1String("instance."))) continue;
            lines << (line.startsWith(QLatin1String(".: ")) ? line.section(u' ', 0, 2) : line);
        }
        return lines;
    }

    // The device identifier kept in the keychain file of the data folder `root`.
    static QByteArray deviceIdentifier(const QString &root)
    {
        return kit::FileKeychain(kit::FileKeychain::pathIn(root)).read(QStringLiteral("belvix.device"), QStringLiteral("UUID")).value_or(QByteArray());
    }

    kit::test::SandboxProcess sandbox;
    QTemporaryDir dir;
    QString infoPath;
    QStringList probe;
    QString output;
};

} // namespace

TEST_F(Program, AsANewUserItSignsInKeepsItsDataInTheXdgFolderAndMovesAnEarlierBuildsDataThere)
{
    const QStringList arguments{QStringLiteral("--sandbox-info"), infoPath};
    const QString data = dataHome() + QStringLiteral("/belvix");
    // A new installation: the guide first, then the login page over it, then the main page.
    EXPECT_EQ(run(arguments, signIn()), 0) << qPrintable(output.right(3000));
    EXPECT_EQ(probe, (QStringList{"started", "guide", "login-page", "signing-in", "main-page", "quit"}));
    // Both sign-ins reached the servers through the program.
    EXPECT_TRUE(sandbox.merchant(kit::test::SandboxProcess::demoUserId()).value("hasAccessToken").toBool());
    // Its files are where --help says, and nowhere else.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Library/ZQAdminUsers/") + kit::test::SandboxProcess::demoUserId()).isDir());
    EXPECT_EQ(QDir(dataHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"belvix"});
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    const QByteArray device = deviceIdentifier(data);
    EXPECT_FALSE(device.isEmpty());

    // What a build that did not name its folder left in the neutral one: moved back once, the
    // merchant still signed in and the device the same.
    const QString earlier = dataHome() + QStringLiteral("/app");
    ASSERT_TRUE(QDir().rename(data, earlier));
    EXPECT_EQ(run(arguments, signIn()), 0) << qPrintable(output.right(3000));
    EXPECT_EQ(probe, (QStringList{"started", "main-page", "quit"}));
    EXPECT_TRUE(output.contains(QStringLiteral("moved the data of an earlier build from %1 to %2").arg(earlier, data))) << qPrintable(output);
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_EQ(deviceIdentifier(data), device);
}

TEST_F(Program, KeepsItsDataWhereBelvixHomeSays)
{
    const QString data = dir.filePath(QStringLiteral("elsewhere/belvix-data"));
    EXPECT_EQ(run({QStringLiteral("--sandbox-info"), infoPath}, QStringLiteral("frame:ZQBidUserGuideViewController"),
                  {{QStringLiteral("BELVIX_HOME"), data}}),
              0)
        << qPrintable(output.right(3000));
    EXPECT_TRUE(probe.value(0).startsWith(QLatin1String("frame "))) << qPrintable(probe.join('\n'));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Library/ZQGlobleSetting")).isDir());
    EXPECT_EQ(QDir(dataHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(Program, ShowsTheAppsOwnTextsWhenANetworkCallFails)
{
    // The sandbox's servers without its authority: the account server's certificate is refused.
    const QString info = writeFile(QStringLiteral("untrusted.json"),
                                   QStringLiteral(R"({"api":"%1","account":"%2","staticPages":"%3"})")
                                       .arg(sandbox.api().toString(), sandbox.account().toString(), sandbox.staticPages().toString())
                                       .toUtf8());
    EXPECT_EQ(run({QStringLiteral("--sandbox-info"), info}, signIn()), 0) << qPrintable(output.right(3000));
    EXPECT_EQ(probe, (QStringList{"started", "guide", "login-page", "signing-in", "dialog 无法建立安全连接，服务器证书无效。 [确定]", "quit"}));
}

TEST_F(Program, RefusesSandboxInformationItCannotUse)
{
    const QString authority = sandbox.caPath();
    const QString api = sandbox.api().toString(), account = sandbox.account().toString(), pages = sandbox.staticPages().toString();
    auto line = [&](const QString &business, const QString &ca) {
        return QStringLiteral(R"({"api":"%1","account":"%2","staticPages":"%3","ca":"%4"})").arg(business, account, pages, ca).toUtf8();
    };
    const QString junk = writeFile(QStringLiteral("junk.pem"), "no certificate here");
    const struct {
        const char *name;
        QByteArray info;
        const char *says;
    } rows[] = {
        {"an address elsewhere", line(QStringLiteral("http://192.0.2.1:80"), authority), "not a loopback address"},
        {"an authority that is not there", line(api, dir.filePath(QStringLiteral("gone.pem"))), "cannot be read"},
        {"an authority that holds no certificate", line(api, junk), "holds no certificate"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString info = writeFile(QStringLiteral("refused.json"), row.info);
        EXPECT_EQ(run({QStringLiteral("--sandbox-info"), info}, QString()), 2);
        EXPECT_TRUE(output.contains(QLatin1String(row.says))) << qPrintable(output);
        EXPECT_FALSE(QFileInfo::exists(dataHome() + QStringLiteral("/belvix"))) << "nothing is made before the check";
    }
}

// A data folder that cannot hold its files (a folder where one of them belongs, a file where a
// folder belongs) ends the start at once with one line that names the path in the way, and
// leaves that path as it was: never a start that signs in to "ppu过期", or comes back to the
// login page every time.
TEST_F(Program, ADataFolderThatCannotHoldItsFilesSaysWhichPathIsInTheWay)
{
    const struct {
        const char *name;
        const char *inTheWay; // under the data folder
        bool folder;          // a folder there, else a file
        const char *says;
    } rows[] = {
        {"a folder for the keychain", "Library/Keychain/items.keychain", true, "a folder stands where the file %1 belongs"},
        {"a folder for the user history", "Library/ZQAdminUsers/ZQUserHistory/userHistory", true, "a folder stands where the file %1 belongs"},
        {"a folder for the global settings", "Library/ZQGlobleSetting/ZQGlobalSetting", true, "a folder stands where the file %1 belongs"},
        {"a file for the Library folder", "Library", false, "a file stands where the folder %1 belongs"},
    };
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString data = dir.filePath(QStringLiteral("data%1").arg(++n));
        const QString path = data + u'/' + QLatin1String(row.inTheWay);
        ASSERT_TRUE(QDir().mkpath(row.folder ? path + QStringLiteral("/kept") : data));
        if (!row.folder) writeFile(QStringLiteral("data%1/Library").arg(n), "not a folder");
        const QString before = kit::test::fingerprint(path);
        EXPECT_EQ(run({QStringLiteral("--sandbox-info"), infoPath}, QStringLiteral("frame:ZQBidUserGuideViewController"),
                      {{QStringLiteral("BELVIX_HOME"), data}}),
                  2)
            << qPrintable(output.right(3000));
        QStringList said;
        for (const QString &line : output.split(u'\n'))
            if (line.startsWith(QLatin1String("belvix: "))) said << line;
        ASSERT_EQ(said.size(), 1) << qPrintable(output.right(3000));
        EXPECT_TRUE(said.first().startsWith(QStringLiteral("belvix: ") + QString::fromUtf8(row.says).arg(path))) << qPrintable(said.first());
        EXPECT_TRUE(probe.isEmpty()) << "no page was shown";
        EXPECT_EQ(kit::test::fingerprint(path), before);
    }
}

// A start that stops for a data file changes nothing in the data folder but its single-instance
// lock and socket: not the folder's mode (a folder its owner made read-only, or readable by his
// group, stays so), nor the pictures a return form of a former run left, whether the folder is
// named by --data-dir or by BELVIX_HOME.
TEST_F(Program, AStartThatStopsChangesNothingButTheLockAndItsSocket)
{
    const struct {
        const char *name;
        bool dataDirOption; // --data-dir, else BELVIX_HOME
        QFileDevice::Permissions mode;
    } rows[] = {
        {"--data-dir, readable by the group", true,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup},
        {"--data-dir, read-only", true, QFileDevice::ReadOwner | QFileDevice::ExeOwner},
        {"BELVIX_HOME, read-only", false, QFileDevice::ReadOwner | QFileDevice::ExeOwner},
    };
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString data = dir.filePath(QStringLiteral("stopped%1").arg(++n));
        // A folder where the global settings belong stops the start; a picture a return form left;
        // the lock of an earlier run (a read-only folder could not get a new one).
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobalSetting/kept")));
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Library/ZQBidTemp")));
        writeFile(QStringLiteral("stopped%1/Library/ZQBidTemp/1700000000000.jpg").arg(n), "a picked photo");
        writeFile(QStringLiteral("stopped%1/instance.lock").arg(n), "1\n");
        ASSERT_TRUE(QFile::setPermissions(data, row.mode));
        const QStringList before = folderPrint(data);

        const QStringList arguments = row.dataDirOption
                                          ? QStringList{QStringLiteral("--sandbox-info"), infoPath, QStringLiteral("--data-dir"), data}
                                          : QStringList{QStringLiteral("--sandbox-info"), infoPath};
        const QList<std::pair<QString, QString>> extra =
            row.dataDirOption ? QList<std::pair<QString, QString>>{} : QList<std::pair<QString, QString>>{{QStringLiteral("BELVIX_HOME"), data}};
        EXPECT_EQ(run(arguments, QString(), extra), 2) << qPrintable(output.right(3000));
        EXPECT_TRUE(output.contains(QLatin1String("a folder stands where the file"))) << qPrintable(output.right(3000));

        const QStringList changed = changesSince(before, data);
        EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join(u'\n'));
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A data file that opens but does not decode, in a folder where it cannot be kept aside, stops the
// start before anything changes: a signed-in merchant's data folder (readable by his group) with
// a message in its journal, the usage and event logs and a picture a return form left keeps every
// file, byte for byte, and every mode, whichever of his archives it is; one line names the file.
TEST_F(Program, ADamagedFileThatCannotBeKeptAsideStopsTheStartBeforeItChangesAnything)
{
    if (const QString why = kit::test::programModesSkipReason(); !why.isEmpty()) GTEST_SKIP() << qPrintable(why);
    const QString signedIn = dir.filePath(QStringLiteral("signed-in"));
    ASSERT_EQ(run({QStringLiteral("--sandbox-info"), infoPath, QStringLiteral("--data-dir"), signedIn}, signIn()), 0)
        << qPrintable(output.right(3000));
    ASSERT_EQ(probe.value(probe.size() - 2), QStringLiteral("main-page")) << qPrintable(probe.join(u'\n'));
    const QString user = QStringLiteral("Library/ZQAdminUsers/") + kit::test::SandboxProcess::demoUserId();
    const QString messages = user + QStringLiteral("/ZQUserMessageHistroyZQUserMessageHistroy");
    ASSERT_TRUE(QFileInfo(signedIn + QStringLiteral("/Library/Reporters/reporters.log")).isFile()) << "the usage log";
    const QString history = QStringLiteral("Library/ZQAdminUsers/ZQUserHistory/userHistory");
    const QString keychain = QStringLiteral("Library/Keychain/items.keychain");
    const struct {
        const char *name;
        QString damaged; // under the data folder; its folder may not be written
        QString removed; // under the data folder, taken away first
    } rows[] = {
        {"the global settings", QStringLiteral("Library/ZQGlobleSetting/ZQGlobalSetting"), {}},
        {"the user history", history, {}},
        {"the keychain", keychain, {}},
        // The device identifier is read from it at every start, also without an account.
        {"the keychain, signed out", keychain, history},
        {"the user settings", user + QStringLiteral("/ZQUserSetting/ZQUserSetting"), {}},
        {"the message history", messages, {}},
    };
    const auto groupReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString data = dir.filePath(QStringLiteral("damaged%1").arg(++n));
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), signedIn, data}), 0);
        if (!row.removed.isEmpty()) {
            ASSERT_TRUE(QFile::remove(data + u'/' + row.removed));
        }
        MessageJournal journal(data + u'/' + messages + QStringLiteral(".journal"));
        ASSERT_TRUE(journal.append(103, {{QStringLiteral("message"), QStringLiteral("kept in the journal")}}));
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Library/ZQBidTemp")));
        writeFile(QStringLiteral("damaged%1/Library/ZQBidTemp/1700000000000.jpg").arg(n), "a picked photo");
        writeFile(QStringLiteral("damaged%1/%2/ZQUserLog/log").arg(n).arg(user), R"({"co":"357"},)");
        const QString damaged = data + u'/' + row.damaged;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(damaged).path()));
        writeFile(QStringLiteral("damaged%1/").arg(n) + row.damaged, QByteArray::fromHex("9f5a17c3e20b44d1"));
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(damaged).path(), readOnly));
        ASSERT_TRUE(QFile::setPermissions(data, groupReadable));
        const QStringList before = folderPrint(data);

        EXPECT_EQ(run({QStringLiteral("--sandbox-info"), infoPath, QStringLiteral("--data-dir"), data}, QString(), {}, true), 2)
            << qPrintable(output.right(3000));
        QStringList said;
        for (const QString &line : output.split(u'\n'))
            if (line.startsWith(QLatin1String("belvix: "))) said << line;
        ASSERT_EQ(said.size(), 1) << qPrintable(output.right(3000));
        EXPECT_TRUE(said.first().startsWith(QStringLiteral("belvix: cannot read %1 (damaged").arg(damaged))) << qPrintable(said.first());
        const QStringList changed = changesSince(before, data);
        EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join(u'\n'));
        QFile::setPermissions(QFileInfo(damaged).path(), groupReadable);
    }
}

// The libraries the program takes up only when a feature first needs them (the web engine, the
// movie player, OpenSSL, SQLite) are not loaded and relocated at every start.
TEST(ProgramLibraries, NoneOfThoseLoadedOnFirstUseIsLinked)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(BELVIX_PROGRAM)});
    if (!ldd.waitForStarted()) GTEST_SKIP() << "ldd is not installed";
    ASSERT_TRUE(ldd.waitForFinished());
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Widgets"))) << qPrintable(libraries);
    for (const char *name : {"libcrypto.so", "libssl.so", "libsqlite3", "libQt6WebEngineCore", "libQt6Multimedia"})
        EXPECT_FALSE(libraries.contains(QLatin1String(name))) << name;
}
