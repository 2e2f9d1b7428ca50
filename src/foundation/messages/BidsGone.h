#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Tells what the server says of bids that are no longer on offer (taken by someone, withdrawn
// by their customer). What told the merchant of such a bid while he was away (its desktop
// notification) can go then: it leads to nothing any more, and the bid never comes in sight.
//
//   BidsGone::report({bidId});       // the bid's detail says it does not exist; a row says taken
//   BidsGone::reportListTop(top);    // the rows the bid list shows from its top, at each page
//
//   observe(context, BidsGone::kNotification, [](const kit::Notification &n) {
//       forget(n.userInfo.value(BidsGone::kBidIdsKey).toStringList()); });
//   observe(context, BidsGone::kListTopNotification, [this](const kit::Notification &n) {
//       forget(BidsGone::provenGone(BidsGone::ListTop::fromInfo(n.userInfo), told_)); });
//
// A bid without a row on the list is not gone for that alone: the list is paged, and a bid on
// offer may stand anywhere below the rows shown, whenever the program heard of it (a push may
// repeat an older bid, or come late). Only the whole list tells; provenGone() has the rule.
// Main thread only.
class BidsGone {
public:
    // User information: kBidIdsKey, the ids (a QStringList).
    static const QString kNotification;
    // User information: a ListTop (toInfo()).
    static const QString kListTopNotification;
    static const QString kBidIdsKey;

    // The rows the bid list shows from its top: those of its last refresh and of the pages
    // loaded after it, down as far as they go.
    struct ListTop {
        QStringList rows;   // every row's bid id, whatever its kind or state
        bool whole = false; // the rows are the whole list: the server has none after them
        double askedAt = 0; // when that refresh was asked for (kit::Clock's monotonic seconds)

        QVariantMap toInfo() const;
        static ListTop fromInfo(const QVariantMap &info);
    };
    // A bid the merchant was told of, and when its push came (kit::Clock's monotonic seconds).
    struct Told {
        QString bidId;
        double pushedAt = 0;
    };

    // Posts kNotification for the ids (nothing for none; empty ids are left out).
    static void report(const QStringList &bidIds);
    static void reportListTop(const ListTop &top);

    // The bids of `told` that `top` proves gone, in that order: those without a row on a whole
    // list that was asked for after their push came. The push shows that the bid was on offer
    // before the server made the list; were it on offer still, the whole list would hold it.
    // Rows that are not the whole list prove nothing, nor does a list asked for before the push.
    static QStringList provenGone(const ListTop &top, const QList<Told> &told);
};
