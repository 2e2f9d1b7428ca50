/*
 * Starts speech-dispatcher against a configuration written into a temporary folder. Its generic
 * module appends each message's text to a file and then blocks on a fifo until release() writes to
 * it, after which it appends "end". The constructor saves SPEECHD_ADDRESS, start() points it at
 * the private socket, and the destructor stops the server and restores the old value, or unsets it
 * if there was none. spoken() reads the file back, and environment() hands the address to child
 * programs.
 */
#include "support/PrivateSpeechServer.h"

#include "support/ProcessEvents.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::test {

namespace {
// Without this module, start() reports the server as missing rather than failing.
const char *const kModule = "/usr/lib/speech-dispatcher-modules/sd_generic";
} // namespace

PrivateSpeechServer::PrivateSpeechServer()
{
    // Both are kept: a variable that was unset must be unset again, not left empty.
    hadAddress_ = qEnvironmentVariableIsSet("SPEECHD_ADDRESS");
    previousAddress_ = qgetenv("SPEECHD_ADDRESS");
}

PrivateSpeechServer::~PrivateSpeechServer()
{
    // Asks the server to end first and kills it only after 5 s.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    if (hadAddress_) qputenv("SPEECHD_ADDRESS", previousAddress_);
    else qunsetenv("SPEECHD_ADDRESS");
}

bool PrivateSpeechServer::start(int deadlineMs)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    // spd-say is required too, so a test that runs it skips (isMissing()) instead of failing.
    if (program.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("spd-say")).isEmpty()
        || !QFileInfo::exists(QString::fromLatin1(kModule))) {
        missing_ = true;
        error_ = QStringLiteral("speech-dispatcher is not installed");
        return false;
    }
    const QString root = dir_.path();
    const QString spoken = root + QStringLiteral("/spoken");
    const QString release = root + QStringLiteral("/release");
    // The named pipe that a speaking message blocks on.
    if (::mkfifo(QFile::encodeName(release).constData(), 0600) != 0) {
        error_ = QStringLiteral("no fifo");
        return false;
    }
    auto write = [](const QString &path, const QByteArray &text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    // The module's one voice writes the text, waits to be let go, then says it ended. The
    // server's audio is of no use here: the module's command makes the "sound".
    const QByteArray module = "GenericExecuteSynth \"printf %s \\'$DATA\\' >> " + QFile::encodeName(spoken) + "; echo >> "
                              + QFile::encodeName(spoken) + "; read line < " + QFile::encodeName(release) + "; echo end >> "
                              + QFile::encodeName(spoken) + "\"\n"
                              "AddVoice \"zh\" \"MALE1\" \"mandarin\"\n"
                              "GenericLanguage \"zh\" \"zh\" \"utf-8\"\n"
                              "DefaultVoice \"mandarin\"\n";
    // The generic module is registered as "silent" and made the default, so every message goes
    // through the command above.
    const QByteArray config = "CommunicationMethod \"unix_socket\"\n"
                              "Timeout 0\n"
                              "DefaultLanguage \"zh\"\n"
                              "AudioOutputMethod \"libao\"\n"
                              "AddModule \"silent\" \"sd_generic\" \"silent.conf\"\n"
                              "DefaultModule silent\n";
    // An empty `spoken` file is written so spoken() reads nothing before the first message.
    if (!QDir().mkpath(root + QStringLiteral("/conf/modules")) || !QDir().mkpath(root + QStringLiteral("/log"))
        || !write(root + QStringLiteral("/conf/speechd.conf"), config)
        || !write(root + QStringLiteral("/conf/modules/silent.conf"), module) || !write(spoken, {})) {
        error_ = QStringLiteral("cannot write the server's configuration");
        return false;
    }
    const QString socket = root + QStringLiteral("/speechd.sock");
    // Merged so the text given when the server fails to come up holds both its output and its
    // errors.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                             QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                             QStringLiteral("--socket-path"), socket, QStringLiteral("--config-dir"), root + QStringLiteral("/conf"),
                             QStringLiteral("--log-dir"), root + QStringLiteral("/log"), QStringLiteral("--pid-file"),
                             root + QStringLiteral("/pid")});
    if (!process_.waitForStarted()) {
        error_ = QStringLiteral("speech-dispatcher did not start");
        return false;
    }
    // Up once its socket answers.
    const bool up = waitFor(
        [&] {
            // A dead server ends the wait at once; the check after it tells this apart from
            // success.
            if (process_.state() == QProcess::NotRunning) return true;
            QLocalSocket probe;
            probe.connectToServer(socket);
            // A fresh probe each round, waiting up to 100 ms to connect.
            return probe.waitForConnected(100);
        },
        deadlineMs);
    if (!up || process_.state() == QProcess::NotRunning) {
        error_ = QStringLiteral("speech-dispatcher did not come up: ") + QString::fromLocal8Bit(process_.readAll());
        return false;
    }
    // Set only after the socket answers, so this process's client library reaches this server.
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(socket));
    return true;
}

QStringList PrivateSpeechServer::spoken() const
{
    QFile f(dir_.path() + QStringLiteral("/spoken"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Each line ends in a newline, so splitting "新订单\nend\n" gives {"新订单", "end", ""}, and the
    // trailing empty piece is dropped.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool PrivateSpeechServer::release()
{
    // Only a message that waits has the fifo open for reading; without one, opening it fails.
    const int fd = ::open(QFile::encodeName(dir_.path() + QStringLiteral("/release")).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    // One newline satisfies the module's `read line`, and the module then appends "end".
    const bool written = ::write(fd, "\n", 1) == 1;
    ::close(fd);
    return written;
}

QProcessEnvironment PrivateSpeechServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Taken from this process's variable, which names the private socket only after start()
    // succeeded.
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QString::fromLocal8Bit(qgetenv("SPEECHD_ADDRESS")));
    return env;
}

} // namespace kit::test
