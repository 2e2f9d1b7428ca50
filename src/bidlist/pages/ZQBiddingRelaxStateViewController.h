#pragma once

#include "bidlist/pages/BidListPage.h"

#include <QPointer>

// The grabbable-bid list of rest mode, a child of the main page: above its rows a note that rest
// mode neither pops up nor reads out new bids. Its banners are the page base's (all five kinds in
// rest mode); a shown new-bid or grab-result banner refreshes the list. Grabs and detail pages go
// with user state 1. Main thread only.
class ZQBiddingRelaxStateViewController : public BidListPage {
    Q_OBJECT
public:
    ZQBiddingRelaxStateViewController();

    // The note above the rows (the table's first section header), made anew at every reload.
    QWidget *headerView() const { return headerView_; }

    // The base's, then an empty first load of the table, so that the note shows before the
    // first answer (and after a first refresh that failed).
    void initTableViewSource() override;
    double heightForHeader(kit::TableView *table, int section) override;
    QWidget *viewForHeader(kit::TableView *table, int section) override;

    static const QString kWarning;
    static const QString kNote;

private:
    QPointer<QWidget> headerView_;
};
