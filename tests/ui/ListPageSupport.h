#pragma once

#include "ui/PageFixture.h"
#include "ui/TestComponents.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/ZQListBaseViewController.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace uitest {

// A list page as the order lists build theirs: a plain table, the test list source, header and
// footer with their titles, the loading placeholder and an empty view with the list icon.
struct ListPageOptions {
    bool needEmptyRefresh = true;
    bool needEmptyErrorRefresh = false;
    bool grabList = false;
    QString emptyText = QStringLiteral("暂无订单数据\n别着急，新订单实时刷新中~");
    QString buttonText; // a button on the empty view when set
};

class ListPage : public ZQListBaseViewController {
public:
    using Options = ListPageOptions;
    explicit ListPage(Options options = {}) : options_(std::move(options)) {}

    void initTableView() override
    {
        auto *table = new kit::TableView;
        table->setBackgroundColor(kit::rgb(246, 247, 249));
        table->setSeparatorStyle(kit::SeparatorStyle::None);
        installTableView(table);
    }
    void initTableViewSource() override { installTableViewSource(kit::make<ListSource>(this)); }
    void createAttachmentObject() override
    {
        const QSizeF screen = kit::Screen::size();
        setNeedEmptyRefresh(options_.needEmptyRefresh);
        setNeedEmptyErrorRefresh(options_.needEmptyErrorRefresh);
        setEmptyRefreshViewPosition({screen.width() / 2, screen.height() / 2 - 80});
        auto *empty = new ZQEmptyActionIndicatorView;
        empty->setIcon(OVCommonTools::imageNamed("grabresult_icon"));
        empty->setShowButton(!options_.buttonText.isEmpty());
        empty->setButtonText(options_.buttonText);
        empty->setText(options_.emptyText);
        setEmptyIndicatorView(empty);
        setEmptyIndicatorPosition({screen.width() / 2, screen.height() / 2 - 20});
    }
    void viewDidLoad() override
    {
        ZQListBaseViewController::viewDidLoad();
        pageView()->setBackgroundColor(kit::rgb(246, 247, 249));
        setNeedHeader(true);
        setNeedFooter(true);
        refreshHeader()->setTitle("下拉刷新", kit::RefreshState::Idle);
        refreshHeader()->setTitle("松开接收订单", kit::RefreshState::Pulling);
        refreshHeader()->setTitle("正在接收订单...", kit::RefreshState::Refreshing);
        refreshFooter()->setTitle("点击或上拉加载更多", kit::RefreshState::Idle);
        refreshFooter()->setTitle("正在加载更多订单...", kit::RefreshState::Refreshing);
        refreshFooter()->setTitle("已经全部加载完毕", kit::RefreshState::NoMoreData);
    }
    bool reportsListRefreshEvent() const override { return options_.grabList; }
    void ActionFromView(QWidget *, qint32 tag, const std::any &) override { actions << tag; }

    ListSource *source() const { return static_cast<ListSource *>(tableViewSource().get()); }
    FakeListDataSource *call() const { return source()->fake(); }
    // Takes in a first page of `rows` rows (a full page leaves more to load).
    void loadRows(int rows)
    {
        refreshWithoutDrag();
        call()->answer(rowsFrom(0, rows));
    }

    QList<qint32> actions;

private:
    Options options_;
};

} // namespace uitest
