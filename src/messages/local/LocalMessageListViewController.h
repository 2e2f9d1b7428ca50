#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/core/NotificationCenter.h"

class LocalMessageTableViewSource;

// What the two lists of stored messages (grab results, contact reminders) share. A list opened
// while its kind holds stored messages (also ones that make no row) marks the kind as read and
// offers the clear button; opened with none it shows "暂无消息". A message of its kind arriving
// while it is open shows at once and keeps the kind read; the first one also hides the empty
// view and offers the clear button. Clearing asks first, then empties the list and the stored
// kind (the unread counter stays). A row, or its link, opens the order of its message through
// the root's detail page.
//
// A list says its kind's values (Kind) and makes its source:
//
//   class ZQBiddingCountDownViewController : public LocalMessageListViewController {
//   public:
//       ZQBiddingCountDownViewController() : LocalMessageListViewController(countDownKind) {}
//       std::shared_ptr<LocalMessageTableViewSource> makeSource() override { … }
//   };
//
// Main thread only.
class LocalMessageListViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    struct Kind {
        qint64 kind;                     // ZQPushType
        QString title;
        QString newMessageNotification;  // posted when the history stores one
        qint64 serviceModeBanners;       // content bits shown in service mode
        qint64 restModeBanners;          // … and in rest mode
        QList<qint64> popsFor;           // content types whose tap pops the list
        qint64 staysFor;                 // the content type of its own kind
    };

    ~LocalMessageListViewController() override;

    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;

    qint64 supportMessageBarType() const override;
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model) override;

    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    // A link: the parameter is an order id, opened as the order's detail page.
    void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override;

    // The clear button's action: the confirmation, then the clearing.
    void cleanData();
    // A new message of the kind while the list is open.
    void userReceiveNewMessage();
    void back();

    LocalMessageTableViewSource *messageSource() const;
    const Kind &kind() const { return kind_; }
    // Whether the kind has stored messages (some may make no row).
    bool holdsMessages() const;

protected:
    explicit LocalMessageListViewController(Kind kind);
    virtual std::shared_ptr<LocalMessageTableViewSource> makeSource() = 0;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void installCleanButton();
    void openOrder(const QString &orderId);

    const Kind kind_;
    kit::Observation newMessageObservation_;
};
