/*
 * Stateless helpers behind the phone forms: pattern checks that must cover the whole text, a
 * result overlay that always replaces any earlier overlay on the view, the submit button's two
 * background colours, and reading "status" and "msg" from under an answer's "data" entry.
 */
#include "ui/screens/PhoneFormSupport.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Image.h"

const QString PhoneFormSupport::kPhoneMessage = QStringLiteral("请填写正确的手机号码！");
const QString PhoneFormSupport::kCodeMessage = QStringLiteral("请填写正确的验证码！");
const QString PhoneFormSupport::kWarningImage = QStringLiteral("phoneValidate_warning");
const QString PhoneFormSupport::kRightImage = QStringLiteral("phoneValidate_right");
const QColor PhoneFormSupport::kReadyColor = kit::rgb(255, 59, 48);
const QColor PhoneFormSupport::kWaitingColor = kit::rgb(142, 142, 147);

const QRegularExpression &PhoneFormSupport::phonePattern()
{
    // ASCII digits only: "\d" would also take other scripts' digits, and "[3|4|5|7|8]" a "|".
    static const QRegularExpression pattern(QStringLiteral("^1[34578][0-9]{9}$"));
    return pattern;
}

const QRegularExpression &PhoneFormSupport::codePattern()
{
    // Exactly six ASCII digits, anchored at both ends.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern;
}

bool PhoneFormSupport::validate(const QString &text, const QRegularExpression &pattern)
{
    // "$" also matches before a final line break; the whole text must be the match.
    const QRegularExpressionMatch match = pattern.match(text);
    // Example: "123456\n" matches, because "$" sits before the final newline, but the captured
    // length is 6 against a text length of 7, so the result is false.
    return match.hasMatch() && match.capturedLength() == text.size();
}

bool PhoneFormSupport::validate(const QString &text, const QRegularExpression &pattern, const QString &errorMessage,
                                QWidget *view)
{
    // The overlay appears only on a mismatch; a match shows nothing.
    if (validate(text, pattern)) return true;
    showCustomHudViewWithMode(view, ImageMode, errorMessage, kWarningImage);
    return false;
}

void PhoneFormSupport::showCustomHudViewWithMode(QWidget *view, int mode, const QString &message,
                                                 const QString &imageName)
{
    // No view, no overlay; callers may pass a view that is not loaded.
    if (!view) return;
    // Earlier overlays go first, so results never stack; a later result also removes the "正在提交"
    // spinner.
    kit::Hud::hideAll(view, true);
    if (mode == ImageMode) {
        // Image overlays hide themselves after kOverlaySeconds.
        kit::Hud::showImage(view, kit::Image::named(imageName), message, kOverlaySeconds, true);
        return;
    }
    // Any mode other than ImageMode, ProgressMode included, gets the spinner, which dismisses
    // itself after the same 2 seconds.
    kit::Hud::showSpinner(view, message, true)->dismissAfter(kOverlaySeconds, true);
}

void PhoneFormSupport::setSubmitHint(kit::Button *button, bool ready)
{
    // A null button is ignored, so a hint call made after the button was destroyed does nothing.
    if (button) button->setBackgroundColor(ready ? kReadyColor : kWaitingColor);
}

qint64 PhoneFormSupport::answerStatus(const QVariant &result)
{
    // A missing path or non-integer value comes out as 0, which callers read as success.
    return kit::integerValue(kit::lookupPath(result, {QStringLiteral("data"), QStringLiteral("status")}));
}

QString PhoneFormSupport::answerMessage(const QVariant &result)
{
    const QVariant message = kit::lookupPath(result, {QStringLiteral("data"), QStringLiteral("msg")});
    // A "msg" that is not a string comes back empty, which sends showRefusal() to its fallback.
    return kit::isString(message) ? message.toString() : QString();
}
