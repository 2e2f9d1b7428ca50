/*
 * Checks /api/getBids' own parameter rules against a freshly started sandbox with the demo
 * merchant signed in: which query forms are refused, what a signed-out call gets, and that each
 * row of the full list carries the common keys plus exactly the keys of its displayType.
 */
#include "SandboxClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

// The list call's own rules; the app's paging through it is tested with the list source.
TEST(BidListCalls, TheListRefusesWhatTheAppNeverSendsAndNamesEveryRowsKeys)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    Client client(sandbox);
    const Session demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
    ASSERT_FALSE(demo.userId.isEmpty());

    // Two query forms pass: bidId, pushId and a numeric bidState together, or a URL-encoded
    // timestamp in the "yyyy-MM-dd HH:mm:ss +zzzz" form; a missing or non-numeric state and the
    // other date forms are refused.
    const struct {
        const char *query;
        bool refused;
    } cases[] = {
        {"bidId=-1&pushId=-1&bidState=-1", false},     {"bidId=-1&pushId=-1", true}, // no state
        {"bidId=-1&pushId=-1&bidState=x", true},       {"timestamp=0001-01-01%2000%3A00%3A00%20%2B0000", false},
        {"timestamp=2026-01-01T00%3A00%3A00Z", true}, // another date form
        {"timestamp=2026-01-01%2000%3A00%3A00", true},
    };
    for (const auto &c : cases) {
        const Answer a = client.apiGet(QString("/api/getBids?") + c.query, &demo);
        // Any envelope status other than "0" counts as refused.
        EXPECT_EQ(a.json().value("status").toString() != "0", c.refused) << c.query;
    }
    // Without a session the call is not refused by its envelope; the data part carries 2001
    // instead.
    EXPECT_EQ(client.apiGet("/api/getBids?bidId=-1&pushId=-1&bidState=-1", nullptr).data().value("status").toInt(),
              2001)
        << "signed out";

    // Every row names its kind, identity, state and time, and the keys of its kind.
    const QJsonArray rows = client.apiGet("/api/getBids?timestamp=0001-01-01%2000%3A00%3A00%20%2B0000", &demo)
                                .json()
                                .value("result")
                                .toObject()
                                .value("data")
                                .toArray();
    // The earliest possible timestamp returns the whole seeded list, 35 rows.
    ASSERT_EQ(rows.size(), 35);
    const QStringList common{"bidId", "pushId", "bidState", "displayType", "title", "time", "bidTime"};
    // Indexed by displayType minus one; for example a kind 4 row must hold the seven common keys
    // plus budget and investKeywords, nine keys in all.
    const QStringList kindKeys[] = {{"fee", "originFee", "budget", "location", "space", "type"},
                                    {"fee", "originFee", "location", "business"},
                                    {"fee", "originFee", "location", "agencyLocation", "agencyTime", "business"},
                                    {"budget", "investKeywords"},
                                    {"fee", "originFee", "employTime", "location", "budget", "startTime"},
                                    {"fee", "originFee", "cleanSpace", "location", "serveTime"},
                                    {"attriArray", "perLineNum"}};
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        const int kind = row.value("displayType").toString().toInt();
        // Asserted before the lookup, so an unknown kind stops the test instead of indexing past
        // the seven entries.
        ASSERT_TRUE(kind >= 1 && kind <= 7);
        QStringList expected = common + kindKeys[kind - 1];
        // Both lists are sorted so the comparison ignores order; equality then means no key is
        // missing and none is extra.
        expected.sort();
        QStringList keys = row.keys();
        keys.sort();
        EXPECT_EQ(keys, expected) << kind;
    }
}

} // namespace
