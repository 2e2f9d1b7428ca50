#pragma once

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

class QWidget;

namespace kit {
class Button;
}

// The values and plain helpers of the phone-binding and phone-change screens (PhoneFormPage):
// the whole-text pattern checks, the result overlay, the submit button's colours and the
// reading of an answer.
//
//   if (!PhoneFormSupport::validate(code, PhoneFormSupport::codePattern(), "请填写正确的验证码！", view())) return;
//   PhoneFormSupport::showCustomHudViewWithMode(view(), PhoneFormSupport::ImageMode, "验证码已发送",
//                                               "phoneValidate_right");
//   PhoneFormSupport::setSubmitHint(postButton, !phone.isEmpty() && !code.isEmpty());
//
// Main thread only.
class PhoneFormSupport {
public:
    PhoneFormSupport() = delete;

    // The overlay's modes: a progress ring without image, or a picture above the text.
    static constexpr int ProgressMode = 3;
    static constexpr int ImageMode = 4;
    // How long the result overlay stays.
    static constexpr double kOverlaySeconds = 2.0;

    static const QString kPhoneMessage; // "请填写正确的手机号码！"
    static const QString kCodeMessage;  // "请填写正确的验证码！"
    static const QString kWarningImage; // "phoneValidate_warning"
    static const QString kRightImage;   // "phoneValidate_right"

    // A mobile number: 1, then 3, 4, 5, 7 or 8, then nine more ASCII digits.
    static const QRegularExpression &phonePattern();
    // An SMS code: six ASCII digits.
    static const QRegularExpression &codePattern();

    // Whether the whole text matches.
    static bool validate(const QString &text, const QRegularExpression &pattern);
    // validate(); on a mismatch the result overlay shows `errorMessage` with the warning image on
    // `view`, and the answer is false.
    static bool validate(const QString &text, const QRegularExpression &pattern, const QString &errorMessage,
                         QWidget *view);

    // Hides every overlay on `view`, then shows one in `mode` with `message` (and, in ImageMode,
    // the bundle image `imageName`) that hides itself kOverlaySeconds later.
    static void showCustomHudViewWithMode(QWidget *view, int mode, const QString &message,
                                          const QString &imageName = QString());

    // The submit button is never disabled; its background says whether both fields are filled.
    static const QColor kReadyColor;   // the platform's standard red
    static const QColor kWaitingColor; // the platform's standard gray
    static void setSubmitHint(kit::Button *button, bool ready);
    // result "data" → "status" as an integer (0 when missing) and → "msg".
    static qint64 answerStatus(const QVariant &result);
    static QString answerMessage(const QVariant &result);
};
