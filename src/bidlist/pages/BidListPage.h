#pragma once

#include "ui/pages/ZQListBaseViewController.h"

#include <QString>

#include <memory>
#include <optional>

class ZQBidModel;
class ZQBiddingRobOrderWrapper;

// What the two grabbable-bid pages (service mode and rest mode) share; they differ in the mode
// they pass on (0 service, 1 rest), a few texts, the empty view's place, their banners and the
// rest page's note. Each owns a ZQBidServiceListTableViewSource and receives its rows' grabs.
// These are the list pages the other list pages copy: a table, the source, the header and
// footer with their titles, the empty views, and the page's own reactions.
//
//   auto page = kit::make<ZQBiddingServiceStateViewController>();   // via PageFactory
//
// Every appearance warns while the app may not notify (alert, badge and sound), refreshes the
// list at once and reports "ZQBidLPAutoDownRefreshBtn". A shown new-bid or grab-result banner
// refreshes it with the header's animation (the pages say which banners they show or skip). A
// row tap logs event "307", reports whether the bid could be grabbed, and pushes the bid's
// detail page (the detail factory, type 1, with "bidId" and "userState"). A row's grab shows
// "正在抢单...", logs event "303" and hands the bid to the grab wrapper (source 1, the page's
// mode), which hides the overlay and shows the outcome on this page's navigation controller;
// the list refreshes when the page appears again or on the grab-result banner. A row's grab
// while a grab of that bid is under way does nothing.
//
// Coming back (from a bid's detail, a grab's outcome) to a list scrolled down: the refresh on
// appearance brings back the rows down to those the merchant was looking at (not only the
// first page), and once it is in, the row that stood at the top of the screen stands there
// again, where it stood, should it still be on offer. A window that comes back into sight
// (from another desktop, minimised or hidden) with the list shown refreshes it the same way, so
// that the bids that came meanwhile show; should the rows on screen differ once it is in, they
// hold the merchant's presses as a card that came by itself does (kit::InputFence). Each row that comes into sight while the list is
// shown tells its bid in sight (BidInSight), the rows standing after a refresh once it is in
// place. Main thread only.
class BidListPage : public ZQListBaseViewController {
    Q_OBJECT
public:
    ~BidListPage() override;

    // ZQUserServiceType: 0 service mode, 1 rest mode.
    qint64 userState() const { return userState_; }
    // The grab in progress (the latest), held until the next one replaces it.
    std::shared_ptr<ZQBiddingRobOrderWrapper> robBidWrapper() const { return robBidWrapper_; }

    bool reportsListRefreshEvent() const override { return true; }
    void viewDidLoad() override;
    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;
    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void willDisplayCell(kit::TableView *table, kit::TableViewCell *cell, const kit::IndexPath &indexPath) override;
    void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override;

    static const QString kWarningTitle;
    static const QString kEmptyText;

protected:
    struct Texts {
        QString headerPulling;
        QString headerRefreshing;
        QString warning;   // the notification-permission warning
        double emptyRaise; // the empty view stands this far above the screen's centre
    };
    BidListPage(qint64 userState, Texts texts);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void tableSourceDidFinishRefresh(ZQBaseTableViewSource *source) override;
    void tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &error) override;
    // The header's refresh, as on a pull, then "ZQBidLPAutoDownRefreshBtn". Both events are
    // logged for every banner at once; the refresh runs once the frame already due is out (a
    // new bid's card, which the same push brings up), and the banners that come meanwhile share
    // it: a burst of pushes refreshes the list once.
    void refreshByBanner();

private:
    // Where the merchant left the list: the bid at the top of the screen, how far below the
    // top edge its row's top stood, and how many rows down to a page past it.
    struct Place {
        QString bidId;
        double onScreen = 0;
        qsizetype rows = 0;
    };
    void grab(const std::shared_ptr<ZQBidModel> &model);
    // Notes where the merchant leaves the list (nothing when it stands at its top).
    void rememberPlace();
    // Refreshes at once, down to the rows of the place noted, and reports the automatic refresh.
    void refreshInPlace();
    // The window is in sight again: a list shown refreshes.
    void windowCameBack();
    // The rows on screen: each one's bid and where its top stands below the table's top edge.
    using RowsInSight = QList<std::pair<QString, int>>;
    RowsInSight rowsInSight() const;
    // The row of `place`'s bid back where it stood, if the list still holds it.
    void returnTo(const Place &place);
    // Shown on screen now, the window in sight or not.
    bool isShown() const;
    void reportInSight(const kit::IndexPath &row) const;

    const qint64 userState_;
    const Texts texts_;
    std::optional<Place> leftAt_;
    // What the merchant saw when the window came back, until the refresh that brings: rows that
    // moved by that are new to him.
    std::optional<RowsInSight> seenAtReturn_;
    bool bannerRefreshDue_ = false;
    // A refresh's rows are being put in place: what shows meanwhile is not seen.
    bool placingRows_ = false;
    std::shared_ptr<ZQBiddingRobOrderWrapper> robBidWrapper_;
};
