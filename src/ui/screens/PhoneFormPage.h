#pragma once

#include "ui/pages/ZQBaseViewController.h"
#include "ui/screens/ResendCountdown.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/TextField.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class OVDataSource;
class ZQBiddingGetValidateCodeDataSource;

// The base of the phone binding and phone change screens: a phone field, a code field, a
// get-code button with its resend countdown and a submit button, and what the two screens do
// alike with them: the SMS-code request and its answer, the pattern checks with the result
// overlay (PhoneFormSupport), the submit button's colour hint, the return key and the touch on
// the background that end editing (the return key then presses the submit button, the form's
// default button on the desktop), and the standard error reaction (alert variant) for every
// failed request.
//
//   class PhoneBindPage : public PhoneFormPage {
//       void viewDidLoad() override { … build the views …; installForm(phone, code, getCode, post); }
//       void answerReceived(OVDataSource *ds) override { … the screen's own request … }
//   };
//
// The data sources hold the page weakly. Main thread only.
class PhoneFormPage : public ZQBaseViewController, public OVDataSourceDelegate, public kit::TextFieldDelegate {
    Q_OBJECT
public:
    PhoneFormPage();
    ~PhoneFormPage() override;

    kit::TextField *phoneNumTextField() const { return phoneNumTextField_; }
    kit::TextField *validateCodeTextField() const { return validateCodeTextField_; }
    kit::Button *getValidateButton() const { return getValidateButton_; }
    kit::Button *postButton() const { return postButton_; }
    ResendCountdown *countdown() const { return countdown_.get(); }
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource() const { return validateCodeDataSource_; }

    // OVDataSourceDelegate: code answers are handled here, the others go to answerReceived().
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    // kit::TextFieldDelegate: the colour hint and the return key (ends editing, then submits).
    void textFieldDidBeginEditing(kit::TextField *field) override;
    void textFieldDidEndEditing(kit::TextField *field) override;
    bool textFieldShouldReturn(kit::TextField *field) override;

protected:
    // Once the views exist: both fields get this page as delegate and the number pad, the
    // submit button its waiting colour, the get-code button its countdown.
    void installForm(kit::TextField *phone, kit::TextField *code, kit::Button *getCode, kit::Button *post);
    // The get-code button ("获取验证码" in red; grey while counting down) and a submit button with
    // `title`, with the look both screens give them (the submit button's colour follows the hint).
    static kit::Button *makeGetCodeButton();
    static kit::Button *makeSubmitButton(const QString &title);
    // An answer accepted by the envelope that is not a code answer.
    virtual void answerReceived(OVDataSource *dataSource) = 0;

    // Has the business server send a code to `mobile`.
    void sendCodeTo(const QString &mobile);
    // The code answer: status 0 shows "验证码已发送" and starts the countdown; any other shows
    // the answer's "msg" or "验证码发送失败，请稍后重试！".
    void EZQNetworkGetValidateCodeTagHandler(OVDataSource *dataSource);
    // The code first, then the number; a mismatch shows its message and answers false.
    bool validateCodeThenPhone(const QString &code, const QString &phone);
    // A refused answer (result "data" → "status" other than 0) shows its "msg", or `fallback`
    // when that is empty, and answers true.
    bool showRefusal(const QVariant &result, const QString &fallback);
    // This page as the weak delegate of its data sources.
    std::weak_ptr<OVDataSourceDelegate> asDelegate();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<kit::TextField> phoneNumTextField_;
    QPointer<kit::TextField> validateCodeTextField_;
    QPointer<kit::Button> getValidateButton_;
    QPointer<kit::Button> postButton_;
    std::unique_ptr<ResendCountdown> countdown_;
    std::shared_ptr<ZQBiddingGetValidateCodeDataSource> validateCodeDataSource_;
};
