#include "foundation/messages/BidsGone.h"

#include <gtest/gtest.h>

// What the rows a list shows prove of the bids heard of: the server lists bids newest offer
// first, and pushes a bid as it offers it.

namespace {

// Bids heard of a minute apart from time 60, in the order given: by their push, or by a row for
// those marked "=" ("=A1"); "@s" heard at s seconds instead ("B2@63").
QList<BidsGone::Heard> heardInOrder(const QStringList &bids)
{
    QList<BidsGone::Heard> heard;
    double at = 0;
    for (QString bid : bids) {
        at += 60;
        const bool byRow = bid.startsWith(QLatin1Char('='));
        if (byRow) bid.remove(0, 1);
        if (const qsizetype sign = bid.indexOf(QLatin1Char('@')); sign > 0) {
            at = bid.mid(sign + 1).toDouble();
            bid.truncate(sign);
        }
        heard.append({bid, at, !byRow});
    }
    return heard;
}

} // namespace

TEST(BidsGone, TheRowsOfTheListProveGoneOnlyWhatWouldBeAmongThem)
{
    const struct {
        const char *name;
        QStringList heard;
        BidsGone::ListTop top;
        QStringList gone;
    } rows[] = {
        {"a full page without any of them: they may be further down",
         {"B1", "B2"},
         {{"A1", "A2"}, false, 1000},
         {}},
        {"the whole list: every one without a row",
         {"B1", "A2", "B3"},
         {{"A1", "A2"}, true, 1000},
         {"B1", "B3"}},
        {"an empty first page is the whole list",
         {"B1"},
         {{}, true, 1000},
         {"B1"}},
        {"a full page: those pushed after the first one with a row, not those before",
         {"B1", "A2", "B3", "A4", "B5"},
         {{"A1", "A2", "A4"}, false, 1000},
         {"B3", "B5"}},
        {"pushed once the refresh was asked: maybe newer than every row",
         {"A1", "B2", "B3"},
         {{"A1"}, true, 180},
         {"B2"}},
        {"a bid told twice counts from its first push",
         {"B1", "A2", "B1", "B3"},
         {{"A2"}, false, 1000},
         {"B3"}},
        {"a bid with a row told twice counts from its first push",
         {"A2", "B3", "A2"},
         {{"A2"}, false, 1000},
         {"B3"}},
        {"a row seen before a bid's push: the bid would stand above it",
         {"=A1", "B2"},
         {{"A1"}, false, 1000},
         {"B2"}},
        {"a bid seen on a row before its push was offered earlier: where it stands is not known",
         {"=B1", "A2", "B1"},
         {{"A2"}, false, 1000},
         {}},
        {"heard of within a few seconds of a row's bid: either may stand first",
         {"A1@60", "B2@64", "B3@65"},
         {{"A1"}, false, 1000},
         {"B3"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BidsGone::provenGone(row.top, heardInOrder(row.heard)), row.gone);
    }
}
