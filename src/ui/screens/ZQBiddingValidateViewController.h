#pragma once

#include "ui/screens/PhoneFormPage.h"

#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

#include <memory>

class ZQBiddingPhoneBinddingDataSource;

// Binds a mobile number to a merchant who signed in without one: the merchant types the
// number, has an SMS code sent (then the get-code button counts 60 seconds down), types the code
// and submits. A binding opens the root page; the back button signs the merchant out. The
// window shows it as its root page, without a navigation controller.
//
//   auto page = kit::make<ZQBiddingValidateViewController>();
//   window->setRootPage(page);
//
// The countdown, the checks, the overlay and the keyboard are PhoneFormPage's. No new-bid pop-up
// covers it, and no banner slides in. The views carry their field names as object names.
// Main thread only.
class ZQBiddingValidateViewController : public PhoneFormPage {
    Q_OBJECT
public:
    ZQBiddingValidateViewController();
    ~ZQBiddingValidateViewController() override;

    // --- actions ---
    void validateCodeRequest();
    void post();
    void goBack();

    bool needShowAlertWindow() const override { return false; }

    // --- views (null until the view loads) ---
    kit::Button *backButton() const { return backButton_; }
    kit::Label *firstLabel() const { return firstLabel_; }
    qint64 currentTime() const { return countdown() ? countdown()->currentTime() : 0; }
    std::shared_ptr<ZQBiddingPhoneBinddingDataSource> phoneBindDataSource() const { return phoneBindDataSource_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void answerReceived(OVDataSource *dataSource) override;

private:
    void buildViews();
    void EZQNetworkValidateTagHandler(OVDataSource *dataSource);

    QPointer<kit::View> headerView_;
    QPointer<kit::Label> titleLabel_;
    QPointer<kit::Button> backButton_;
    QPointer<kit::Label> firstLabel_;
    QPointer<kit::View> containerView_;
    QPointer<kit::TextField> phoneNumTextField_;
    QPointer<kit::TextField> validateCodeTextField_;
    QPointer<kit::Button> getValidateButton_;
    QPointer<kit::View> separateView_;
    QPointer<kit::View> virticalLineView_;
    QPointer<kit::Button> postButton_;
    kit::ConstraintRef separateViewHeight_;
    kit::ConstraintRef virticalLineWidth_;
    std::shared_ptr<ZQBiddingPhoneBinddingDataSource> phoneBindDataSource_;
};
