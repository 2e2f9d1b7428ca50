#pragma once

#include "returns/models/ZQBidMediaModel.h"
#include "returns/pages/ReturnPage.h"

#include <QPointer>

class ZQBidMediaControl;
namespace kit {
class Button;
class Label;
} // namespace kit

// How a return stands: the result of its review, the order id, the reason, the description and
// the evidence remark, from the return information. Opened with `addEvidence` (the return may
// still take evidence), it also offers the one supplementary evidence upload: up to nine
// photos, confirmed first ("您只有一次补交证据的机会，确定提交？").
//
//   nav->pushPage(kit::make<ZQBidCancelStatusViewController>(orderId, true), true);
//
// The upload names the return by its own id, which the information brings: "提交" stays
// disabled until it is known, so an upload is never sent without it. An accepted upload shows
// its dialog and posts "cancelOrderStatusChanged" at once; "确定" leaves the page. While the
// upload goes out "提交" is off and "正在提交..." holds the page (mouse and keys); a refused or
// failed one may be sent again. Main thread.
class ZQBidCancelStatusViewController : public ReturnFormPage {
    Q_OBJECT
public:
    ZQBidCancelStatusViewController(QString orderId, bool addEvidence);
    ~ZQBidCancelStatusViewController() override;

    bool addEvidence() const { return addEvidence_; }
    QString cancelOrderId() const { return cancelOrderId_; }
    std::shared_ptr<ZQBidMediaModel> mediaModel() const { return mediaModel_; }
    ZQBidMediaControl *mediaControl() const { return mediaControl_; }
    kit::Button *submitButton() const { return submitButton_; }
    kit::Label *cancelStatusLabel() const { return cancelStatusLabel_; }
    kit::Label *orderIdLabel() const { return orderIdLabel_; }
    kit::Label *cancelReasonLabel() const { return cancelReasonLabel_; }
    kit::Label *reasonDetailLabel() const { return reasonDetailLabel_; }
    kit::Label *evidenceLabel() const { return evidenceLabel_; }

    // The submit button: refuses an empty grid, else logs and asks for confirmation.
    void submitOrder();
    // The upload itself (after the confirmation).
    void submitEvidence(const QString &orderId, const QString &cancelOrderId, const std::shared_ptr<ZQBidMediaModel> &mediaModel);

    // Photos picked for the upload and not yet accepted: the window asks before it closes on them.
    bool holdsUnsentInput() const override;

    // OVDataSourceDelegate
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;

protected:
    void viewDidLoad() override;
    ZQBidMediaControl *evidenceGrid() const override { return mediaControl_; }

private:
    void buildViews();
    void buildEvidenceArea(kit::View *content, kit::View *above);

    bool addEvidence_;
    QString cancelOrderId_;
    std::shared_ptr<ZQBidMediaModel> mediaModel_;
    QPointer<ZQBidMediaControl> mediaControl_;
    QPointer<kit::Button> submitButton_;
    QPointer<kit::Label> cancelStatusLabel_;
    QPointer<kit::Label> orderIdLabel_;
    QPointer<kit::Label> cancelReasonLabel_;
    QPointer<kit::Label> reasonDetailLabel_;
    QPointer<kit::Label> evidenceLabel_;
};
