#pragma once

#include "../network/NetworkFixture.h"
#include "foundation/log/ZQLogCommonInfo.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/LogFile.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/log/ZQLogPool.h"
#include "foundation/log/ZQUploadDataSource.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "kit/core/Compress.h"
#include "support/ManualTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>

// A log engine whose thread ticks on a manual scheduler of its own: tick(n) advances it second
// by second on the log thread and then runs what the ticks handed to the main thread. The
// business server is a local test server that answers every upload with `answer` (or holds it).
class LogEngineTest : public NetworkTest {
protected:
    LogEngineTest()
    {
        ZQLogPool::sharedInstance().clear();
        ZQLogCommonInfo::replace(nullptr);
        kit::Scheduler::setFactory([s = logScheduler] { return s; });
        server.setHandler([this](const kit::test::TestHttpRequest &) { return answer; });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        useServers(settings);
    }
    ~LogEngineTest() override
    {
        engine->stop();
        ZQLogEngine::replace(nullptr);
        ZQLogPool::sharedInstance().clear();
        ZQLogCommonInfo::replace(nullptr);
    }

    void startEngine()
    {
        engine->registerEngine();
        ASSERT_TRUE(engine->isRunning());
    }
    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) ASSERT_TRUE(engine->performAndWait([this] { logScheduler->advance(1); }));
        kit::test::drainEvents();
        ticks_ += seconds;
    }
    // Ticks until the engine has run `n` ticks since it started.
    void tickTo(int n) { tick(n - ticks_); }
    void resetTicks() { ticks_ = 0; }
    int uploads() const { return server.requestCount(); }
    // Waits for the answer of the upload in flight to be handled.
    void waitForUploadAnswer()
    {
        ASSERT_TRUE(kit::test::waitFor([this] { return engine->uploadDataSource() && !engine->uploadDataSource()->request()->isExecuting(); }));
        kit::test::drainEvents();
    }

    static void track(int n, const QString &code = QStringLiteral("302"))
    {
        for (int i = 0; i < n; ++i)
            ZQLogEventManager::trackLogEventWithEventType(1, {{ZQLogKey::co, code}, {ZQLogKey::cq, QString::number(i)}});
    }
    template <class Fn>
    auto onLogThread(Fn fn)
    {
        decltype(fn()) value{};
        engine->performAndWait([&] { value = fn(); });
        return value;
    }

    // The records of a log file text ("{…},{…},"), read the way the server reads an upload.
    static QJsonArray recordsOf(const QByteArray &text)
    {
        QByteArray t = text;
        if (t.endsWith(",]")) t.remove(t.size() - 2, 1);
        else if (t.endsWith(',')) t = "[" + t.chopped(1) + "]";
        else if (!t.startsWith('[')) t = "[" + t + "]";
        return QJsonDocument::fromJson(t).array();
    }
    QByteArray fileText() const { return LogFile::read(engine->logFilePath()); }
    qsizetype recordsInFile() const { return recordsOf(fileText()).size(); }
    // A form field of an upload, Base64 decoded and inflated.
    static QByteArray uploadField(const kit::test::TestHttpRequest &request, const QString &name)
    {
        return kit::gunzip(QByteArray::fromBase64(request.formField(name).toLatin1())).value_or(QByteArray());
    }

    kit::test::ManualTime time;
    std::shared_ptr<kit::ManualScheduler> logScheduler =
        std::make_shared<kit::ManualScheduler>(std::make_shared<kit::ManualClock>());
    std::shared_ptr<ZQLogEngine> engine = std::make_shared<ZQLogEngine>();
    kit::test::HttpTestServer server;
    kit::test::TestHttpResponse answer = kit::test::TestHttpResponse::json(R"({"status":"0","msg":"","result":{"data":{"status":0}}})");

private:
    int ticks_ = 0;
};
