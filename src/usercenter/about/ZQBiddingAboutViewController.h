#pragma once

#include "usercenter/about/ZQBidCopyRightView.h"

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/ui/table/TableView.h"

#include <QPointer>

// The about page ("关于"): the app icon with "Belvix v1.0" over two fixed rows, "功能介绍"
// (opens the function-introduction page) and "软件使用协议" (opens the usage protocol), and the
// copyright footer at the bottom. Made with kit::make. Main thread only.
class ZQBiddingAboutViewController : public ZQBaseStaticViewController, public kit::TableDataSource {
    Q_OBJECT
public:
    ZQBiddingAboutViewController();
    ~ZQBiddingAboutViewController() override;

    kit::TableView *aboutTable() const { return table_; }
    ZQBidCopyRightView *copyRightView() const { return copyRightView_; }

    void initTableView() override;

    int numberOfRows(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeader(kit::TableView *table, int section) override;
    QWidget *viewForHeader(kit::TableView *table, int section) override;
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;

private:
    void moveBanner(double bottom);

    QPointer<kit::TableView> table_;
    QPointer<ZQBidCopyRightView> copyRightView_;
};
