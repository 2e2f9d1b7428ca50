/*
 * Checks how the log engine decides to upload its file, what it sends, and what it removes once
 * the server answers. Events are tracked, then ticks are driven one by one: the engine writes
 * records to the file on the log thread and creates an upload data source when an upload starts.
 * Fixture helpers read back the file, the requests the test server got and the engine's counters.
 * After an accepted answer, only the records that were packed into the upload leave the file.
 * Records written later, and everything after a refused answer, stay. The last test drives
 * ZQUploadDataSource directly to check the gzip-then-Base64 encoding of its form fields.
 */
#include "LogEngineFixture.h"

#include "foundation/log/ZQUploadDataSource.h"
#include "foundation/network/ZQBiddingURLProxy.h"

#include <QJsonObject>

using LogUpload = LogEngineTest;

TEST_F(LogUpload, ThreeWritesOrThreeHundredTicksStartAnUpload)
{
    // Each case gives the number of events tracked, the ticks after which the file held more
    // records, and the tick at which the upload data source appeared.
    struct Case {
        int events;
        QList<int> writeTicks; // the ticks after which the file grew
        int uploadTick;
    } cases[] = {
        {30, {10, 20, 30}, 30},
        {25, {10, 20, 300}, 300},
        {1, {300}, 300},
    };
    launch();
    signIn("42");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.events);
        // Each case gets a new engine, reset ticks and no log file, so the write and tick counts
        // start from zero.
        engine->stop();
        engine = std::make_shared<ZQLogEngine>();
        resetTicks();
        QFile::remove(ZQBiddingPathManager::sharedManager().pathForUserLog() + "/log");
        const int uploadsBefore = uploads();
        startEngine();
        track(c.events);

        QList<int> writeTicks;
        qsizetype last = 0;
        int uploadTick = 0;
        QByteArray textAtUpload;
        // The loop ends at the first tick with an upload, and the file text is kept at that moment
        // for comparison with the sent data. For 30 events the file grows at ticks 10, 20 and 30,
        // and the upload starts at 30. With 25 events it grows at 10 and 20 and next at 300, where
        // the upload starts.
        for (int t = 1; t <= 300 && !uploadTick; ++t) {
            tick();
            if (recordsInFile() > last) writeTicks << t;
            last = recordsInFile();
            if (engine->uploadDataSource()) {
                uploadTick = t;
                textAtUpload = fileText();
            }
        }
        EXPECT_EQ(writeTicks, c.writeTicks);
        EXPECT_EQ(uploadTick, c.uploadTick);
        ASSERT_TRUE(kit::test::waitFor([&] { return uploads() == uploadsBefore + 1; }));

        // The upload carries every record, and once the server took it the file is empty.
        const auto &request = server.requests().last();
        EXPECT_EQ(request.path, "/log/upload");
        EXPECT_EQ(request.method, "POST");
        // The "data" field is the file text at upload time wrapped in brackets, so every record is
        // in it.
        EXPECT_EQ(uploadField(request, "data"), "[" + textAtUpload + "]");
        EXPECT_EQ(recordsOf(uploadField(request, "data")).size(), c.events);
        EXPECT_EQ(request.formField("t"), "0");
        waitForUploadAnswer();
        EXPECT_EQ(fileText(), "");
        // Both counters are read on the log thread, which owns them; both are back to zero after
        // the answer.
        EXPECT_EQ(onLogThread([&] { return engine->writeCount(); }), 0);
        EXPECT_EQ(onLogThread([&] { return engine->elapsedTime(); }), 0);
    }
}

TEST_F(LogUpload, AnEmptyBufferAtTheThreeHundredthTickSendsNothing)
{
    launch();
    signIn("42");
    startEngine();
    // No write has happened by tick 299, so there is no file yet.
    tickTo(299);
    EXPECT_FALSE(QFile::exists(engine->logFilePath()));
    tickTo(300);
    // The write still counts: an empty file is made, the upload finds nothing to send, and
    // the counters start over.
    EXPECT_TRUE(QFile::exists(engine->logFilePath()));
    EXPECT_EQ(fileText(), "");
    ASSERT_TRUE(engine->uploadDataSource());
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(onLogThread([&] { return engine->elapsedTime(); }), 0);
    EXPECT_EQ(onLogThread([&] { return engine->writeCount(); }), 0);
    // After the counters reset with nothing sent, another full 300 ticks still produce no request.
    tickTo(600);
    EXPECT_EQ(uploads(), 0);
}

TEST_F(LogUpload, AcceptedUploadRemovesOnlyWhatItSent)
{
    struct Case {
        const char *name;
        kit::test::TestHttpResponse answer;
        // removed is true only where the outer status is "0" and the data status is 0 or absent.
        // Status 1, a refusal and an HTTP 500 all keep the file as it was.
        bool removed;
    } cases[] = {
        {"status 0", kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{"status":0}}})"), true},
        {"no status", kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{"msg":""}}})"), true},
        {"status 1", kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{"status":1}}})"), false},
        {"refused", kit::test::TestHttpResponse::json(R"({"status":"1","msg":"busy"})"), false},
        {"server error", kit::test::TestHttpResponse::json(R"({"status":"500"})", 500), false},
    };
    launch();
    signIn("42");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine->stop();
        engine = std::make_shared<ZQLogEngine>();
        startEngine();
        QFile::remove(engine->logFilePath());
        const int index = uploads();
        // A held answer keeps the request open until server.respond, so more records can be
        // written while the upload waits.
        answer = kit::test::TestHttpResponse::held();
        track(30, "303");
        tick(30);
        ASSERT_TRUE(kit::test::waitFor([&] { return uploads() == index + 1; }));
        const QByteArray sent = fileText();

        // While the server holds the answer, ten more records are written.
        track(10, "312");
        tick(10);
        // 30 records were sent, plus 10 written while the answer was held.
        ASSERT_EQ(recordsInFile(), 40);
        ASSERT_TRUE(server.respond(index, c.answer));
        waitForUploadAnswer();

        const QJsonArray left = recordsOf(fileText());
        if (c.removed) {
            EXPECT_EQ(left.size(), 10);
            for (const QJsonValue &r : left) EXPECT_EQ(r.toObject().value("co").toString(), "312");
        } else {
            EXPECT_EQ(left.size(), 40);
            // On failure nothing is cut: the file still begins with exactly the bytes that were
            // sent.
            EXPECT_TRUE(fileText().startsWith(sent));
        }
    }
}

TEST_F(LogUpload, TheLogThreadPacksTheFileAndOnlyWhatItPackedIsRemoved)
{
    launch();
    signIn("42");
    startEngine();
    track(30);
    tick(29);
    // The 30th tick writes the third batch and packs the file, all on the log thread.
    ASSERT_TRUE(engine->performAndWait([this] { logScheduler->advance(1); }));
    const QByteArray packed = fileText();
    ASSERT_EQ(recordsOf(packed).size(), 30);
    // A record reaches the file before the main thread has sent the upload: it is not part
    // of it, and stays when the server has taken the upload.
    const QByteArray later = R"({"co":"999"},)";
    // The record is written straight to the file after packing, before the main thread has sent
    // anything.
    ASSERT_TRUE(LogFile::write(engine->logFilePath(), later));
    // Draining events lets the main thread send the upload it was handed.
    kit::test::drainEvents();
    ASSERT_TRUE(kit::test::waitFor([&] { return uploads() == 1; }));
    EXPECT_EQ(uploadField(server.requests().last(), "data"), "[" + packed + "]");
    waitForUploadAnswer();
    EXPECT_EQ(fileText(), later);
}

TEST_F(LogUpload, FormFieldsAreGzipThenBase64)
{
    launch();
    signIn("42");
    const QString path = ZQBiddingPathManager::sharedManager().pathForUserLog() + "/log";
    struct Case {
        QByteArray file;
        bool sent;
    } cases[] = {{"", false}, {R"({"co":"1"},{"co":"2"},)", true}};
    for (const Case &c : cases) {
        // The file is written directly, so ZQUploadDataSource is tested without the engine.
        ASSERT_TRUE(kit::Paths::writePrivateFile(path, c.file));
        const int before = uploads();
        auto upload = kit::make<ZQUploadDataSource>();
        upload->setFilePath(path);
        upload->startUpload();
        // An empty file starts no request and leaves the sent text empty.
        if (!c.sent) {
            EXPECT_FALSE(upload->request()->isExecuting());
            EXPECT_TRUE(upload->sentText().isEmpty());
            continue;
        }
        ASSERT_TRUE(kit::test::waitFor([&] { return uploads() > before; }));
        const auto &request = server.requests().last();
        EXPECT_EQ(uploadField(request, "data"), R"([{"co":"1"},{"co":"2"},])");
        const QByteArray common = uploadField(request, "common");
        EXPECT_TRUE(common.contains("\n    \"ca\": \"appstore\"")) << common.constData(); // pretty-printed
        // Standard Base64 of standard gzip: the field decodes with the plain Base64 alphabet.
        EXPECT_EQ(QByteArray::fromBase64(request.formField("data").toLatin1()).left(2), QByteArray("\x1f\x8b"));
    }
    // Empty input gives a null string rather than an encoded empty payload.
    EXPECT_TRUE(ZQUploadDataSource::compressAndEncodeString("").isNull());
    // A non-ASCII round trip through gunzip shows the text is compressed as UTF-8 bytes.
    EXPECT_EQ(kit::gunzip(QByteArray::fromBase64(ZQUploadDataSource::compressAndEncodeString("日志").toLatin1())),
              QByteArray("日志"));
}
