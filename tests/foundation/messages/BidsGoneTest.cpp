#include "foundation/messages/BidsGone.h"

#include <gtest/gtest.h>

// What the rows of a list refresh prove of the bids told of while the window was away: the
// server lists bids newest offer first, and sends a bid's push as it offers it.

namespace {

// Bids told of one a second from time 1, in the order given.
QList<BidsGone::Told> toldInOrder(const QStringList &bids)
{
    QList<BidsGone::Told> told;
    double at = 1;
    for (const QString &bid : bids) told.append({bid, at++});
    return told;
}

} // namespace

TEST(BidsGone, TheRowsOfARefreshProveGoneOnlyWhatWouldBeAmongThem)
{
    const struct {
        const char *name;
        QStringList told; // in the order their pushes came, at 1, 2, 3 … seconds
        BidsGone::ListTop top;
        QStringList gone;
    } rows[] = {
        {"a full page without any of them: they may be further down",
         {"B1", "B2"},
         {{"A1", "A2"}, false, 10},
         {}},
        {"the whole list: every one without a row",
         {"B1", "A2", "B3"},
         {{"A1", "A2"}, true, 10},
         {"B1", "B3"}},
        {"an empty first page is the whole list",
         {"B1"},
         {{}, true, 10},
         {"B1"}},
        {"a full page: those pushed after the first one with a row, not those before",
         {"B1", "A2", "B3", "A4", "B5"},
         {{"A1", "A2", "A4"}, false, 10},
         {"B3", "B5"}},
        {"pushed once the refresh was asked: maybe newer than every row",
         {"A1", "B2", "B3"},
         {{"A1"}, true, 3},
         {"B2"}},
        {"a bid told twice counts from its first push",
         {"B1", "A2", "B1", "B3"},
         {{"A2"}, false, 10},
         {"B3"}},
        {"a bid with a row told twice counts from its first push",
         {"A2", "B3", "A2"},
         {{"A2"}, false, 10},
         {"B3"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BidsGone::provenGone(row.top, toldInOrder(row.told)), row.gone);
    }
}
