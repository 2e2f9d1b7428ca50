#pragma once

#include "ui/pages/ZQBaseViewController.h"
#include "ui/screens/ResendCountdown.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

#include <memory>

class OVDataSource;
class ZQBiddingGetValidateCodeDataSource;
class ZQBiddingPhoneBinddingDataSource;

// Binds a mobile number to a merchant who signed in without one: the merchant types the
// number, has an SMS code sent (then the get-code button counts 60 seconds down), types the code
// and submits. A binding opens the root page; the back button signs the merchant out. The
// window shows it as its root page, without a navigation controller.
//
//   auto page = kit::make<ZQBiddingValidateViewController>();
//   window->setRootPage(page);
//
// Failures of its requests get the standard error reaction (alert variant). No new-bid pop-up
// covers it, and no banner slides in. The views carry their field names as object names.
// Main thread only.
class ZQBiddingValidateViewController : public ZQBaseViewController,
                                        public OVDataSourceDelegate,
                                        public kit::TextFieldDelegate {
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
    kit::TextField *phoneNumTextField() const { return phoneNumTextField_; }
    kit::TextField *validateCodeTextField() const { return validateCodeTextField_; }
    kit::Button *getValidateButton() const { return getValidateButton_; }
    kit::Button *postButton() const { return postButton_; }
    kit::Button *backButton() const { return backButton_; }
    kit::Label *firstLabel() const { return firstLabel_; }
    qint64 currentTime() const { return countdown_ ? countdown_->currentTime() : 0; }
    ResendCountdown *countdown() const { return countdown_.get(); }
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource() const { return validateCodeDataSource_; }
    std::shared_ptr<ZQBiddingPhoneBinddingDataSource> phoneBindDataSource() const { return phoneBindDataSource_; }

    // OVDataSourceDelegate
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    // kit::TextFieldDelegate
    void textFieldDidBeginEditing(kit::TextField *field) override;
    void textFieldDidEndEditing(kit::TextField *field) override;
    bool textFieldShouldReturn(kit::TextField *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    void EZQNetworkGetValidateCodeTagHandler(OVDataSource *dataSource);
    void EZQNetworkValidateTagHandler(OVDataSource *dataSource);
    std::weak_ptr<OVDataSourceDelegate> asDelegate();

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
    std::unique_ptr<ResendCountdown> countdown_;
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource_;
    std::shared_ptr<ZQBiddingPhoneBinddingDataSource> phoneBindDataSource_;
};
