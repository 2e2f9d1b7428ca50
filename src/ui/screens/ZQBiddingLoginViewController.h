#pragma once

#include "ui/pages/ZQBaseViewController.h"

#include "foundation/account/ZQLoginManagerDelegate.h"
#include "foundation/account/ZQPassportValidCodeDelegate.h"
#include "kit/core/Error.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/TextField.h"

#include <QByteArray>
#include <QPointer>
#include <QVariant>

#include <memory>

class ZQLoginManager;

// The first page of a merchant who is not signed in: user name, password, a picture captcha
// when the account server asks for one, and the usage-protocol box. It signs in through its own
// ZQLoginManager in two steps (account server, then business server) and hands the window over
// to the phone binding screen or the root page through ShellRouting.
//
//   auto login = kit::make<ZQBiddingLoginViewController>();
//   window->setRootPage(std::make_shared<kit::NavigationController>(login));
//
// The fields come pre-filled from the user history: the user name and the password that the
// keychain keeps for that user (nothing else holds a password). The overlay "正在登录..." stays up
// from the start of the account-server request until a result handler hides it; the login
// manager ends every sign-in in a callback, so it always goes. Signing in while the protocol
// box is unticked is refused with a short alert. On the desktop the return key of a field ends
// editing and presses "登录" (the form's default button), and Tab walks the fields in order; the
// view moves up only while an on-screen keyboard really shows (kit::Keyboard), growing as it
// moves so that it still covers the window. The views carry their field names as object names.
// Main thread only.
class ZQBiddingLoginViewController : public ZQBaseViewController,
                                     public ZQLoginManagerDelegate,
                                     public ZQPassportValidCodeDelegate {
    Q_OBJECT
public:
    ZQBiddingLoginViewController();
    ~ZQBiddingLoginViewController() override;

    // --- actions (the views' targets) ---
    void login();
    void validCodeClickRefresh();
    void protocolCheckButtonClick();
    void protocolTextButtonClick();
    void textFieldExit();

    // --- the login manager's messages (it holds the screen weakly) ---
    void startLogin() override;
    void startGetValidCodeImage() override {}
    void didGetValidCodeImageData(const QByteArray &imageData) override;
    void failedGetValidCodeImageData(const kit::Error &error) override;
    void loginPassportSuccess(const QVariant &data);
    void loginPassportFailed(const kit::Error &error);
    void loginSuccess(const QVariant &data);
    void loginFailed(const kit::Error &error);

    // The alert of every failure: the title, the message and one button "确定".
    static void showAlertViewWithTitle(const QString &title, const QString &message);
    // Starts drawing the page's pictures on a worker (kit::Image::prepare), for a launch that is
    // about to show it.
    static void preparePictures();
    // What an account-server failure says, by its code.
    static QString passportFailureText(const kit::Error &error);

    // --- views (null until the view loads) ---
    kit::ImageView *logoImageView() const { return logoImageView_; }
    kit::Label *appNameLabel() const { return appNameLabel_; }
    kit::TextField *userNameTextField() const { return userNameTextField_; }
    kit::TextField *passwordTextField() const { return passwordTextField_; }
    kit::View *passportValidCodeView() const { return passportValidCodeView_; }
    kit::TextField *passportValidCodeTextField() const { return passportValidCodeTextField_; }
    kit::Button *validCodeImageButton() const { return validCodeImageButton_; }
    kit::Button *loginButton() const { return loginButton_; }
    kit::Button *protocolCheckButton() const { return protocolCheckButton_; }
    kit::Button *protocolTextButton() const { return protocolTextButton_; }
    kit::ConstraintRef loginButtonTopConstraint() const { return loginButtonTopConstraint_; }
    std::shared_ptr<ZQLoginManager> loginManager() const { return loginManager_; }
    bool isKeyboardShown() const { return isKeyboardShown_; }
    bool isCaptchaShown() const;

    void configNavibar() override;
    void configNavButton() override {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    void initPageStyle();
    void prefill();
    void showCaptchaRow(bool shown);
    void keyboardWillShow(double duration);
    void keyboardWillHide(double duration);
    void shiftView(double y, double alpha, double duration);
    void endEditing();

    QPointer<kit::ImageView> backgroundView_;
    QPointer<kit::ImageView> logoImageView_;
    QPointer<kit::Label> appNameLabel_;
    QPointer<kit::View> userNameFieldView_;
    QPointer<kit::View> passwordFieldView_;
    QPointer<kit::ImageView> userNameIconView_;
    QPointer<kit::ImageView> passwordIconView_;
    QPointer<kit::TextField> userNameTextField_;
    QPointer<kit::TextField> passwordTextField_;
    QPointer<kit::View> passportValidCodeView_;
    QPointer<kit::TextField> passportValidCodeTextField_;
    QPointer<kit::Button> validCodeImageButton_;
    QPointer<kit::Button> loginButton_;
    QPointer<kit::Button> protocolCheckButton_;
    QPointer<kit::Label> protocolFrontLabel_;
    QPointer<kit::Button> protocolTextButton_;
    kit::ConstraintRef loginButtonTopConstraint_;
    std::shared_ptr<ZQLoginManager> loginManager_;
    bool isKeyboardShown_ = false;
};
