// 1,000 sequential GETs on loopback through the transport, next to the same through a bare
// QNetworkAccessManager. The transport should stay within 1.2x of the bare client.
//
//   build/bench/bench_HttpTransportBench --benchmark_min_time=2

#include "BenchMain.h"
#include "kit/core/Values.h"
#include "kit/net/HttpTransport.h"
#include "support/HttpTestServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCalls = 1000;

// Started on first use and kept for the whole program, so both benchmarks hit one loopback server,
// which answers every request with the same small JSON envelope.
kit::test::HttpTestServer &server()
{
    static kit::test::HttpTestServer *server = [] {
        auto *s = new kit::test::HttpTestServer([](const kit::test::TestHttpRequest &) {
            return kit::test::TestHttpResponse::json(
                R"({"status":"0","msg":"","result":{"data":{"balance":"128.50","count":3},"other":{"pageCount":1}}})");
        });
        s->start();
        return s;
    }();
    return *server;
}

void TransportSequentialGets(benchmark::State &state)
{
    kit::HttpTransport transport;
    kit::HttpRequest request;
    request.url = server().url("/app/userinfo");
    request.arguments = {{"page", 1}};
    request.setHeader("platform", "2");
    request.acceptedContentTypes = {"application/json", "text/json", "text/plain"};
    QEventLoop loop;
    // Each iteration makes 1,000 calls one after another: a nested event loop runs after each send
    // until the finished callback quits it, so only one request is in flight at a time.
    for (auto _ : state) {
        int ok = 0;
        for (int i = 0; i < kCalls; ++i) {
            transport.send(request, {.finished = [&](const kit::HttpResponse &r) {
                ok += r.ok();
                loop.quit();
            }});
            loop.exec();
        }
        // A single call without an ok response marks the whole run as failed.
        if (ok != kCalls) state.SkipWithError("a call failed");
    }
    // Items are calls, so 3 iterations report 3,000 items and the items rate reads as calls per
    // second.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// With `parse`, the bare client also reads the JSON body, as a caller must to use the answer.
void BareClientSequentialGets(benchmark::State &state)
{
    const bool parse = state.range(0) != 0;
    QNetworkAccessManager nam;
    // The page argument goes into the query string here, since the bare request has no argument
    // map.
    QNetworkRequest request(QUrl(server().url("/app/userinfo?page=1")));
    request.setRawHeader("platform", "2");
    QEventLoop loop;
    for (auto _ : state) {
        int ok = 0;
        for (int i = 0; i < kCalls; ++i) {
            QNetworkReply *reply = nam.get(request);
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                const QByteArray body = reply->readAll();
                // A call counts only with no network error and a non-empty body; with parse, the
                // body must also be valid JSON.
                bool good = reply->error() == QNetworkReply::NoError && !body.isEmpty();
                if (parse) good = good && kit::json::parse(body).isValid();
                ok += good;
                // The reply is handed to deleteLater rather than deleted inside its own finished
                // handler.
                reply->deleteLater();
                loop.quit();
            });
            loop.exec();
        }
        if (ok != kCalls) state.SkipWithError("a call failed");
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

} // namespace

BENCHMARK(TransportSequentialGets)->Unit(benchmark::kMillisecond);
// Registered as parse:0 and parse:1, to compare the transport with the bare client both with and
// without the JSON read.
BENCHMARK(BareClientSequentialGets)->Unit(benchmark::kMillisecond)->ArgName("parse")->Arg(0)->Arg(1);

int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
