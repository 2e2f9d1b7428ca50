/*
 * Runs the log engine against a sandbox business server started as its own process, signed in as
 * the sandbox's demo user with the session it hands out. Thirty events are ticked into the log
 * file and uploaded. The test then checks what the server decoded (user, records, common fields)
 * and that the file is empty once the answer came back.
 */
#include "LogEngineFixture.h"
#include "support/SandboxProcess.h"

#include <QJsonObject>

using kit::test::SandboxProcess;

// The whole way of a usage event: queued, written by the log thread, uploaded, decoded by the
// business server, and gone from the file once the server has it.
using LogSandbox = LogEngineTest;

TEST_F(LogSandbox, SandboxReceivesTheRecordsAndTheCommonInformation)
{
    // The sandbox must be running before useSandbox points the app at it; a failed start stops the
    // test with the sandbox's own error text.
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    useSandbox(sandbox);

    launch();
    const QJsonObject session = sandbox.openSession(SandboxProcess::demoUserId());
    // The user id and "ppu" come from the sandbox session, so the server sees a user it issued
    // itself.
    manager->userHistory()->changeLoginWithUser(makeUser(SandboxProcess::demoUserId(), session.value("ppu").toString()));
    manager->userHistory()->updateUserInfo(session.value("token").toString(), "userAccess_token");
    // The phone stored here is what the server later finds as common field "cn".
    manager->userHistory()->updateUserInfo(SandboxProcess::demoPhone(), "userPhoneNumber");
    startEngine();

    track(30, "303");
    // Thirty ticks give the third write, which starts the upload.
    tick(30);
    ASSERT_TRUE(kit::test::waitFor([&] { return sandbox.uploads().size() == 1; }));
    waitForUploadAnswer();

    const QJsonObject upload = sandbox.uploads().at(0).toObject();
    EXPECT_EQ(upload.value("userId").toString(), SandboxProcess::demoUserId());
    EXPECT_EQ(upload.value("t").toString(), "0");
    const QString data = upload.value("data").toString();
    // Each record is written with a trailing comma, so the bracketed data ends in "},]".
    EXPECT_TRUE(data.startsWith("[{") && data.endsWith("},]")) << qPrintable(data);
    const QJsonArray records = upload.value("records").toArray();
    ASSERT_EQ(records.size(), 30);
    // "cq" counts the records from "0", so the thirtieth carries "29".
    EXPECT_EQ(records.at(29).toObject(), (QJsonObject{{"co", "303"}, {"cq", "29"}}));

    const QJsonObject common = upload.value("common").toObject();
    EXPECT_EQ(common.keys(), (QStringList{"ca", "cb", "cc", "ce", "ch", "ci", "ck", "cl", "cm", "cn"}));
    EXPECT_EQ(common.value("cn").toString(), SandboxProcess::demoPhone());
    EXPECT_TRUE(upload.value("commonText").toString().contains("\n    \"")); // pretty-printed

    EXPECT_EQ(fileText(), "");
}
