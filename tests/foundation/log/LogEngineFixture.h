#pragma once

#include "../FoundationFixture.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogFile.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/log/ZQLogPool.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <QJsonArray>
#include <QJsonDocument>

// A log engine whose thread ticks on a manual scheduler of its own: tick(n) advances it by n
// seconds on the log thread and then runs what the ticks handed to the main thread.
class LogEngineTest : public FoundationTest {
protected:
    LogEngineTest()
    {
        ZQLogPool::sharedInstance().clear();
        kit::Scheduler::setFactory([s = logScheduler] { return s; });
    }
    ~LogEngineTest() override
    {
        engine->stop();
        ZQLogEngine::setSharedInstance(nullptr);
        ZQLogPool::sharedInstance().clear();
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
    }
    // Ticks until the engine has run `n` ticks since it started.
    void tickTo(int n)
    {
        tick(n - ticks_);
        ticks_ = n;
    }

    static void track(int n, const QString &code = QStringLiteral("302"))
    {
        for (int i = 0; i < n; ++i)
            ZQLogEventManager::trackLogEventWithEventType(1, {{ZQLogKey::co, code}, {ZQLogKey::cq, QString::number(i)}});
    }

    // The records of a log file text ("{…},{…},"), read the way the server reads an upload.
    static QJsonArray recordsOf(const QByteArray &text)
    {
        QByteArray t = text;
        if (t.endsWith(',')) t.chop(1);
        return QJsonDocument::fromJson("[" + t + "]").array();
    }
    qsizetype recordsInFile() const { return recordsOf(ZQLogFile::read(engine->logFilePath())).size(); }

    kit::test::ManualTime time;
    std::shared_ptr<kit::ManualScheduler> logScheduler =
        std::make_shared<kit::ManualScheduler>(std::make_shared<kit::ManualClock>());
    std::shared_ptr<ZQLogEngine> engine = std::make_shared<ZQLogEngine>();

private:
    int ticks_ = 0;
};
