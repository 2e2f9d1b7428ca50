#pragma once

#include "ui/screens/PhoneFormPage.h"
#include "ui/screens/ZQBidUpdatePhoneDelegate.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

#include <memory>

class ZQBidUpdatePhoneDataSource;

// Replaces the mobile number bound to the signed-in merchant: the SMS code goes to the number
// bound now (so the merchant proves to hold it), then the merchant types the new number and the
// code, confirms, and the business server rebinds the account. A change tells the delegate
// and closes the screen; the user record keeps its number until the next initial
// configuration reports the new one.
//
//   auto screen = kit::make<ZQBidUpdatePhoneViewController>();
//   screen->setUpdatePhoneDelegate(settingsPage);   // held weakly
//   navigationController()->pushPage(screen, true);
//
// The countdown, the pattern checks, the result overlay and the submit colour hint are those of
// the phone binding screen (PhoneFormPage). Leaving after an edit asks first. A banner moves the
// panel down. Main thread only.
class ZQBidUpdatePhoneViewController : public PhoneFormPage {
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
    kit::View *mainPhoneView() const { return mainPhoneView_; }
    kit::ConstraintRef mainViewTopOffset() const { return mainViewTopOffset_; }
    bool textFieldHasChanged() const { return textFieldHasChanged_; }
    qint64 updatePhoneCurrentTime() const { return countdown() ? countdown()->currentTime() : 0; }
    std::shared_ptr<ZQBidUpdatePhoneDataSource> updatePhoneDataSource() const { return updatePhoneDataSource_; }

    // Banner hooks of the page base.
    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void answerReceived(OVDataSource *dataSource) override;

private:
    void buildViews();
    void initView();
    void sendChange(const QString &newPhone, const QString &currentPhone, const QString &code);
    void EZQNetworkUpdatePhoneTagHandler(OVDataSource *dataSource);
    void moveMainView(double top, double barBottom);
    void pop();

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
    std::shared_ptr<ZQBidUpdatePhoneDataSource> updatePhoneDataSource_;
    kit::WeakRef<ZQBidUpdatePhoneDelegate> updatePhoneDelegate_;
};
