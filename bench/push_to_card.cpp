// A new bid on the real road: the sandbox's push gateway sends it over the TLS WebSocket, the
// running belvix program takes it through the push channel, the router and the pop-up, and its
// card is drawn. The program runs as a person starts it (offscreen), with the probe preloaded
// (tests/app/probe, mode "bids:"): the probe signs in through the login page, stamps the end of
// each card's first frame with the monotonic clock and taps the pop-up's buttons on command. The
// sandbox stamps the moment it hands the notification to the socket with the same clock, so a
// bid's time runs from the gateway to the card on screen.
//
// Two sessions, each a process: the first signs in and gets its first bid as soon as its push
// channel is registered; the second is a new start of the signed-in program (the main page
// opens at once). In each, 100 bids come one at a time (the card is closed before the next), the
// first of them being the first bid of the session. Then every way a bid goes is counted:
// 5 bids at once (one shows, four wait and come up through the next button) and 2 at once
// without a tap (the second comes up when the first one's time runs out). Every bid the gateway
// delivered must show: a bid that does not is counted as lost, and the program then exits 1.
// The probe taps as a merchant can, on what has stood in sight for a second with nothing over it
// (a reminder dialog under the pop-up waits until the card has gone); a tap of it that acted on
// nothing (taps_dropped: the program took its press on its way) fails the session as well, since
// the card it should have closed stays up and takes the place of the bids that follow.
//
//   bench_push_to_card --benchmark_counters_tabular=true
//
// The sandbox stands for the gateway and the business server, which are other machines in use:
// given two CPUs or more (taskset), the program runs on all but the last, the sandbox and this
// bench on the last, so that the sandbox's own work after a send does not take the CPU the
// program is woken on.
//
// Targets: first_ms ≤ 50 (the first bid of a session); median_ms ≤ 10 and p99_ms ≤ 16, both
// over the later bids of the session (frames counts them); lost 0.
//
// FirstBidRuns: the first bid of many short runs of the signed-in program (40 unless
// BELVIX_BENCH_FIRST_RUNS says): start, the main page, one bid, quit. Each run's stages go to
// stderr, as the probe stamps them inside the program: gateway send → push received (the socket
// activity that brought it) → card built (made, filled, put on the pop-up) → laid out → its
// drawing starts → its frame is out. Counters: the worst, median and 90th percentile, and how
// many runs took over 50 ms.
//
// Two builds side by side: BELVIX_BENCH_BUILDS="<build dir>:<build dir>" runs the program of
// each in turn (sessions and first-bid runs alternate between them, in one data folder; the
// probe and the sandbox are this build's), and names each figure after its build (b0, b1, in
// that order).
//
//   BELVIX_BENCH_BUILDS=/tmp/main-build:$PWD/build taskset -c 0,1 bench_push_to_card
//       --benchmark_counters_tabular=true
//
// A competing load: BELVIX_BENCH_BUSY=<n> starts n processes that only spin, on all the CPUs the
// bench was given, each in a session of its own as other programs are (where the kernel groups
// processes by session, it shares the processor between sessions first, then between the
// processes of one: spinning processes started from the bench's own shell would share the
// program's session and take its turns). The program, too, runs in a session of its own.
// BELVIX_BENCH_BUSY_GROUP=shared keeps the spinners and the program in the bench's session
// instead, beside the sandbox. They end with the bench.
//
// Wake-ups: for every card a push brought, the probe counts how often the program's threads were
// woken from the push's socket activity to the end of the card's frame (one: the socket's, when
// the push is read and its card built and drawn in one turn of the main thread). Counters
// wakes_median and wakes_max (later bids), first_wakes (the first bid; _bN in FirstBidRuns).
//
//   BELVIX_BENCH_BUSY=2 taskset -c 6,7 bench_push_to_card --benchmark_filter=FirstBid
//
// Needs the whole build (the program, the sandbox and the probe of tests/app).

#include "FrameStats.h"

#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kBuild = QStringLiteral(BELVIX_TEST_BINARY_DIR);
constexpr int kTimedBids = 100;
constexpr int kQueuedBids = 5;
constexpr int kCardMs = 5000;
// A card's countdown (15 s) and the grace for its voice, with room to spare.
constexpr int kExpiryMs = 25000;

bool g_lostAny = false;

// The CPUs the program runs on (see the top: the sandbox saves its whole state after every
// change, a few milliseconds once some hundred bids are in it).
cpu_set_t g_programCpus;
bool g_splitCpus = false;

// The spinning processes of BELVIX_BENCH_BUSY, on every CPU the bench was given.
std::vector<pid_t> g_busy;

// Where the spinning processes run, BELVIX_BENCH_BUSY_GROUP: "own" (the default), each in a
// session and so a scheduling group of its own, as other programs run; "shared", all in the
// bench's session, beside the program and the sandbox.
bool busyInOwnGroups() { return qEnvironmentVariable("BELVIX_BENCH_BUSY_GROUP") != QLatin1String("shared"); }

void startBusyProcesses()
{
    const int count = qEnvironmentVariableIntValue("BELVIX_BENCH_BUSY");
    const bool ownGroups = busyInOwnGroups();
    for (int i = 0; i < count; ++i) {
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // Gone with the bench, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(0);
            if (ownGroups) setsid();
            volatile unsigned spins = 0; // a loop that does something: an empty one may be dropped
            for (;;) spins = spins + 1;
        }
        if (pid > 0) g_busy.push_back(pid);
    }
    if (count > 0) std::fprintf(stderr, "%d spinning processes, %s\n", count,
                                ownGroups ? "each in a scheduling group of its own" : "in the bench's scheduling group");
}

void stopBusyProcesses()
{
    for (const pid_t pid : g_busy) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    g_busy.clear();
}

void splitCpus()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2) return;
    int last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) last = cpu;
    g_programCpus = all;
    CPU_CLR(last, &g_programCpus);
    cpu_set_t server;
    CPU_ZERO(&server);
    CPU_SET(last, &server);
    g_splitCpus = sched_setaffinity(0, sizeof server, &server) == 0;
}

// The belvix program under the probe, and what the probe says.
QStringList builds()
{
    QStringList list = qEnvironmentVariable("BELVIX_BENCH_BUILDS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (list.isEmpty()) list << kBuild;
    return list;
}

class Program {
public:
    bool start(const QString &build, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), kBuild + QStringLiteral("/tests/app/libbelvix_probe.so"));
        env.insert(QStringLiteral("BELVIX_PROBE"), QStringLiteral("bids:%1:%2").arg(kit::test::SandboxProcess::demoUserName(),
                                                                                  kit::test::SandboxProcess::demoPassword()));
        env.insert(QStringLiteral("BELVIX_PROBE_DEADLINE_MS"), QStringLiteral("600000"));
        env.remove(QStringLiteral("BELVIX_SANDBOX_INFO"));
        process_.setProcessEnvironment(env);
        // As the merchant starts it: in a session, so a scheduling group, of its own, apart from the
        // sandbox that stands for other machines (a group shares its turns across the CPUs it has
        // work on: the sandbox's work on the last CPU would shrink the program's turns on the
        // others). With BELVIX_BENCH_BUSY_GROUP=shared it stays in the bench's session, with the
        // spinners.
        const bool ownSession = busyInOwnGroups();
        process_.setChildProcessModifier([ownSession] {
            if (ownSession) setsid();
            if (g_splitCpus) sched_setaffinity(0, sizeof g_programCpus, &g_programCpus);
        });
        process_.start(build + QStringLiteral("/src/app/belvix"), arguments);
        return process_.waitForStarted(10000);
    }
    // The next probe line that starts with `prefix` (its text after "belvix-probe: "), skipping
    // others; nothing when none came within `ms`.
    std::optional<QString> waitFor(const QString &prefix, int ms)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            while (buffer_.contains('\n')) {
                const qsizetype end = buffer_.indexOf('\n');
                const QString line = QString::fromUtf8(buffer_.left(end));
                buffer_.remove(0, end + 1);
                if (!line.startsWith(QLatin1String("belvix-probe: "))) continue;
                last_ = line.mid(14);
                if (last_.startsWith(QLatin1String("tap dropped "))) {
                    ++tapsDropped_;
                    std::fprintf(stderr, "the probe's tap on %s acted on nothing\n", qPrintable(last_.mid(12)));
                }
                if (last_.startsWith(prefix)) return last_;
            }
            if (deadline.hasExpired() || process_.state() != QProcess::Running) return std::nullopt;
            process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
            buffer_ += process_.readAllStandardError();
        }
    }
    void command(const char *line)
    {
        process_.write(QByteArray(line) + '\n');
        process_.waitForBytesWritten(1000);
    }
    bool quit()
    {
        command("quit");
        if (process_.waitForFinished(15000)) return true;
        process_.kill();
        process_.waitForFinished();
        return false;
    }

    // The probe's taps that acted on nothing so far (the program took their press on its way).
    int tapsDropped() const { return tapsDropped_; }

    // Why the program is not on the main page with its channel open (the probe's last word).
    QString notReady() const
    {
        return process_.state() != QProcess::Running
                   ? QStringLiteral("the program ended (exit %1)").arg(process_.exitCode())
                   : QStringLiteral("the program did not reach the main page with its push channel open (the probe last said: %1)")
                         .arg(last_.isEmpty() ? QStringLiteral("nothing") : last_);
    }

private:
    QProcess process_;
    QByteArray buffer_;
    QString last_;
    int tapsDropped_ = 0;
};

// The sandbox, the programs' data folders and the sandbox information file, shared by the
// sessions.
struct Road {
    kit::test::SandboxProcess sandbox;
    QTemporaryDir dir;
    QString info;
    QString error;

    // The arguments of the program of build `index`. The builds take turns in one data folder:
    // the sandbox signs an earlier session out when the merchant signs in again, so a folder of
    // each build's own would leave every build but the last signed out (the builds compared
    // must read each other's stored data, as two versions of the program do).
    QStringList arguments(int) const
    {
        return {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--sandbox-info"), info};
    }

    Road()
    {
        if (!sandbox.start()) {
            error = QStringLiteral("the sandbox did not start: ") + sandbox.errorText();
            return;
        }
        QFile info(dir.filePath(QStringLiteral("sandbox.json")));
        if (!info.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write the sandbox information");
            return;
        }
        info.write(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact) + '\n');
        info.close();
        this->info = info.fileName();
    }

    // Waits until the gateway has `count` registered devices (0 or 1).
    bool devices(int count, int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (sandbox.pushDevices().size() == count) return true;
            QThread::msleep(10);
        }
        return false;
    }

    // Sends a new bid; the gateway's send stamp, or nothing when no device got it.
    std::optional<qint64> push(int kind)
    {
        const auto reply = sandbox.controlPost(QStringLiteral("/push/notification"),
                                               {{"type", 100}, {"displayType", kind}, {"userId", kit::test::SandboxProcess::demoUserId()}});
        if (!reply.ok() || reply.body.value(QLatin1String("delivered")).toInt() != 1) return std::nullopt;
        return reply.body.value(QLatin1String("sentAt")).toString().toLongLong();
    }
};

Road &road()
{
    static Road r;
    return r;
}

qint64 stampOf(const QString &cardLine) { return cardLine.section(QLatin1Char(' '), 1, 1).toLongLong(); }

// The wake-ups the probe counted for a card ("wakes <n>" in its line); -1 when it counted none.
int wakesOf(const QString &cardLine)
{
    const QStringList f = cardLine.split(QLatin1Char(' '));
    const qsizetype i = f.indexOf(QStringLiteral("wakes"));
    return i > 0 && i + 1 < f.size() ? f[i + 1].toInt() : -1;
}

// The wake-up counters of a list of counts (those the probe could count).
void wakeCounters(benchmark::State &state, const std::string &prefix, const std::vector<double> &all)
{
    std::vector<double> counted;
    for (double w : all)
        if (w >= 0) counted.push_back(w);
    state.counters[prefix + "median"] = benchframes::percentile(counted, 0.5);
    state.counters[prefix + "max"] = benchframes::percentile(counted, 1.0);
}

// Every bid the gateway delivered, and every card that came up.
struct Count {
    int delivered = 0;
    int shown = 0;
    void card(const std::optional<QString> &line) { shown += line.has_value(); }
};

// The stages of one bid, in milliseconds from the gateway's send.
struct Stages {
    double received = 0, built = 0, laidOut = 0, painting = 0, shown = 0;
    int wakes = -1;
    qint64 sent = 0; // the gateway's send stamp (monotonic ns), to find a run in a profile
};

// "card <ns> received <ns> built <ns> laid-out <ns> painting <ns>" against the send stamp.
Stages stagesOf(const QString &cardLine, qint64 sent)
{
    const QStringList f = cardLine.split(QLatin1Char(' '));
    const auto at = [&](const QString &name) {
        const qsizetype i = f.indexOf(name);
        return i > 0 && i + 1 < f.size() ? double(f[i + 1].toLongLong() - sent) / 1e6 : 0.0;
    };
    return {at(QStringLiteral("received")), at(QStringLiteral("built")), at(QStringLiteral("laid-out")),
            at(QStringLiteral("painting")), double(stampOf(cardLine) - sent) / 1e6, wakesOf(cardLine), sent};
}

void session(benchmark::State &state, int build)
{
    Road &r = road();
    if (!r.error.isEmpty()) {
        state.SkipWithError(qPrintable(r.error));
        return;
    }
    for (auto _ : state) {
        if (!r.devices(0)) {
            state.SkipWithError("an earlier program is still registered");
            return;
        }
        Program app;
        if (!app.start(builds().at(build), r.arguments(build)) || !app.waitFor(QStringLiteral("main-page"), 60000)
            || !r.devices(1)) {
            state.SkipWithError(qPrintable(app.notReady()));
            return;
        }
        Count count;
        std::vector<double> ms;
        std::vector<double> wakes;
        int kind = 0;
        const auto next = [&kind] { return kind++ % 7 + 1; };

        // One at a time: the time to the screen.
        for (int i = 0; i < kTimedBids; ++i) {
            const auto sent = r.push(next());
            if (!sent) continue;
            ++count.delivered;
            const auto card = app.waitFor(QStringLiteral("card "), kCardMs);
            count.card(card);
            if (!card) continue;
            ms.push_back(double(stampOf(*card) - *sent) / 1e6);
            wakes.push_back(wakesOf(*card));
            // A later bid over its target, to see when in the session the slow ones come.
            if (i > 0 && ms.back() > 16) {
                const Stages st = stagesOf(*card, *sent);
                std::fprintf(stderr, "bid %d of build %d: %.2f ms (received %.2f, built %.2f, laid out %.2f, painting %.2f), "
                             "%d wake-ups (sent at %lld ns)\n", i, build, ms.back(), st.received, st.built, st.laidOut,
                             st.painting, st.wakes, static_cast<long long>(*sent));
            }
            app.command("close");
            app.waitFor(QStringLiteral("closed"), kCardMs);
        }
        const double first = ms.empty() ? 0 : ms.front();

        // Several at once: the first shows, the others wait and come up through "next".
        int sentAtOnce = 0;
        for (int i = 0; i < kQueuedBids; ++i) sentAtOnce += r.push(next()).has_value();
        count.delivered += sentAtOnce;
        if (sentAtOnce > 0) {
            count.card(app.waitFor(QStringLiteral("card "), kCardMs));
            for (int i = 1; i < sentAtOnce; ++i) {
                app.command("next");
                count.card(app.waitFor(QStringLiteral("card "), kCardMs));
            }
            app.command("close");
            app.waitFor(QStringLiteral("closed"), kCardMs);
        }

        // Two at once, untouched: the second comes up when the first one's time is over.
        sentAtOnce = int(r.push(next()).has_value()) + int(r.push(next()).has_value());
        count.delivered += sentAtOnce;
        if (sentAtOnce > 0) count.card(app.waitFor(QStringLiteral("card "), kCardMs));
        if (sentAtOnce > 1) count.card(app.waitFor(QStringLiteral("card "), kExpiryMs));
        app.command("close");
        app.waitFor(QStringLiteral("closed"), kCardMs);
        app.quit();

        state.SetIterationTime(ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / 1e3);
        // The first bid has a target of its own; the other figures are those of the later bids.
        const std::vector<double> later(ms.size() > 1 ? ms.begin() + 1 : ms.end(), ms.end());
        benchframes::frameCounters(state, later);
        state.counters["first_ms"] = first;
        state.counters["first_wakes"] = wakes.empty() ? -1 : wakes.front();
        wakeCounters(state, "wakes_", std::vector<double>(wakes.size() > 1 ? wakes.begin() + 1 : wakes.end(), wakes.end()));
        state.counters["median_ms"] = benchframes::percentile(later, 0.5);
        state.counters["delivered"] = count.delivered;
        state.counters["shown"] = count.shown;
        state.counters["lost"] = count.delivered - count.shown;
        state.counters["taps_dropped"] = app.tapsDropped();
        if (count.delivered != count.shown || app.tapsDropped() > 0) {
            g_lostAny = true;
            state.SkipWithError(qPrintable(QStringLiteral("%1 of %2 delivered bids never showed; %3 taps acted on nothing")
                                               .arg(count.delivered - count.shown)
                                               .arg(count.delivered)
                                               .arg(app.tapsDropped())));
        }
    }
}

// One run of the signed-in program of build `index`: its first bid, or nothing.
std::optional<Stages> firstBidRun(Road &r, int index, QString *why)
{
    if (!r.devices(0)) {
        *why = QStringLiteral("an earlier program is still registered");
        return std::nullopt;
    }
    Program app;
    if (!app.start(builds().at(index), r.arguments(index)) || !app.waitFor(QStringLiteral("main-page"), 60000) || !r.devices(1)) {
        *why = app.notReady();
        app.quit();
        return std::nullopt;
    }
    std::optional<Stages> stages;
    if (const auto sent = r.push(1)) {
        if (const auto card = app.waitFor(QStringLiteral("card "), kCardMs)) stages = stagesOf(*card, *sent);
        else *why = QStringLiteral("the bid never showed");
    } else {
        *why = QStringLiteral("the gateway delivered nothing");
    }
    app.command("close");
    app.waitFor(QStringLiteral("closed"), kCardMs);
    app.quit();
    return stages;
}

void BM_FirstBidRuns(benchmark::State &state)
{
    Road &r = road();
    if (!r.error.isEmpty()) {
        state.SkipWithError(qPrintable(r.error));
        return;
    }
    const int runs = qEnvironmentVariableIsSet("BELVIX_BENCH_FIRST_RUNS") ? qEnvironmentVariableIntValue("BELVIX_BENCH_FIRST_RUNS") : 40;
    const int count = int(builds().size());
    for (auto _ : state) {
        std::vector<std::vector<double>> first(static_cast<size_t>(count));
        std::vector<std::vector<double>> wakes(static_cast<size_t>(count));
        QString why;
        // Signed in once, not counted: every counted run starts signed in.
        for (int b = 0; b < count; ++b) firstBidRun(r, b, &why);
        std::fprintf(stderr, "run build  sent→received  →built  →laid-out  →painting  →shown  total ms  wakes  sent at (monotonic ns)\n");
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < count; ++k) {
                const int b = run % 2 ? count - 1 - k : k; // alternate which build goes first
                const auto s = firstBidRun(r, b, &why);
                if (!s) {
                    state.SkipWithError(qPrintable(QStringLiteral("run %1 of b%2: %3").arg(run).arg(b).arg(why)));
                    return;
                }
                first[size_t(b)].push_back(s->shown);
                wakes[size_t(b)].push_back(s->wakes);
                std::fprintf(stderr, "%3d  b%d   %8.2f  %7.2f  %8.2f  %9.2f  %6.2f  %8.2f  %5d  %lld\n", run, b, s->received,
                             s->built - s->received, s->laidOut - s->built, s->painting - s->laidOut,
                             s->shown - s->painting, s->shown, s->wakes, static_cast<long long>(s->sent));
            }
        }
        state.SetIterationTime(benchframes::percentile(first[0], 0.5) / 1e3);
        for (int b = 0; b < count; ++b) {
            const std::vector<double> &ms = first[size_t(b)];
            const std::string tag = "_b" + std::to_string(b);
            state.counters["runs" + tag] = double(ms.size());
            state.counters["max_ms" + tag] = benchframes::percentile(ms, 1.0);
            state.counters["median_ms" + tag] = benchframes::percentile(ms, 0.5);
            state.counters["p90_ms" + tag] = benchframes::percentile(ms, 0.9);
            state.counters["over50" + tag] = double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 50; }));
            wakeCounters(state, "wakes" + tag + "_", wakes[size_t(b)]);
        }
    }
}

void registerBenchmarks()
{
    // Sessions of each build in turn: all the sign-ins first, then the restarts.
    const int count = int(builds().size());
    for (const char *kind : {"AfterSignIn", "AfterRestart"})
        for (int b = 0; b < count; ++b)
            benchmark::RegisterBenchmark(QStringLiteral("BM_PushToCard%1/b%2").arg(QLatin1String(kind)).arg(b).toUtf8().constData(),
                                         [b](benchmark::State &state) { session(state, b); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::RegisterBenchmark("BM_FirstBidRuns", BM_FirstBidRuns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    startBusyProcesses(); // before the split: they run on every CPU given
    splitCpus(); // before the sandbox starts: it keeps the CPU it is started on
    QCoreApplication app(argc, argv); // the sandbox runner needs the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopBusyProcesses();
    return g_lostAny ? 1 : 0;
}
