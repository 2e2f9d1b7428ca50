#include "FuzzSupport.h"

#include "BusinessApi.h"
#include "Http.h"
#include "Multipart.h"
#include "Settings.h"
#include "State.h"

#include <QCoreApplication>
#include <QJsonDocument>

// The sandbox's business server with whatever a client may send, after HTTP parsing (Qt's):
// the request as the handlers see it (query, headers, URL-encoded and multipart forms) through
// every call, signed in or not. Every call answers, a business answer with a JSON envelope.
//
// Input: "METHOD target" on the first line, header lines, an empty line, then the body. "@PPU@"
// and "@TOKEN@" anywhere stand for the demo merchant's live sign-in value and token.
namespace {

struct SandboxUnderFuzz {
    SandboxUnderFuzz() : state(7, 2), api(state, settings)
    {
        ppu = state.openSession(QString::fromLatin1(sandbox::State::kDemoUserId));
        sandbox::Merchant *demo = state.merchant(QString::fromLatin1(sandbox::State::kDemoUserId));
        demo->accessToken = QStringLiteral("fuzztoken");
    }
    sandbox::State state;
    sandbox::Settings settings;
    sandbox::BusinessApi api;
    QString ppu;
};

SandboxUnderFuzz &sandboxUnderFuzz()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    (void)app;
    static auto *box = new SandboxUnderFuzz;
    return *box;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SandboxUnderFuzz &box = sandboxUnderFuzz();
    QByteArray input = fuzz::bytes(data, size);
    input.replace("@PPU@", box.ppu.toUtf8()).replace("@TOKEN@", "fuzztoken");

    qsizetype headEnd = input.indexOf("\r\n\r\n");
    qsizetype bodyStart = headEnd + 4;
    if (headEnd < 0) {
        headEnd = input.indexOf("\n\n");
        bodyStart = headEnd + 2;
    }
    if (headEnd < 0) headEnd = bodyStart = input.size();
    const QList<QByteArray> lines = input.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray method = requestLine.value(0);
    const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromUtf8(requestLine.value(1)));
    QList<QPair<QByteArray, QByteArray>> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    const sandbox::HttpRequest request = sandbox::readRequest(QStringLiteral("api"), method, url, headers, input.mid(bodyStart));
    (void)request.describe();
    (void)sandbox::parseMultipart(request.headers.value("content-type"), request.body);

    const sandbox::HttpOutcome outcome = box.api.handle(request);
    FUZZ_CHECK(!outcome.drop || outcome.response.body.isEmpty());
    if (outcome.response.status == 200 && outcome.response.contentType.startsWith("application/json")) {
        FUZZ_CHECK(QJsonDocument::fromJson(outcome.response.body).isObject());
    }
    return 0;
}
