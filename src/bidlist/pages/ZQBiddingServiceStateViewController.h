#pragma once

#include "bidlist/pages/BidListPage.h"

// The grabbable-bid list of service mode, a child of the main page. Its banners are every kind
// but new bids (mask 29): in service mode a new bid pops up over the page instead, and the list
// refreshes behind it when that banner is skipped; a shown grab-result banner refreshes it too.
// Grabs and detail pages go with user state 0. Main thread only.
class ZQBiddingServiceStateViewController : public BidListPage {
    Q_OBJECT
public:
    ZQBiddingServiceStateViewController();

    qint64 supportMessageBarType() const override { return kServiceModeMask; }
    void skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model) override;

    static const QString kWarning;
};
