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
//   BidsGone::reportListTop(top);    // the rows the bid list shows from its top, at each page
//
//   observe(context, BidsGone::kNotification, [](const kit::Notification &n) {
//       forget(n.userInfo.value(BidsGone::kBidIdsKey).toStringList()); });
//   observe(context, BidsGone::kListTopNotification, [this](const kit::Notification &n) {
//       forget(BidsGone::provenGone(BidsGone::ListTop::fromInfo(n.userInfo), heard_)); });
//
// A bid without a row on the list is not gone for that alone: the list is paged, and a bid
// that is not on the rows shown may be further down. What the rows prove is provenGone()'s rule.
// Main thread only.
class BidsGone {
public:
    // User information: kBidIdsKey, the ids (a QStringList).
    static const QString kNotification;
    // User information: a ListTop (toInfo()).
    static const QString kListTopNotification;
    static const QString kBidIdsKey;

    // Bids first heard of closer together than this (seconds) may stand either way on the list:
    // the server's times are whole seconds, and a push may come a moment after a list answer
    // that holds a bid offered after it.
    static constexpr double kOfferSlack = 5;

    // The rows the bid list shows from its top: those of its last refresh and of the pages
    // loaded after it, down as far as they go.
    struct ListTop {
        QStringList rows;   // every row's bid id, whatever its kind or state
        bool whole = false; // the rows are the whole list: the server has none after them
        double askedAt = 0; // when that refresh was asked for (kit::Clock's monotonic seconds)

        QVariantMap toInfo() const;
        static ListTop fromInfo(const QVariantMap &info);
    };
    // What the program heard of a bid, and when (kit::Clock's monotonic seconds): its push (a new
    // bid, whether the window was in sight or not), or a row on the list.
    struct Heard {
        QString bidId;
        double at = 0;
        bool byPush = true; // false: a row
    };

    // Posts kNotification for the ids (nothing for none; empty ids are left out).
    static void report(const QStringList &bidIds);
    static void reportListTop(const ListTop &top);

    // The bids of `heard` (oldest first) that `top` proves gone, in that order. A bid heard of
    // more than once counts from the first time. Only a bid first heard of by its push, before the
    // refresh was asked for, can be proven gone: the server pushes a bid as it offers it, so it
    // was offered then (a bid first seen on a row was offered some time before; one pushed once
    // the refresh was asked may be newer than every row). Such a bid without a row is gone
    //  - when the rows are the whole list, or
    //  - when the bid of a row was heard of at least kOfferSlack before it: the list puts the
    //    newest offer first, so it would stand above that row, among the rows, were it on offer.
    static QStringList provenGone(const ListTop &top, const QList<Heard> &heard);
};
