#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Tells what the program learns of bids that are no longer on offer (taken by someone, withdrawn
// by their customer). What told the merchant of such a bid while he was away (its desktop
// notification) can go then: it leads to nothing any more, and the bid never comes in sight.
//
//   BidsGone::report({bidId});       // the bid's detail says it does not exist; a row says taken
//   BidsGone::reportListTop(top);    // a refresh of the bid list: the rows from its top
//
//   observe(context, BidsGone::kNotification, [](const kit::Notification &n) {
//       forget(n.userInfo.value(BidsGone::kBidIdsKey).toStringList()); });
//   observe(context, BidsGone::kListTopNotification, [this](const kit::Notification &n) {
//       forget(BidsGone::provenGone(BidsGone::ListTop::fromInfo(n.userInfo), told_)); });
//
// A bid without a row on the list is not gone for that alone: the list is paged, and a bid
// that is not on the rows a refresh brought may be further down. What the rows prove is
// provenGone()'s rule. Main thread only.
class BidsGone {
public:
    // User information: kBidIdsKey, the ids (a QStringList).
    static const QString kNotification;
    // User information: a ListTop (toInfo()).
    static const QString kListTopNotification;
    static const QString kBidIdsKey;

    // The rows a refresh of the bid list brought, from the list's top down as far as it went.
    struct ListTop {
        QStringList rows;   // every row's bid id, whatever its kind or state
        bool whole = false; // the rows are the whole list: the server has none after them
        double askedAt = 0; // when the refresh was asked for (kit::Clock's monotonic seconds)

        QVariantMap toInfo() const;
        static ListTop fromInfo(const QVariantMap &info);
    };
    // A bid told of while the window was away: its id, and when its push came (kit::Clock's
    // monotonic seconds).
    struct Told {
        QString bidId;
        double at = 0;
    };

    // Posts kNotification for the ids (nothing for none; empty ids are left out).
    static void report(const QStringList &bidIds);
    static void reportListTop(const ListTop &top);

    // The bids of `told` (in the order their pushes came) that `top` proves gone, in that order.
    // Only a bid whose push came before the refresh was asked for can be proven gone: one that
    // came later may be newer than every row. Such a bid without a row is gone
    //  - when the rows are the whole list, or
    //  - when its push came after the first push of a bid told of that has a row: the server
    //    lists bids newest offer first and sends a new bid's push as it offers the bid, so a bid
    //    offered after one with a row sorts above it, within the rows, as long as it is on offer.
    // A bid told of more than once counts from its first push (a later one may repeat an old
    // bid).
    static QStringList provenGone(const ListTop &top, const QList<Told> &told);
};
