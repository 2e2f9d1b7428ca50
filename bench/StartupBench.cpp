// Time from process start to the first frame of the login page: the real belvix program against
// the sandbox, and, as the floor, a bare Qt window program started the same way; and both side
// by side, one start of each in turn, so that a machine that speeds up or slows down meanwhile
// does not move their ratio. Both run under the offscreen platform with the probe preloaded
// (tests/app/probe), which stamps the end of the first frame that draws the named widget with
// the monotonic clock and quits; the time counts from just before the process is started.
// Targets: belvix at most twice the bare program, and at most 300 ms.
//
//   bench_StartupBench --benchmark_repetitions=5
//
// Needs the whole build (the program, the probe and the bare window program of tests/app).

#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

namespace {

const QString kBuild = QStringLiteral(BELVIX_TEST_BINARY_DIR);

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Seconds from a process's start to its first frame, and to its end (it quits at that frame).
struct Start {
    double frame = 0;
    double whole = 0;
};

// Starts `program` with the probe stamping the first frame that draws `widget`; nothing when it
// did not come.
std::optional<Start> firstFrame(const QString &program, const QStringList &arguments, const QString &widget)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), kBuild + QStringLiteral("/tests/app/libbelvix_probe.so"));
    env.insert(QStringLiteral("BELVIX_PROBE"), QStringLiteral("frame:") + widget);
    env.insert(QStringLiteral("BELVIX_PROBE_DEADLINE_MS"), QStringLiteral("10000"));
    QProcess process;
    process.setProcessEnvironment(env);
    const qint64 started = monotonicNanoseconds();
    process.start(program, arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const qint64 ended = monotonicNanoseconds();
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (!line.startsWith("belvix-probe: frame ")) continue;
        return Start{double(line.mid(20).toLongLong() - started) / 1e9, double(ended - started) / 1e9};
    }
    return std::nullopt;
}

// The sandbox and a data folder in which the build was already seen, so that belvix opens on
// the login page (not the guide).
// With `withSandbox` the program takes its servers from the sandbox (as scripts/run starts it,
// trusting the sandbox's test authority); otherwise it keeps its built-in https addresses, as a
// released program does.
struct BelvixSetUp {
    kit::test::SandboxProcess sandbox;
    QTemporaryDir dir;
    QStringList arguments;
    bool ready = false;

    explicit BelvixSetUp(bool withSandbox)
    {
        arguments = {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data"))};
        if (withSandbox) {
            if (!sandbox.start()) return;
            QFile info(dir.filePath(QStringLiteral("sandbox.json")));
            if (!info.open(QIODevice::WriteOnly)) return;
            info.write(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact) + '\n');
            info.close();
            arguments << QStringLiteral("--sandbox-info") << info.fileName();
        }
        ready = firstFrame(belvix(), arguments, QStringLiteral("ZQBidUserGuideViewController")).has_value();
    }
    static QString belvix() { return kBuild + QStringLiteral("/src/app/belvix"); }
};

void measure(benchmark::State &state, const QString &program, const QStringList &arguments, const QString &widget)
{
    for (auto _ : state) {
        const auto start = firstFrame(program, arguments, widget);
        if (!start) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(start->frame);
    }
}

void belvixLogin(benchmark::State &state, BelvixSetUp &setUp)
{
    if (!setUp.ready) {
        state.SkipWithError("the sandbox or the first launch did not come up");
        return;
    }
    measure(state, BelvixSetUp::belvix(), setUp.arguments, QStringLiteral("ZQBiddingLoginViewController"));
}

// Belvix with its built-in addresses, shared by the benchmarks that start it so.
BelvixSetUp &plainSetUp()
{
    static BelvixSetUp setUp(false);
    return setUp;
}

QString bareWindow() { return kBuild + QStringLiteral("/tests/app/belvix_bare_window"); }

void BM_BelvixLoginFirstFrame(benchmark::State &state) { belvixLogin(state, plainSetUp()); }

void BM_BelvixLoginFirstFrameWithSandbox(benchmark::State &state)
{
    static BelvixSetUp setUp(true);
    belvixLogin(state, setUp);
}

void BM_BareWindowFirstFrame(benchmark::State &state) { measure(state, bareWindow(), {}, QStringLiteral("bare")); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts the bare window, then belvix; its time is belvix's. The counters give
// the medians of both and belvix's as a multiple of the bare window's, to the first frame and
// for the whole process (which quits at that frame).
void BM_BelvixAgainstBareSideBySide(benchmark::State &state)
{
    const BelvixSetUp &setUp = plainSetUp();
    if (!setUp.ready) {
        state.SkipWithError("the first launch did not come up");
        return;
    }
    std::vector<double> bare, belvix, bareWhole, belvixWhole;
    for (auto _ : state) {
        const auto floor = firstFrame(bareWindow(), {}, QStringLiteral("bare"));
        const auto login = firstFrame(BelvixSetUp::belvix(), setUp.arguments, QStringLiteral("ZQBiddingLoginViewController"));
        if (!floor || !login) {
            state.SkipWithError("no first frame");
            return;
        }
        bare.push_back(floor->frame * 1e3);
        belvix.push_back(login->frame * 1e3);
        bareWhole.push_back(floor->whole * 1e3);
        belvixWhole.push_back(login->whole * 1e3);
        state.SetIterationTime(login->frame);
    }
    const auto ratio = [](const std::vector<double> &of, const std::vector<double> &to) {
        return median(to) > 0 ? median(of) / median(to) : 0;
    };
    state.counters["bare_ms"] = median(bare);
    state.counters["belvix_ms"] = median(belvix);
    state.counters["ratio"] = ratio(belvix, bare);
    state.counters["bare_whole_ms"] = median(bareWhole);
    state.counters["belvix_whole_ms"] = median(belvixWhole);
    state.counters["whole_ratio"] = ratio(belvixWhole, bareWhole);
}

} // namespace

BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BelvixLoginFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BelvixLoginFirstFrameWithSandbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BelvixAgainstBareSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the sandbox runner needs the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
