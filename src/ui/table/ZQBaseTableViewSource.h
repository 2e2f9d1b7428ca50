#pragma once

#include "ui/table/ComponentTableSource.h"
#include "ui/table/ZQBaseTableViewSourceDelegate.h"

#include "foundation/network/OVDataSourceDelegate.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class OVListDataSource;

// The table source of a server-backed, paged list: it owns one list data source, keeps the
// answer's rows (dic()["data"]) and one row model per row (modelArray(), same order), pages
// through the server and tells its page (the delegate) what happened.
//
// The pattern to copy is src/bidlist/list/ZQBidServiceListTableViewSource. In short:
//
//   class ZQBidFinishTableViewSource : public ZQBaseTableViewSource {
//   public:
//       using ZQBaseTableViewSource::ZQBaseTableViewSource;
//       std::shared_ptr<OVListDataSource> createDataSource() override
//       { return kit::make<ZQBidFinishListDataSource>(dataSourceDelegate()); }
//       Components registerComponents() override { return {{"1", "ZQBidFinishDecoration"}, …}; }
//       void dataSourceDidFinish(OVDataSource *ds) override
//       {
//           const QVariant rows = kit::lookup(ds->data(), "data");
//           if (!kit::isList(rows)) return rejectAnswer(ds);      // ends the call as a failure
//           const auto parsed = parseRows(kit::toList(rows), displayTypeOf);
//           if (ds->networkTag() == EZQNetworkRefreshTag) replaceRows(parsed);
//           else appendRows(parsed);
//           updateCellTypes();
//           setLoadMore(…);
//           ZQBaseTableViewSource::dataSourceDidFinish(ds);   // last
//       }
//   };
//   auto source = kit::make<ZQBidFinishTableViewSource>(page);   // any other way stops the program
//
// Construction (kit::make): initSubObject() makes the data source (createDataSource()), the
// component table (registerComponents()) and sets pageNumber() to 1.
//
// Paging: refreshDataSource() asks for page 1 (tag 2) after setting pageNumber() 1 and
// loadMore() true; loadMoreDataSource() asks for page pageNumber() (tag 3); every finished
// answer raises pageNumber() by one; the subclass ends paging with setLoadMore(false). One call
// runs at a time: a refresh first ends a call still on its way (a load more the merchant left
// running when pulling down is cancelled, never taken in as the refresh's page), and a load
// more while a call runs does nothing. The paging that goes with the rows shown is kept with
// every answer taken in; a refresh that fails or is cancelled puts it back, so a following load
// more continues after the rows still shown and never loads them twice. An answer a subclass
// cannot take in (the wrong shape) goes to rejectAnswer(), which ends it as a failure.
//
// What the page hears, by outcome (tag 2 refresh, tag 3 load more, other tags: none but a
// passed-on error's tableSourceHasError):
//   request starts                   DidStartRefresh            DidStartLoadMore
//   answer taken in                  DidFinishRefresh           DidFinishLoadMore
//   -1009, other network errors,     (alert / dialog / re-login, then)
//   2002, 2000, 2001                 RefreshError               LoadMoreError
//   any other failure                HasError, RefreshError     HasError, LoadMoreError
//   cancelled                        nothing                    nothing
// The common failures get the standard error reaction ("网络连接异常，请检查网络设置" for -1009,
// the same text with "!" for other network errors, the update and forced-logout dialogs, the
// silent re-login; tellsFailure()) and are told to the page as well, so that it always ends its
// pull-down header, its load-more footer and its loading placeholder, but tells them no second
// time. The rows shown stay.
//
// Lifetime: held by its page (std::shared_ptr); the page and the cells' action receiver are held
// weakly. Main thread only.
class ZQBaseTableViewSource : public ComponentTableSource,
                              public OVDataSourceDelegate,
                              public std::enable_shared_from_this<ZQBaseTableViewSource> {
public:
    explicit ZQBaseTableViewSource(ZQBaseTableViewSourceDelegate *delegate = nullptr);
    ~ZQBaseTableViewSource() override;

    // Whether a source answers `error` itself (the standard error reaction, or the alert of a
    // network error): its page ends its refresh on it but says nothing more of it.
    static bool tellsFailure(const kit::Error &error);

    // Run by kit::make: initSubObject().
    virtual void postConstruct() { initSubObject(); }
    virtual void initSubObject();
    // Hook: the list's data source, made with dataSourceDelegate(). Null here.
    virtual std::shared_ptr<OVListDataSource> createDataSource() { return nullptr; }

    // --- paging ---
    // Overrides set up their request and then call the base, which starts it.
    virtual void refreshDataSource();
    virtual void loadMoreDataSource();
    bool canLoadMore() const { return loadMore_; }
    // Whether a call of the data source is on its way.
    bool isLoading() const;
    // Whether that call is a refresh (the list's first page).
    bool isRefreshing() const;
    virtual bool loadCache();
    virtual void cancel();
    qint64 pageNumber() const { return pageNumber_; }
    void setPageNumber(qint64 page) { pageNumber_ = page; }
    bool loadMore() const { return loadMore_; }
    void setLoadMore(bool more) { loadMore_ = more; }

    // --- rows ---
    const QVariantMap &dic() const { return dic_; }
    // dic()["data"].
    QVariantList rows() const;
    const ModelList &modelArray() const { return modelArray_; }
    // Kept rows and their models, same order.
    struct ParsedRows {
        QVariantList rows;
        ModelList models;
    };
    // A model for every row whose kind (by `kindOf`) is a component, given the row (setDic());
    // other rows are dropped from both lists.
    ParsedRows parseRows(const QVariantList &rows, const std::function<QString(const QVariant &row)> &kindOf) const;
    // The rows shown become these (a refresh).
    void replaceRows(const ParsedRows &parsed);
    // These rows follow the rows shown (a load more).
    void appendRows(const ParsedRows &parsed);
    // Appends the answer's "data" list to dic()["data"].
    void appendData(const QVariantMap &answer);
    void appendModelArray(const ModelList &models);
    // Every model's cellType() from its place in the whole list (ZQBaseCell::plainStyleWithIndex).
    void updateCellTypes();

    // Separator style of the table, applied whenever a cell is made. None here.
    virtual kit::SeparatorStyle separatorStyle() const { return kit::SeparatorStyle::None; }

    std::shared_ptr<OVListDataSource> dataSource() const { return dataSource_; }
    ZQBaseTableViewSourceDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ZQBaseTableViewSourceDelegate *delegate) { delegate_ = delegate; }

    // kit::TableDataSource: one section; as many rows as both rows() and modelArray() hold.
    int numberOfRows(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    ModelPtr modelAt(const kit::IndexPath &indexPath) const override;

    // OVDataSourceDelegate. Subclasses that take in an answer override dataSourceDidFinish()
    // and call the base last.
    void dataSourceWillStart(OVDataSource *dataSource) override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    void dataSourceCancelled(OVDataSource *dataSource) override;

protected:
    // This source as the (weakly held) delegate of its data source.
    std::weak_ptr<OVDataSourceDelegate> dataSourceDelegate();
    // For dataSourceDidFinish() of a subclass that cannot take an answer in (no row list where
    // one belongs): the call ends as a failure with "未知错误" (error code 0), so the rows stay,
    // a refresh's paging goes back and the page ends its header and footer.
    void rejectAnswer(OVDataSource *dataSource);
    // The same with the failure that kept the answer out (the page shows its text).
    void failAnswer(OVDataSource *dataSource, const kit::Error &error);

    // One stored page of the per-user object database (a ZQBidDBManager query): nullopt with
    // *error set when it could not be read.
    using StoredPageReader = std::function<std::optional<QVariantList>(kit::Error *error)>;
    // Takes in the answer of an incremental sync: stores `rows` as records of `recordType`
    // (ZQBidDBModelType), reads the stored page with `readPage`, and only when both went well
    // moves the signed-in merchant's time stamp `markKey` to `sentAt`, when the request reached
    // the server by the server's clock (OVBaseRequest::serverTimeAtSend(); an invalid `sentAt`
    // moves nothing). Returns that page. When the rows could not be stored or the page not read
    // (no database open, a busy or broken file) the call ends as a failure with the database's
    // error (failAnswer) and nullopt comes back: the rows shown, the paging and the time stamp
    // stay, so the next sync asks again from the same time and loses nothing.
    std::optional<QVariantList> storeSyncedRows(OVDataSource *dataSource, const QVariantList &rows, qint64 recordType,
                                                const StoredPageReader &readPage, const QString &markKey,
                                                const QDateTime &sentAt);

private:
    struct Paging {
        qint64 pageNumber;
        bool loadMore;
    };
    void restoreShownPaging(OVDataSource *dataSource);

    kit::WeakRef<ZQBaseTableViewSourceDelegate> delegate_;
    std::shared_ptr<OVListDataSource> dataSource_;
    QVariantMap dic_;
    ModelList modelArray_;
    qint64 pageNumber_ = 1;
    bool loadMore_ = false;
    Paging shown_{1, false}; // the paging of the rows shown: as the last answer taken in left it
};
