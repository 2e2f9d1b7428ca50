// The whole request path of a business call (data source -> request -> transport -> envelope
// parse, response cache on) next to a bare QNetworkAccessManager GET whose body QJsonDocument
// parses, against one HTTP server in another process (this program, started again with
// --serve). The two take turns round by round, and the ratio is taken round by round, so a
// machine whose speed drifts moves both alike.
//
//   taskset -c 2 bench_RequestPathBench --server_cpu=3
//
// Counters (per call, microseconds): bare_us and ours_us, the median of the rounds' means;
// ratio, the median of the rounds' ratios. Target: ratio <= 1.3. The cache writes its files on
// a worker meanwhile; what it has not written when ours' turn ends is waited for before the
// next turn (so it does not slow the bare client) and shown apart as cache_wait_us (per call
// of the turn). Arg cache:0 runs ours with the response cache off; rows:20 is a list answer of
// about 10 KB (20 rows), rows:1 a small answer (one row, about 0.5 KB). The target holds at both
// sizes with the cache on.

#include "foundation/integration/BelvixIntegration.h"
#include "foundation/network/OVDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/OVRequestCache.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Registry.h"
#include "kit/security/Keychain.h"
#include "support/HttpTestServer.h"
#include "support/MemoryKeychain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCallsPerTurn = 200;
const char kPath[] = "/app/userinfo";

// A list answer of `count` rows of a bid list's size (about 500 bytes a row).
QByteArray envelope(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        if (i) rows += ',';
        rows += QStringLiteral(R"({"bidId":"b-%1","title":"北京市朝阳区 家庭保洁","budget":"%2","bidTime":"2026-01-01 10:%3:00",)"
                               R"("displayType":%4,"bidState":0,"fee":"12.5","originalFee":"20","space":"120平米",)"
                               R"("type":"新房装修","endTime":"2026-02-01","location":"北京市朝阳区望京街道阜通东大街6号院",)"
                               R"("remark":"需要周末上门，家里有老人和小孩，请提前电话联系确认时间","userState":"0","pushId":"p-%1"})")
                    .arg(i)
                    .arg(1000 + i)
                    .arg(i % 60, 2, 10, QChar('0'))
                    .arg(1 + i % 7)
                    .toUtf8();
    }
    return R"({"status":"0","msg":"","result":{"data":[)" + rows + R"(],"other":{"pageCount":12}}})";
}

bool pinTo(int cpu)
{
    if (cpu < 0) return true;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// ---- the server (this program with --serve) -------------------------------------------------

int serve(int argc, char **argv, int cpu)
{
    QCoreApplication app(argc, argv);
    pinTo(cpu);
    const QByteArray small = envelope(1), list = envelope(20);
    kit::test::HttpTestServer server([&](const kit::test::TestHttpRequest &request) {
        return kit::test::TestHttpResponse::json(request.query == "rows=1" ? small : list);
    });
    if (!server.start()) return 1;
    std::printf("%d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec(); // until the bench ends it
}

struct ServerProcess {
    QProcess process;
    int port = 0;
    explicit ServerProcess(int cpu)
    {
        process.start(QCoreApplication::applicationFilePath(), {"--serve", QStringLiteral("--cpu=%1").arg(cpu)});
        if (process.waitForReadyRead(10000)) port = process.readLine().trimmed().toInt();
    }
    ~ServerProcess()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString url(int rows) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2?rows=%3").arg(port).arg(QLatin1String(kPath)).arg(rows);
    }
};

ServerProcess *g_server = nullptr; // made in main, ended before the application

// ---- ours ----------------------------------------------------------------------------------

class UserInfoDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkUserInfoTag); }
    void fetch(const QString &url)
    {
        request()->setRequestURL(url);
        start();
    }
};

class Waiter : public OVDataSourceDelegate {
public:
    void dataSourceDidFinish(OVDataSource *) override { done(true); }
    void dataSourceFailed(OVDataSource *, const kit::Error &) override { done(false); }
    void done(bool good)
    {
        ok += good;
        loop.quit();
    }
    QEventLoop loop;
    int ok = 0;
};

// ---- the bench -----------------------------------------------------------------------------

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void RequestPath(benchmark::State &state)
{
    const bool cacheOn = state.range(0) != 0;
    const QString url = g_server->url(int(state.range(1)));
    if (g_server->port == 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    QTemporaryDir dir;
    kit::Paths::setRoot(dir.path());
    OVRequestCache::sharedCache()->setStoragePath(cacheOn ? dir.filePath("cache") : QString());

    // Bare: the same headers, the body parsed.
    QNetworkAccessManager nam;
    QNetworkRequest bareRequest{QUrl(url)};
    const QVariantMap headers = OVDataSource::commonHeaderFields();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        bareRequest.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    QEventLoop bareLoop;
    auto bare = [&] {
        int ok = 0;
        for (int i = 0; i < kCallsPerTurn; ++i) {
            QNetworkReply *reply = nam.get(bareRequest);
            QObject::connect(reply, &QNetworkReply::finished, &bareLoop, [&, reply] {
                const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
                ok += reply->error() == QNetworkReply::NoError && doc.object().value("status").toString() == "0";
                reply->deleteLater();
                bareLoop.quit();
            });
            bareLoop.exec();
        }
        return ok;
    };

    auto waiter = std::make_shared<Waiter>();
    auto source = kit::make<UserInfoDataSource>(waiter);
    auto ours = [&] {
        waiter->ok = 0;
        for (int i = 0; i < kCallsPerTurn; ++i) {
            source->fetch(url);
            waiter->loop.exec();
        }
        return waiter->ok;
    };
    QElapsedTimer clock;
    auto waitForCache = [&] {
        clock.start();
        OVRequestCache::sharedCache()->waitForPendingWrites();
        return double(clock.nsecsElapsed()) / 1e3 / kCallsPerTurn;
    };

    bare();
    ours(); // warm both connections
    waitForCache();
    std::vector<double> bareUs, oursUs, ratios, waitUs;
    int round = 0;
    for (auto _ : state) {
        double b = 0, o = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool bareTurn = (turn == 0) == (round % 2 == 0);
            clock.start();
            const int ok = bareTurn ? bare() : ours();
            const double us = double(clock.nsecsElapsed()) / 1e3 / kCallsPerTurn;
            if (ok != kCallsPerTurn) state.SkipWithError("a call failed");
            (bareTurn ? b : o) = us;
            if (!bareTurn) waitUs.push_back(waitForCache());
        }
        bareUs.push_back(b);
        oursUs.push_back(o);
        ratios.push_back(o / b);
        ++round;
    }
    state.counters["bare_us"] = median(bareUs);
    state.counters["ours_us"] = median(oursUs);
    state.counters["ratio"] = median(ratios);
    state.counters["cache_wait_us"] = median(waitUs);
    state.counters["bytes"] = double(envelope(int(state.range(1))).size());
    state.SetItemsProcessed(state.iterations() * 2 * kCallsPerTurn);
    OVRequestCache::sharedCache()->setStoragePath(QString());
    kit::Paths::setRoot(QString());
}
BENCHMARK(RequestPath)
    ->ArgNames({"cache", "rows"})
    ->Args({1, 20})
    ->Args({1, 1})
    ->Args({0, 20})
    ->Args({0, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The server side, or this program's own option, before Google Benchmark reads the rest.
    int serverCpu = -1;
    bool serving = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--serve") serving = true;
        else if (arg.startsWith("--cpu=")) serverCpu = arg.mid(6).toInt();
        else if (arg.startsWith("--server_cpu=")) serverCpu = arg.mid(13).toInt();
        else argv[kept++] = argv[i];
    }
    argc = kept;
    if (serving) return serve(argc, argv, serverCpu);

    registerBelvixIntegration();
    QCoreApplication app(argc, argv);
    kit::setDebugEnabled(false);
    kit::Keychain::replace(std::make_shared<kit::test::MemoryKeychain>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ServerProcess server(serverCpu);
    g_server = &server;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server = nullptr;
    return 0;
}
