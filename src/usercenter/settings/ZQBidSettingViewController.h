#pragma once

#include "ui/pages/ZQListBaseViewController.h"
#include "ui/screens/ZQBidUpdatePhoneDelegate.h"

#include "kit/ui/table/TableView.h"
#include "kit/ui/views/Label.h"

#include <QPointer>
#include <QString>

// The settings page ("设置"): three fixed rows of 44 on the page grey, "更改手机绑定" with the bound
// phone ("已绑定…") on the right, which opens the phone-change page with this page as its
// delegate, "自定义接单设置", which opens the custom order-receiving page, and "照片访问" with the
// answer to the photo library's question on the right ("已允许", "未允许", "未设置"), which asks
// again and keeps the new answer (a library the desktop restricts shows "受限制" and cannot be
// changed here); the phone picture under them. The phone is read from the current user when the
// view loads and then changes only through updateSuccessWithNewPhone(). Made with kit::make.
// Main thread only.
class ZQBidSettingViewController : public ZQListBaseViewController,
                                   public kit::TableDataSource,
                                   public ZQBidUpdatePhoneDelegate {
    Q_OBJECT
public:
    ZQBidSettingViewController();
    ~ZQBidSettingViewController() override;

    QString currentPhone() const { return currentPhone_; }
    kit::Label *currentPhoneLabel() const { return currentPhoneLabel_; }
    kit::Label *photoAccessLabel() const { return photoAccessLabel_; }
    // The photo row: asks whether the app may read the pictures folder and keeps the answer.
    void changePhotoAccess();
    kit::TableView *settingTable() const { return table_; }

    // ZQBidUpdatePhoneDelegate: shows the new number at once.
    void updateSuccessWithNewPhone(const QString &newPhone) override;

    void initTableView() override;
    void initTableViewSource() override {}
    void createAttachmentObject() override {}

    // kit::TableDataSource and kit::TableDelegate.
    int numberOfRows(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The right-hand label of `row`'s cell (made once), showing `text`.
    kit::Label *valueLabel(QPointer<kit::Label> &label, QWidget *content, const QString &name, const QString &text);

    QString currentPhone_;
    QPointer<kit::Label> currentPhoneLabel_;
    QPointer<kit::Label> photoAccessLabel_;
    QPointer<kit::TableView> table_;
};
