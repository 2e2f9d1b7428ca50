/*
 * Checks the installed form of the program. The Installed fixture runs cmake --install once per
 * suite into a temporary prefix, and each test then inspects files under that prefix, validates
 * the desktop entry and metainfo with the desktop's own validators, or runs the installed binary
 * against a sandbox server to sign in. A separate test builds a Debian package with CPack and
 * reads its fields and file list with dpkg-deb. runInstallTool is the shared way to run each
 * external tool and capture its output.
 */
#include "ProgramRunner.h"

#include "support/SandboxProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// What `cmake --install` puts where the desktop finds it, the installed program running from
// its own prefix, and the Debian package CPack builds, checked with the desktop's own tools.

namespace {

// This one identifier names the desktop entry, the metainfo and the icon, both under the prefix
// and inside the package.
const QString kInstalledId = QStringLiteral(BELVIX_DESKTOP_ID);

// Runs `program` with `arguments` until it ends; its exit code (-1 when it did not run), with
// what it wrote in *output.
int runInstallTool(const QString &program, const QStringList &arguments, QString *output,
                   int deadlineMs = 120000 * BELVIX_TEST_TIMEOUT_FACTOR)
{
    QProcess process;
    // Merging stderr into stdout keeps a tool's complaints in the single output shown on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that is not installed fails here, giving -1 with the reason in the output.
    if (!process.waitForStarted()) {
        *output = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return -1;
    }
    // waitFor only polls until the deadline, so the state is checked again afterwards. With a
    // factor of 2, the default deadline is 240 seconds.
    kit::test::waitFor([&] { return process.state() == QProcess::NotRunning; }, deadlineMs);
    if (process.state() != QProcess::NotRunning) {
        // A tool still running at the deadline is killed and reaped, which makes the exit status a
        // crash and the result -2.
        process.kill();
        process.waitForFinished();
    }
    *output = QString::fromUtf8(process.readAll());
    // -2 marks a crash or a kill, so callers can tell it apart from -1 (never started) and from
    // the tool's own codes.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// One installation for the suite, in a prefix of its own.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Allocated on the heap because it must outlive each test and be freed only in
        // TearDownTestSuite.
        prefix = new QTemporaryDir;
        installed = runInstallTool(QStringLiteral(BELVIX_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(BELVIX_TEST_BINARY_DIR), QStringLiteral("--prefix"),
                             prefix->path()},
                            &installOutput)
                    == 0;
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the whole installed prefix.
        delete prefix;
        prefix = nullptr;
    }
    // When the single installation fails, every test stops here and shows cmake's output.
    void SetUp() override { ASSERT_TRUE(installed) << qPrintable(installOutput); }
    // Valid only between SetUpTestSuite and TearDownTestSuite, while prefix is non-null.
    static QString path(const QString &relative) { return prefix->filePath(relative); }

    static inline QTemporaryDir *prefix = nullptr;
    static inline bool installed = false;
    static inline QString installOutput;
};

} // namespace

TEST_F(Installed, PutsTheProgramWhereTheDesktopFindsIt)
{
    const QString desktop = path(QStringLiteral("share/applications/%1.desktop").arg(kInstalledId));
    const QString metainfo = path(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kInstalledId));
    const QString icon = path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kInstalledId));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("bin/belvix"))).isExecutable());
    // The module folder is relative to the prefix, so the program finds its modules beside bin/
    // wherever it is installed.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral(BELVIX_MODULE_INSTALL_DIR "/belvix_webengine.so"))))
        << "the web pages' engine, loaded from beside bin/";
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral(BELVIX_MODULE_INSTALL_DIR "/belvix_movieplayer.so"))))
        << "the movie player, loaded from beside bin/";
    for (const QString &file : {desktop, metainfo, icon, path(QStringLiteral("share/belvix/ios_public_key.der")),
                                path(QStringLiteral("share/belvix/images/login_logo.svg"))})
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);

    QString said;
    EXPECT_EQ(runInstallTool(QStringLiteral("desktop-file-validate"), {desktop}, &said), 0) << qPrintable(said);
    // A zero exit code alone does not rule out printed messages, so the output must also be empty.
    EXPECT_TRUE(said.trimmed().isEmpty()) << "no hints either: " << qPrintable(said);
    // --no-net keeps validation offline, so it cannot depend on the network.
    EXPECT_EQ(runInstallTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &said), 0)
        << qPrintable(said);

    // The desktop file is read as INI, which gives access to the keys of its group.
    QSettings entry(desktop, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // A bare command name with no prefix path, so the entry does not tie itself to the temporary
    // prefix.
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), "belvix");
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), kInstalledId) << "the installed icon's name";
    QFile svg(icon);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // A light check that the installed icon is really SVG text.
    EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST_F(Installed, TheProgramSignsInFromItsOwnPrefix)
{
    // Signing in needs the installed resources: the key that encrypts the password, the pages'
    // pictures. The build's folders are not used by an installed program.
    kit::test::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    QTemporaryDir dir;
    const QString info = apptest::writeSandboxInfo(sandbox, dir);
    ASSERT_FALSE(info.isEmpty());
    // The data folder sits in the temporary directory, so the run never touches a real user's
    // data.
    const QStringList arguments = {QStringLiteral("--sandbox-info"), info, QStringLiteral("--data-dir"),
                                   dir.filePath(QStringLiteral("data"))};

    apptest::ProgramRunner runner(path(QStringLiteral("bin/belvix")));
    // The command the runner passes in, with the sandbox's demo credentials joined by colons.
    const QString signIn = QStringLiteral("sign-in:%1:%2")
                               .arg(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
    // Only the last 3000 characters of output are shown, enough to see how the run ended.
    EXPECT_EQ(runner.run(arguments, signIn), 0)
        << qPrintable(runner.output.right(3000));
    // The runner's probe must record that the main page was reached, not merely that the program
    // exited with 0.
    EXPECT_TRUE(runner.probe.contains(QStringLiteral("main-page"))) << qPrintable(runner.probe.join(", "));
}

TEST(Packaging, CPackBuildsADebianPackageOfTheProgram)
{
    QTemporaryDir out;
    QString said;
    // CTest gives this test three times the usual limit (dpkg-shlibdeps); the deadline stays
    // just inside it so that a slow run still shows what CPack said.
    ASSERT_EQ(runInstallTool(QStringLiteral(BELVIX_CPACK_COMMAND),
                      {QStringLiteral("--config"), QStringLiteral(BELVIX_TEST_BINARY_DIR "/CPackConfig.cmake"),
                       QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()},
                      &said, 330000 * BELVIX_TEST_TIMEOUT_FACTOR),
              0)
        << qPrintable(said);
    // Exactly one .deb is expected; more or none shows CPack's output.
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << qPrintable(said);
    const QString deb = QDir(out.path()).filePath(debs[0]);

    // Prints only the Package and Depends fields, which the checks below search.
    ASSERT_EQ(runInstallTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Package"),
                                                   QStringLiteral("Depends")},
                      &said),
              0)
        << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("Package: belvix"))) << qPrintable(said);
    // Each dependency below must appear in the Depends field.
    EXPECT_TRUE(said.contains(QLatin1String("libqt6widgets6"))) << "libraries found by dpkg-shlibdeps: " << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("qt6-qpa-plugins"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("libsqlite3-0"))) << "loaded when first needed, not linked: " << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("libqt6webenginewidgets6"))) << "the web engine module's libraries: " << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("libqt6multimediawidgets6"))) << "the movie player module's libraries: " << qPrintable(said);

    // Lists the archive's paths, which start with "./usr/" because the package installs under
    // /usr.
    ASSERT_EQ(runInstallTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}, &said), 0) << qPrintable(said);
    for (const QString &file : {QStringLiteral("./usr/bin/belvix"), QStringLiteral("./usr/share/applications/%1.desktop").arg(kInstalledId),
                                QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kInstalledId),
                                QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(kInstalledId),
                                QStringLiteral("./usr/share/belvix/ios_public_key.der"),
                                QStringLiteral("./usr/" BELVIX_MODULE_INSTALL_DIR "/belvix_webengine.so"),
                                QStringLiteral("./usr/" BELVIX_MODULE_INSTALL_DIR "/belvix_movieplayer.so")})
        EXPECT_TRUE(said.contains(file)) << qPrintable(file);
}
