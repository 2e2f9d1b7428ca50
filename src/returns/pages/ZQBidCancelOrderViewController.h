#pragma once

#include "returns/models/ZQBidCancelReasonModel.h"
#include "returns/models/ZQBidMediaModel.h"
#include "returns/pages/ReturnPage.h"

#include "kit/ui/views/TextView.h"

#include <QPointer>

class ZQBidCancelReasonArea;
class ZQBidMediaControl;
namespace kit {
class Button;
class ImageView;
class Label;
} // namespace kit

// The return application of an order: the order id, one reason out of those the return
// information offers, a description of at most 300 UTF-16 units ("N/300" shows the units left)
// and up to nine evidence photos, sent as one application.
//
//   auto page = kit::make<ZQBidCancelOrderViewController>(orderId);
//   nav->pushPage(page, true);
//
// "提交" checks, in this order, the reason, an empty description, the placeholder text as
// description, the length; without photos it asks first. A description with an emoji (or no
// UTF-8 form) is refused before anything is sent. An accepted application shows its dialog and
// posts "cancelOrderStatusChanged" at once; "确定" leaves the page. Answers that come after the
// page went reach nobody. On the desktop, Tab leaves the description for "提交", Enter or Space
// there submits, and Ctrl+Enter submits from the description. While the application goes out
// "提交" is off and "正在提交..." holds the page (mouse and keys); a refused or failed one may
// be sent again. Closing the window on a form that holds input not yet accepted asks first.
// Main thread only.
class ZQBidCancelOrderViewController : public ReturnFormPage,
                                       public kit::TextViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPhotos = 9;
    static const QString kPlaceholder;

    explicit ZQBidCancelOrderViewController(QString orderId);
    ~ZQBidCancelOrderViewController() override;

    std::shared_ptr<ZQBidCancelReasonModel> reasonModel() const { return reasonModel_; }
    std::shared_ptr<ZQBidMediaModel> mediaModel() const { return mediaModel_; }
    ZQBidCancelReasonArea *cancelReasonsView() const { return cancelReasonsView_; }
    ZQBidMediaControl *mediaControl() const { return mediaControl_; }
    kit::TextView *reasonDetailTextView() const { return reasonDetailTextView_; }
    kit::Label *orderIdLabel() const { return orderIdLabel_; }
    kit::Label *limitNumsLabel() const { return limitNumsLabel_; }
    kit::Button *submitButton() const { return submitButton_; }

    // The submit button's action: the checks, then the submission.
    void applyToSubmit();
    // The last check (emoji) and the start of the submission.
    void submitToCancel(const QString &orderId, const QString &cancelReasonId, const QString &reasonDetail,
                        const std::shared_ptr<ZQBidMediaModel> &mediaModel);
    void backAction() override;

    // OVDataSourceDelegate
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    // kit::TextViewDelegate
    bool textViewShouldChangeText(kit::TextView *textView, kit::TextRange range, const QString &replacement) override;
    void textViewDidChange(kit::TextView *textView) override;
    // The add tile also reports its statistics event here.
    void mediaControlAddPic(ZQBidMediaControl *control) override;
    // A chosen reason, a description or a photo, until the application is accepted: the
    // window asks before it closes on them.
    bool holdsUnsentInput() const override;

protected:
    void viewDidLoad() override;
    ZQBidMediaControl *evidenceGrid() const override { return mediaControl_; }

private:
    void buildViews();
    QString chosenReasonId() const;

    std::shared_ptr<ZQBidCancelReasonModel> reasonModel_;
    std::shared_ptr<ZQBidMediaModel> mediaModel_;
    QPointer<ZQBidCancelReasonArea> cancelReasonsView_;
    QPointer<ZQBidMediaControl> mediaControl_;
    QPointer<kit::TextView> reasonDetailTextView_;
    QPointer<kit::Label> orderIdLabel_;
    QPointer<kit::Label> limitNumsLabel_;
    QPointer<kit::Button> submitButton_;
};
