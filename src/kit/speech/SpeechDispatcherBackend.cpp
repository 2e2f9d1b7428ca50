#include "kit/speech/SpeechDispatcherBackend.h"

#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Integration.h"
#include "kit/core/SystemLibrary.h"
#include "kit/speech/QtSpeechBackend.h"
#include "kit/speech/SpeechEngine.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMetaObject>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <speech-dispatcher/libspeechd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace kit {

namespace {

#define KIT_SPEECHD_FUNCTIONS(F)                                                                                       \
    F(spd_cancel)                                                                                                      \
    F(spd_close)                                                                                                       \
    F(spd_execute_command_with_reply)                                                                                  \
    F(spd_open2)                                                                                                       \
    F(spd_say)                                                                                                         \
    F(spd_set_language)                                                                                                \
    F(spd_set_notification_on)                                                                                         \
    F(spd_set_synthesis_voice)                                                                                         \
    F(spd_set_volume)

struct Speechd {
    KIT_SPEECHD_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

const Speechd *speechd(QString *why)
{
    static const FunctionTable<Speechd> table("libspeechd.so.2", [](SystemLibrary &library, Speechd &f) {
        KIT_SPEECHD_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
    });
    return table.get(why);
}

// The backends by the server's id of their connection: the client library's reports name the
// connection only so. Guarded, as the reports come on the library's threads.
QMutex g_backendsLock;
QHash<size_t, SpeechDispatcherBackend *> g_backends;

// How long a starting speech server may take before the app goes on without it.
constexpr int kSpawnMilliseconds = 10000;
// How far below the app's priority a server the app starts runs (with the modules it starts).
// Its start loads dictionaries and probes for its modules, a good part of a second of processor,
// while what the merchant sees, a new bid's card first, must not wait; speaking takes little.
constexpr int kServerNiceness = 10;
constexpr int kLowestPriority = 19; // the highest nice value

// Runs in the server's process between its fork and its exec: only calls safe there.
//
// A niceness orders processes only within their scheduling group, and the kernel groups processes
// by session: a niced server in the app's session still takes the app's turns on the processor
// against every other program, so a card built meanwhile waits for the server's shells. The
// server gets a session, and so a group, of its own, at the lowest priority a group can have.
void lowerServerPriority()
{
    (void)::setsid();
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, 0, std::min(current + kServerNiceness, kLowestPriority));
    // The kernel takes a group's niceness at most every tenth of a second from a user without
    // administrator rights (EAGAIN): a few tries. Without group scheduling there is no file.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open("/proc/self/autogroup", O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        const bool written = ::write(fd, "19", 2) == 2;
        const int error = errno;
        ::close(fd);
        if (written || error != EAGAIN) return;
        const timespec pause{0, 30'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// Runs `call`, one that waits for the speech server's answer, as a wait for another program
// (Worker::OutsideWait): the app's end does not wait for a server that takes the connection and
// never answers. Every call of the client library that sends a command waits so.
template <class Call>
decltype(auto) fromServer(Call call)
{
    const Worker::OutsideWait wait;
    return call();
}

// The local socket the client library connects to: the one SPEECHD_ADDRESS names, else the
// server's default one under the runtime folder (as glib finds that folder). Nothing for a
// network address.
std::optional<QString> serverSocketPath()
{
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (!address.isEmpty()) {
        const QString prefix = QStringLiteral("unix_socket:");
        if (!address.startsWith(prefix)) return std::nullopt;
        return address.mid(prefix.size());
    }
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) runtime = qEnvironmentVariable("XDG_CACHE_HOME");
    if (runtime.isEmpty()) runtime = QDir::homePath() + QStringLiteral("/.cache");
    return runtime + QStringLiteral("/speech-dispatcher/speechd.sock");
}

bool serverListensAt(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof(address.sun_path))) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool listens = fromServer([&] { return ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0; });
    ::close(fd);
    return listens;
}

// Starts the speech server on `path` when none listens there, as the client library would on
// its own. The library waits for the start with no limit (and for as long as anything the
// starting server left running holds its output), and an exit then waits for the speech
// thread: here the wait is bounded, ends early when the speech thread is asked to stop, and
// the starting server is stopped with it. The server runs below the app's priority
// (lowerServerPriority()). The library is not asked either while no server listens: it drops the
// texts of its failures.
bool startServer(const QString &path, QString *why)
{
    if (serverListensAt(path)) return true;
    QStringList arguments{QStringLiteral("--spawn")};
    if (qEnvironmentVariableIsSet("SPEECHD_ADDRESS"))
        arguments << QStringLiteral("--communication-method") << QStringLiteral("unix_socket") << QStringLiteral("--socket-path") << path;
    QString program = qEnvironmentVariable("SPEECHD_CMD"); // the client library's own setting
    if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    if (program.isEmpty()) {
        *why = QStringLiteral("no speech server runs, and speech-dispatcher is not installed");
        return false;
    }
    QProcess spawn;
    spawn.setStandardOutputFile(QProcess::nullDevice());
    spawn.setStandardErrorFile(QProcess::nullDevice());
    spawn.setChildProcessModifier(&lowerServerPriority);
    spawn.start(program, arguments);
    if (!spawn.waitForStarted()) {
        *why = QStringLiteral("speech-dispatcher did not start: %1").arg(spawn.errorString());
        return false;
    }
    QThread *const thread = QThread::currentThread();
    for (int waited = 0; !spawn.waitForFinished(50); waited += 50) {
        if (thread->isInterruptionRequested() || waited >= kSpawnMilliseconds) {
            spawn.kill();
            spawn.waitForFinished();
            *why = thread->isInterruptionRequested() ? QStringLiteral("stopped while speech-dispatcher was starting")
                                                     : QStringLiteral("speech-dispatcher did not start in time");
            return false;
        }
    }
    if (serverListensAt(path)) return true;
    *why = QStringLiteral("speech-dispatcher did not start");
    return false;
}

// The lines of the server's answer to `command` that carry data (the "NNN-…" lines before its
// closing "NNN …" line), without their codes; nothing when the server answered with an error or
// not at all. Asked here rather than through the client library's calls for the client id and
// the voice list: those take a missing answer (the server hung up) apart all the same and
// crash, and take a long list apart in time that grows with its square (minutes for a full
// list of voices, under a sanitizer).
std::optional<QList<QByteArray>> ask(const Speechd *f, SPDConnection *spd, const char *command)
{
    char *reply = nullptr;
    const int failed = fromServer([&] { return f->spd_execute_command_with_reply(spd, command, &reply); });
    const QByteArray text(reply ? reply : "");
    std::free(reply);
    if (failed != 0 || text.isEmpty()) return std::nullopt;
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() >= 4 && line.at(3) == '-') lines.append(line.mid(4));
    }
    return lines;
}

Error speechdError(SpeechError code, const QString &text, bool unusable)
{
    return Error{QString::fromLatin1(kSpeechErrorDomain), code, text, {{QStringLiteral("unusable"), unusable}}};
}

} // namespace

struct SpeechDispatcherBackend::Connection {
    const Speechd *f = nullptr;
    SPDConnection *spd = nullptr;
    size_t clientId = 0;
    QList<QtSpeechBackend::VoiceInfo> voices;
    QStringList languages; // each voice's language as the server names it

    ~Connection()
    {
        if (spd) f->spd_close(spd); // ends the library's thread: no report comes after
    }

    // On the client library's thread: hands the report to the backend's thread.
    static void report(size_t message, size_t clientId, SPDNotificationType type)
    {
        const QMutexLocker lock(&g_backendsLock);
        SpeechDispatcherBackend *backend = g_backends.value(clientId);
        if (!backend) return;
        QMetaObject::invokeMethod(
            backend, [backend, message, type] { backend->reported(int(message), int(type)); }, Qt::QueuedConnection);
    }
};

std::unique_ptr<SpeechDispatcherBackend> SpeechDispatcherBackend::create(QString *why)
{
    QString failure;
    const Speechd *f = speechd(&failure);
    auto fail = [&](const QString &text) -> std::unique_ptr<SpeechDispatcherBackend> {
        debugLine(QStringLiteral("speech: speech-dispatcher is not used (%1)").arg(text));
        if (why) *why = text;
        return nullptr;
    };
    if (!f) return fail(failure);
    auto connection = std::make_unique<Connection>();
    connection->f = f;
    char *error = nullptr;
    const QByteArray client = Integration::shared()->applicationName().toUtf8();
    // The library is given the socket found here: where it looks itself may differ (glib keeps
    // the runtime folder it first saw for the process).
    QByteArray socketName;
    SPDConnectionAddress address{};
    const std::optional<QString> socket = serverSocketPath();
    if (socket) {
        QString noServer;
        if (!startServer(*socket, &noServer)) return fail(noServer);
        socketName = QFile::encodeName(*socket);
        address.method = SPD_METHOD_UNIX_SOCKET;
        address.unix_socket_name = socketName.data();
    }
    // Never the library's own start of the server (autospawn): see startServer().
    connection->spd = fromServer([&] {
        return f->spd_open2(client.constData(), "speech", nullptr, SPD_MODE_THREADED, socket ? &address : nullptr, 0, &error);
    });
    if (!connection->spd) {
        const QString text = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("no connection");
        std::free(error);
        return fail(text);
    }
    std::free(error);
    const std::optional<QList<QByteArray>> id = ask(f, connection->spd, "HISTORY GET CLIENT_ID");
    const int clientId = id && !id->isEmpty() ? id->first().toInt() : 0;
    if (clientId <= 0) return fail(QStringLiteral("the server named no client id"));
    connection->clientId = size_t(clientId);
    // A voice a line: name, language and variant, between tabs.
    for (const QByteArray &line : ask(f, connection->spd, "LIST SYNTHESIS_VOICES").value_or(QList<QByteArray>())) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2 || fields.first().isEmpty()) continue;
        const QString language = QString::fromUtf8(fields.at(1));
        connection->voices.append({QString::fromUtf8(fields.first()), QLocale(language)});
        connection->languages.append(language);
    }
    std::unique_ptr<SpeechDispatcherBackend> backend(new SpeechDispatcherBackend(std::move(connection)));
    if (!backend->chooseVoice()) return fail(QStringLiteral("no Chinese voice"));
    debugLine(QStringLiteral("speech: speaking with %1").arg(backend->description()));
    return backend;
}

SpeechDispatcherBackend::SpeechDispatcherBackend(std::unique_ptr<Connection> connection) : connection_(std::move(connection))
{
    SPDConnection *spd = connection_->spd;
    spd->callback_begin = &Connection::report;
    spd->callback_end = &Connection::report;
    spd->callback_cancel = &Connection::report;
    for (SPDNotification n : {SPD_BEGIN, SPD_END, SPD_CANCEL}) fromServer([&] { return connection_->f->spd_set_notification_on(spd, n); });
    const QMutexLocker lock(&g_backendsLock);
    g_backends.insert(connection_->clientId, this);
}

SpeechDispatcherBackend::~SpeechDispatcherBackend()
{
    {
        const QMutexLocker lock(&g_backendsLock);
        g_backends.remove(connection_->clientId);
    }
    // What this connection still says ends with it; the others' speech is left alone.
    if (current_) fromServer([&] { return connection_->f->spd_cancel(connection_->spd); });
}

QString SpeechDispatcherBackend::description() const
{
    return voiceName_.isEmpty() ? QStringLiteral("speech-dispatcher")
                                : QStringLiteral("speech-dispatcher, voice %1").arg(voiceName_);
}

bool SpeechDispatcherBackend::chooseVoice()
{
    const int chosen = QtSpeechBackend::chooseVoice(connection_->voices, preferredVoice_);
    if (chosen < 0) return false;
    voiceName_ = connection_->voices.at(chosen).name;
    const QByteArray language = connection_->languages.at(chosen).toUtf8();
    const QByteArray voice = voiceName_.toUtf8();
    fromServer([&] { return connection_->f->spd_set_language(connection_->spd, language.constData()); });
    fromServer([&] { return connection_->f->spd_set_synthesis_voice(connection_->spd, voice.constData()); });
    return true;
}

void SpeechDispatcherBackend::say(quint64 id, const QString &text)
{
    current_ = id;
    began_ = false;
    const QByteArray bytes = text.toUtf8();
    currentMessage_ = fromServer([&] { return connection_->f->spd_say(connection_->spd, SPD_TEXT, bytes.constData()); });
    if (currentMessage_ < 0) {
        // The server went away: the client library does not come back to it.
        finish(speechdError(SpeechFailed, QStringLiteral("speech-dispatcher did not take the text"), true));
    }
}

void SpeechDispatcherBackend::stop()
{
    if (!current_) return;
    current_ = 0;
    currentMessage_ = -1;
    // This connection's speech only: never spd_cancel_all(), which silences every program.
    fromServer([&] { return connection_->f->spd_cancel(connection_->spd); });
}

void SpeechDispatcherBackend::setVolume(double volume)
{
    // The server's scale runs from -100 to 100.
    const int level = qBound(-100, qRound(volume * 200 - 100), 100);
    fromServer([&] { return connection_->f->spd_set_volume(connection_->spd, level); });
}

void SpeechDispatcherBackend::setPreferredVoice(const QString &name)
{
    if (name == preferredVoice_) return;
    preferredVoice_ = name;
    chooseVoice();
}

void SpeechDispatcherBackend::reported(int message, int type)
{
    if (!current_ || message != currentMessage_) return; // about an utterance already left
    switch (SPDNotificationType(type)) {
    case SPD_EVENT_BEGIN:
        if (!std::exchange(began_, true)) {
            // A copy: the engine may replace the reports (and this backend) from inside.
            if (auto began = reports_.began) began(current_);
        }
        return;
    case SPD_EVENT_END:
        finish({});
        return;
    case SPD_EVENT_CANCEL:
        // Another program (a screen reader, say) cancelled everyone's speech.
        finish(speechdError(SpeechInterrupted, QStringLiteral("cancelled by another program"), false));
        return;
    default:
        return;
    }
}

void SpeechDispatcherBackend::finish(const Error &error)
{
    const quint64 id = std::exchange(current_, 0);
    currentMessage_ = -1;
    if (auto finished = reports_.finished) finished(id, error);
}

} // namespace kit
