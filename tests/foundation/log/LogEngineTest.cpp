/*
 * Drives the log engine tick by tick on its manual scheduler: each tick moves one record from the
 * shared pool into the engine's buffer, and each full ten are appended to the signed-in account's
 * log file. While nobody is signed in there is no file, and a full ten is dropped. Null records,
 * repeated registration and stopping are also checked, along with the comma-joined text that the
 * file holds.
 */
#include "LogEngineFixture.h"

#include <QDirIterator>

using LogEngine = LogEngineTest;

TEST_F(LogEngine, WritesEveryTenRecordsOneRecordPerTick)
{
    launch();
    signIn("42");
    startEngine();
    ASSERT_EQ(engine->logFilePath(), library() + "/ZQAdminUsers/42/ZQUserLog/log");
    track(25);

    struct Step {
        int tick;
        qsizetype inFile, inBuffer, writes;
    } steps[] = {
        {1, 0, 1, 0}, {9, 0, 9, 0}, {10, 10, 0, 1}, {19, 10, 9, 1}, {20, 20, 0, 2}, {25, 20, 5, 2}, {299, 20, 5, 2},
    };
    for (const Step &s : steps) {
        tickTo(s.tick);
        EXPECT_EQ(recordsInFile(), s.inFile) << "tick " << s.tick;
        EXPECT_EQ(onLogThread([&] { return engine->bufferCount(); }), s.inBuffer) << "tick " << s.tick;
        EXPECT_EQ(onLogThread([&] { return engine->writeCount(); }), s.writes) << "tick " << s.tick;
        EXPECT_EQ(uploads(), 0) << "tick " << s.tick;
    }
    EXPECT_EQ(kit::test::posixMode(engine->logFilePath()), 0600);

    // The records keep their fields and order; the file is compact JSON, each record
    // followed by a comma and nothing else.
    const QByteArray text = LogFile::read(engine->logFilePath());
    EXPECT_TRUE(text.startsWith("{\"co\":\"302\",\"cq\":\"0\"},{")) << text.constData();
    // The twentieth record has cq 19, the last one of the second write.
    EXPECT_TRUE(text.endsWith("\"cq\":\"19\"},")) << text.constData();
    EXPECT_FALSE(text.contains('\n'));
}

TEST_F(LogEngine, SignedOutRecordsAreDrawnAndDropped)
{
    launch();
    startEngine();
    EXPECT_TRUE(engine->logFilePath().isNull());
    track(12);
    tick(12);
    EXPECT_EQ(ZQLogPool::sharedInstance().size(), 0);
    // Of twelve records, the first ten were dropped at tick 10, which left two in the buffer.
    EXPECT_EQ(onLogThread([&] { return engine->bufferCount(); }), 2); // ten were dropped at tick 10
    QDirIterator files(library(), {"log"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << "no log file while signed out";

    // After a sign-in the engine follows the new account.
    signIn("42");
    EXPECT_EQ(engine->logFilePath(), library() + "/ZQAdminUsers/42/ZQUserLog/log");
    track(8);
    tick(8);
    // The two left over from before the sign-in plus eight new records make the ten written to the
    // new account's file.
    EXPECT_EQ(recordsInFile(), 10);

    manager->logout();
    EXPECT_TRUE(engine->logFilePath().isNull());
}

TEST_F(LogEngine, NullRecordsAreDroppedAndTheEngineStopsCleanly)
{
    launch();
    signIn("42");
    startEngine();
    ZQLogPool::sharedInstance().enQueue(nullptr);
    track(1);
    // The null record uses up a tick but is not buffered, so two ticks leave one record.
    tick(2);
    EXPECT_EQ(onLogThread([&] { return engine->bufferCount(); }), 1);

    engine->registerEngine(); // a second registration adds no second thread or timer
    tick(1);
    // One pending task means the engine still has a single timer.
    EXPECT_EQ(logScheduler->pendingCount(), 1);

    engine->stop();
    EXPECT_FALSE(engine->isRunning());
    EXPECT_EQ(logScheduler->pendingCount(), 0);
    // After stop, performAndWait reports that nothing ran.
    EXPECT_FALSE(engine->performAndWait([] {}));
}

TEST(LogEngineText, ArrayToStringPutsACommaAfterEveryElement)
{
    EXPECT_EQ(ZQLogEngine::ArrayToString({}), "");
    EXPECT_EQ(ZQLogEngine::ArrayToString({"{\"a\":\"1\"}"}), "{\"a\":\"1\"},");
    EXPECT_EQ(ZQLogEngine::ArrayToString({"x", "y"}), "x,y,");
}
