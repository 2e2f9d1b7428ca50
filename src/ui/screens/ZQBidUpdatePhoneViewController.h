#pragma once

#include "ui/pages/ZQBaseViewController.h"
#include "ui/screens/ResendCountdown.h"
#include "ui/screens/ZQBidUpdatePhoneDelegate.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/WeakRef.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

#include <memory>

class OVDataSource;
class ZQBidUpdatePhoneDataSource;
class ZQBiddingGetValidateCodeDataSource;

// Replaces the mobile number bound to the signed-in merchant: the SMS code goes to the number
// bound now (so the merchant proves to hold it), then the merchant types the new number and the
// code, confirms, and the business server rebinds the account. A change updates the user
// record's number, tells the delegate and closes the screen.
//
//   auto screen = kit::make<ZQBidUpdatePhoneViewController>();
//   screen->setUpdatePhoneDelegate(settingsPage);   // held weakly
//   navigationController()->pushPage(screen, true);
//
// The countdown, the pattern checks, the result overlay and the submit colour hint are those of
// the phone binding screen (PhoneFormSupport, ResendCountdown). Leaving after an edit asks
// first. A banner moves the panel down. Main thread only.
class ZQBidUpdatePhoneViewController : public ZQBaseViewController,
                                       public OVDataSourceDelegate,
                                       public kit::TextFieldDelegate {
    Q_OBJECT
public:
    ZQBidUpdatePhoneViewController();
    ~ZQBidUpdatePhoneViewController() override;

    // --- actions ---
    void validateCodeRequest();
    void post();
    void goBack();
    void textFieldDidChange();

    ZQBidUpdatePhoneDelegate *updatePhoneDelegate() const { return updatePhoneDelegate_.get(); }
    void setUpdatePhoneDelegate(ZQBidUpdatePhoneDelegate *delegate) { updatePhoneDelegate_ = delegate; }

    // --- views and state (views null until the view loads) ---
    kit::Label *oldPhoneLabel() const { return oldPhoneLabel_; }
    kit::TextField *phoneNumTextField() const { return phoneNumTextField_; }
    kit::TextField *validateCodeTextField() const { return validateCodeTextField_; }
    kit::Button *getValidateButton() const { return getValidateButton_; }
    kit::Button *postButton() const { return postButton_; }
    kit::View *mainPhoneView() const { return mainPhoneView_; }
    kit::ConstraintRef mainViewTopOffset() const { return mainViewTopOffset_; }
    bool textFieldHasChanged() const { return textFieldHasChanged_; }
    qint64 updatePhoneCurrentTime() const { return countdown_ ? countdown_->currentTime() : 0; }
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource() const { return validateCodeDataSource_; }
    std::shared_ptr<ZQBidUpdatePhoneDataSource> updatePhoneDataSource() const { return updatePhoneDataSource_; }

    // Banner hooks of the page base.
    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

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
    void initView();
    void sendChange(const QString &newPhone, const QString &currentPhone, const QString &code);
    void EZQNetworkGetValidateCodeTagHandler(OVDataSource *dataSource);
    void EZQNetworkUpdatePhoneTagHandler(OVDataSource *dataSource);
    void moveMainView(double top, double barBottom);
    void pop();
    std::weak_ptr<OVDataSourceDelegate> asDelegate();

    QPointer<kit::View> mainPhoneView_;
    QPointer<kit::Label> oldPhoneLabel_;
    QPointer<kit::TextField> phoneNumTextField_;
    QPointer<kit::TextField> validateCodeTextField_;
    QPointer<kit::Button> getValidateButton_;
    QPointer<kit::Button> postButton_;
    QPointer<kit::View> virticalLineView_;
    QList<QPointer<kit::View>> lines_; // firstLine … forthLine
    kit::ConstraintRef mainViewTopOffset_;
    bool textFieldHasChanged_ = false;
    std::unique_ptr<ResendCountdown> countdown_;
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource_;
    std::shared_ptr<ZQBidUpdatePhoneDataSource> updatePhoneDataSource_;
    kit::WeakRef<ZQBidUpdatePhoneDelegate> updatePhoneDelegate_;
};
