#include "foundation/messages/BidsGone.h"

#include <gtest/gtest.h>

// What the rows a list shows prove of the bids told of: only the whole list, asked for after a
// bid's push came, proves it gone by lacking it.

namespace {

// Bids told of a minute apart from time 60, in the order given.
QList<BidsGone::Told> toldInOrder(const QStringList &bids)
{
    QList<BidsGone::Told> told;
    double at = 0;
    for (const QString &bid : bids) told.append({bid, at += 60});
    return told;
}

} // namespace

TEST(BidsGone, OnlyTheWholeListAskedForAfterAPushProvesItsBidGone)
{
    const struct {
        const char *name;
        QStringList told;
        BidsGone::ListTop top;
        QStringList gone;
    } rows[] = {
        {"a full page without them: they may be further down, whenever they were pushed",
         {"A1", "B2", "A3", "B4"},
         {{"A1", "A3"}, false, 1000},
         {}},
        {"the whole list: every one without a row",
         {"B1", "A2", "B3"},
         {{"A1", "A2"}, true, 1000},
         {"B1", "B3"}},
        {"an empty first page is the whole list",
         {"B1"},
         {{}, true, 1000},
         {"B1"}},
        {"pushed once the list was asked for: the list may be older than the bid",
         {"A1", "B2", "B3"},
         {{"A1"}, true, 180},
         {"B2"}},
        {"told twice: once",
         {"B1", "B1"},
         {{}, true, 1000},
         {"B1"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BidsGone::provenGone(row.top, toldInOrder(row.told)), row.gone);
    }
}
