/*
 * Covers the paged and time-stamped list calls and the balance, against a sandbox started per test
 * with demo signed in. get unwraps each reply's envelope into a Reply. The single table-driven
 * test runs every row through it, checking status, row count and page count. A missing page count
 * reads as -1, so rows without paging expect -1.
 */
#include "SandboxClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

// The lists in two modes (system notices, consumption records) and the balance: their pages,
// their time stamps and what they refuse.
class ListCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.userId.isEmpty());
    }
    // The envelope's "status", "result"."data" and "result"."other"."pageCount".
    struct Reply {
        QString status;
        QJsonValue data;
        int pageCount;
    };
    Reply get(const QString &pathAndQuery, const Session *session)
    {
        const QJsonObject env = client.apiGet(pathAndQuery, session).json();
        const QJsonObject result = env.value("result").toObject();
        // Fields missing from the envelope come back empty, and pageCount falls back to -1.
        return {env.value("status").toString(), result.value("data"), result.value("other").toObject().value("pageCount").toInt(-1)};
    }

    SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
};

} // namespace

TEST_F(ListCalls, PagesTimeStampsAndRefusals)
{
    // The stamp is percent-encoded so that its space and "+" reach the server as the stamp's own
    // text.
    const QString distantPast = QString::fromLatin1(encode("0001-01-01 00:00:00 +0000"));
    struct Row {
        const char *name;
        QString pathAndQuery;
        QString status;
        int rows;      // -1: not a list
        int pageCount; // -1: none
    };
    // At 10 rows a page, the 23 notices make pages of 10, 10 and 3, so pageCount is 3; page 4 is
    // empty but still reports 3. The 25 records likewise leave 5 on page 3.
    const Row rows[] = {
        {"notices page 1", "/app/sysNotice/list?&pageNum=1", "0", 10, 3},
        {"notices page 3", "/app/sysNotice/list?&pageNum=3", "0", 3, 3},
        {"notices past the end", "/app/sysNotice/list?&pageNum=4", "0", 0, 3},
        {"notices page 0", "/app/sysNotice/list?&pageNum=0", "1", -1, -1},
        {"notices since ever", "/app/sysNotice/list?timestamp=" + distantPast, "0", 23, -1},
        {"notices since the last", "/app/sysNotice/list?timestamp=" + QString::fromLatin1(encode("2026-03-22 00:00:00 +0000")), "0", 2, -1},
        {"notices, a bad stamp", "/app/sysNotice/list?timestamp=2026-03-22", "1", -1, -1},
        {"records page 3", "/app/costRecord?pageNum=3", "0", 5, 3},
        {"records since ever", "/app/costRecords?timestamp=" + distantPast, "0", 25, -1},
        {"records, no stamp", "/app/costRecords", "1", -1, -1},
    };
    for (const Row &row : rows) {
        const Reply r = get(row.pathAndQuery, &demo);
        EXPECT_EQ(r.status, row.status) << row.name;
        // Rows with -1 are refusals, and their data is not checked.
        if (row.rows >= 0) {
            EXPECT_EQ(r.data.toArray().size(), row.rows) << row.name;
        }
        EXPECT_EQ(r.pageCount, row.pageCount) << row.name;
    }
    // Newest first; a web notice links to the static pages.
    const QJsonArray notices = get("/app/sysNotice/list?timestamp=" + distantPast, &demo).data.toArray();
    // The time strings are compared as text, which orders them correctly as long as they share one
    // format.
    EXPECT_GT(notices.first().toObject().value("time").toString(), notices.last().toObject().value("time").toString());
    int web = 0;
    for (const QJsonValue &n : notices)
        if (n.toObject().value("url").toString().startsWith(sandbox.staticPages().toString())) ++web;
    EXPECT_EQ(web, 4);
    // The balance; signed out, the expired envelope.
    EXPECT_EQ(get("/app/userinfo", &demo).data.toObject().value("balance").toString(),
              sandbox.merchant(demo.userId).value("balance").toString());
    // Signed out, the envelope passes but its data carries 2001.
    EXPECT_EQ(get("/app/userinfo", nullptr).data.toObject().value("status").toInt(), 2001);
}
