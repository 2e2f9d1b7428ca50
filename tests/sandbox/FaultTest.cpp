/*
 * Checks the sandbox's injected faults against real app calls: each fixture test starts its own
 * SandboxProcess, signs the demo merchant in, asks the sandbox for a fault, then sends calls
 * through Client and inspects the Answer. injectFault takes a kind, a value, a path or "*" for
 * every path, and a count: 1 spends the fault on one call and 0 keeps it until clearFaults. A
 * positive return is taken as accepted. The last test gives the same faults as --fault options at
 * start-up instead.
 */
#include "SandboxClient.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

class Faults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before its body if the sandbox fails to start, with its
        // error text attached.
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.token.isEmpty());
    }
    Answer foreground() { return client.apiPost("/app/appEnterForeground", {}, &demo); }
    // The baseline answer is HTTP 200, envelope status "0" and a "version" header of "1". Every
    // test uses it to show that a fault has worn off or been cleared.
    static bool normal(const Answer &a)
    {
        return a.status == 200 && a.json().value("status").toString() == "0" && a.headers.value("version") == "1";
    }

    SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
};

TEST_F(Faults, EachInjectedFaultArrivesAsInjected)
{
    struct Row {
        const char *kind;
        const char *value;
        std::function<void(const Answer &)> check;
    } rows[] = {
        {"http", "", [](const Answer &a) { EXPECT_EQ(a.status, 500); }},
        {"http", "503", [](const Answer &a) { EXPECT_EQ(a.status, 503); }},
        {"malformed", "", [](const Answer &a) {
             EXPECT_EQ(a.status, 200);
             EXPECT_FALSE(a.body.isEmpty());
             EXPECT_FALSE(a.isJsonObject());
         }},
        {"empty", "", [](const Answer &a) {
             EXPECT_EQ(a.status, 200);
             EXPECT_TRUE(a.body.isEmpty());
         }},
        {"status", "2002", [](const Answer &a) { EXPECT_EQ(a.json().value("status").toString(), "2002"); }},
        {"expired", "", [](const Answer &a) {
             // The envelope passes, but its data carries 2001, the same status a signed-out call
             // gets at the end of this file.
             EXPECT_EQ(a.json().value("status").toString(), "0");
             EXPECT_EQ(a.data().value("status").toInt(), 2001);
         }},
        {"otherDevice", "", [this](const Answer &a) {
             // A forced sign-in from another device answers with a fresh token that differs from
             // demo's.
             EXPECT_EQ(a.data().value("status").toInt(-1), 0);
             EXPECT_FALSE(a.json().value("token").toString().isEmpty());
             EXPECT_NE(a.json().value("token").toString(), demo.token);
             EXPECT_EQ(a.json().value("loginFlag").toInt(-1), 0);
         }},
        {"version", "7F", [](const Answer &a) {
             EXPECT_EQ(a.headers.value("version"), "7F");
             EXPECT_EQ(a.json().value("status").toString(), "0");
         }},
        {"dateAhead", "45", [](const Answer &a) {
             // The C locale keeps English day and month names parseable whatever the machine's
             // locale is.
             const QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(a.headers.value("date")),
                                                            QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
             ASSERT_TRUE(date.isValid()) << a.headers.value("date").constData();
             // secsTo from the header date to now is negative when the header is ahead. With a
             // value of 45 it comes to about -45, and the range -46 to -43 leaves room for
             // whole-second rounding and the time the call takes.
             const qint64 ahead = QDateTime(date.date(), date.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc());
             EXPECT_GE(ahead, -46);
             EXPECT_LE(ahead, -43);
             EXPECT_EQ(a.json().value("status").toString(), "0");
         }},
        {"slow", "300", [](const Answer &a) {
             // The 300 ms delay is checked against a looser lower bound of 250.
             EXPECT_GE(a.elapsedMs, 250);
             EXPECT_EQ(a.data().value("status").toInt(-1), 0);
         }},
    };
    for (const Row &r : rows) {
        // Labels any failure in this iteration with the row's kind and value, e.g. "http 503".
        SCOPED_TRACE(std::string(r.kind) + " " + r.value);
        ASSERT_GT(sandbox.injectFault(r.kind, r.value, "/app/appEnterForeground", 1), 0);
        r.check(foreground());
        EXPECT_TRUE(normal(foreground())); // once means once
    }
}

TEST_F(Faults, ADroppedConnectionGetsNoAnswer)
{
    // Until cleared, so that the client's own retry on a reused connection is dropped too.
    ASSERT_GT(sandbox.injectFault("drop", {}, "/app/appEnterForeground", 0), 0);
    const Answer a = foreground();
    EXPECT_EQ(a.error, QNetworkReply::RemoteHostClosedError);
    // Status 0, because no HTTP response came back at all.
    EXPECT_EQ(a.status, 0);
    // A count of 0 keeps the fault, so it must be cleared before the next call can be normal.
    ASSERT_TRUE(sandbox.clearFaults());
    EXPECT_TRUE(normal(foreground()));
}

TEST_F(Faults, TargetOnePathOrAllAndLastUntilCleared)
{
    ASSERT_GT(sandbox.injectFault("http", "500", "/app/appEnterForeground", 0), 0);
    EXPECT_TRUE(normal(client.apiGet("/app/getversion/ios?platform=2", &demo)));
    EXPECT_EQ(foreground().status, 500);
    EXPECT_EQ(foreground().status, 500);
    ASSERT_TRUE(sandbox.clearFaults());
    EXPECT_TRUE(normal(foreground()));

    // With "*" and a count of 2, the two faulted calls are spent across two different paths, so
    // the third call is normal.
    ASSERT_GT(sandbox.injectFault("status", "2000", "*", 2), 0);
    EXPECT_EQ(client.apiGet("/app/getversion/ios?platform=2", &demo).json().value("status").toString(), "2000");
    EXPECT_EQ(foreground().json().value("status").toString(), "2000");
    EXPECT_TRUE(normal(foreground()));

    // The account server and the static pages take faults too.
    ASSERT_GT(sandbox.injectFault("http", "502", "/pso/domclientunionlogin", 1), 0);
    EXPECT_EQ(client.accountSignIn(client.signInForm("demo", "demo1234", "device-A")).status, 502);
    // An unknown fault kind is refused by the control side with 400.
    EXPECT_EQ(sandbox.controlPost("/faults", {{"kind", "bogus"}}).status, 400);
}

TEST(FaultsFromTheCommandLine, ApplyFromTheStart)
{
    SandboxProcess sandbox({"--fault", "version=9,path=/app/getversion/ios", "--fault", "empty,path=/app/global/params,times=1"});
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    // Given without times, the version fault lasts, so both calls carry "9".
    EXPECT_EQ(client.apiGet("/app/getversion/ios?platform=2", nullptr).headers.value("version"), "9");
    EXPECT_EQ(client.apiGet("/app/getversion/ios?platform=2", nullptr).headers.value("version"), "9");
    EXPECT_TRUE(client.apiPost("/app/global/params", {}, nullptr).body.isEmpty());
    // The empty fault was spent on the first call, so the second is an ordinary unsigned call and
    // gets 2001.
    EXPECT_EQ(client.apiPost("/app/global/params", {}, nullptr).data().value("status").toInt(), 2001);
}

} // namespace
