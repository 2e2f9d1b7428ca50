/*
 * Puts the sign-in, phone-binding and phone-change screens into the fixture's window and checks
 * that each capture is 375 × 667. At each state worth a picture it passes the window to
 * screenshotIfAsked. Fields are filled with setText rather than typed. States that would otherwise
 * need a server are set directly: a captcha image, a disabled code button with its countdown, and
 * a warning overlay.
 */
#include "ui/screens/ScreenFixture.h"

#include "ui/screens/PhoneFormSupport.h"
#include "ui/screens/ResendCountdown.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"
#include "ui/screens/ZQBiddingLoginViewController.h"
#include "ui/screens/ZQBiddingValidateViewController.h"

#include "kit/ui/Screenshot.h"
#include "support/Screenshots.h"

#include <QBuffer>
#include <QPainter>

// The sign-in and phone screens as a merchant sees them at 375 × 667, written as PNGs when
// BELVIX_SCREENSHOT_DIR is set.
using namespace screentest;

namespace {

// A captcha picture as the account server sends one.
QByteArray captchaPicture(const QString &text)
{
    // Paints the text centred in bold 22-pixel type on an 88 × 32 image, then encodes it as JPG
    // bytes through a QBuffer over the returned array.
    QImage image(88, 32, QImage::Format_RGB32);
    image.fill(QColor(246, 240, 228));
    QPainter painter(&image);
    painter.setPen(QColor(40, 70, 140));
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    // The painter is ended before save so the drawing is complete when the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class ScreensScreenshots : public ScreenTest {
protected:
    // Compares the size of the captured picture, not the window's geometry, so the check covers
    // what is actually written.
    void expectPhoneSized() { EXPECT_EQ(kit::ui::screenshot(&window).size(), QSize(375, 667)); }
};

} // namespace

TEST_F(ScreensScreenshots, LoginWithoutAndWithCaptcha)
{
    auto login = kit::make<ZQBiddingLoginViewController>();
    show(login);
    login->userNameTextField()->setText(QStringLiteral("demo"));
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window, QStringLiteral("plain"));

    // The captcha bytes go straight to the page, with no request; the page must then report the
    // captcha as shown.
    login->didGetValidCodeImageData(captchaPicture(QStringLiteral("7K3P")));
    login->passwordTextField()->setText(QStringLiteral("demo1234"));
    EXPECT_TRUE(login->isCaptchaShown());
    kit::test::screenshotIfAsked(&window, QStringLiteral("captcha"));
}

TEST_F(ScreensScreenshots, PhoneBinding)
{
    signIn(QStringLiteral("10001"));
    auto page = kit::make<ZQBiddingValidateViewController>();
    window.setRootPage(page);
    window.makeKeyAndVisible();
    page->phoneNumTextField()->setText(QStringLiteral("13912345678"));
    // The button is disabled and changeState is called on the countdown by hand, so the capture
    // shows that state without asking any server.
    page->getValidateButton()->setEnabled(false);
    page->countdown()->changeState();
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window);

    // The result overlay of a failed check, its picture above the text.
    PhoneFormSupport::showCustomHudViewWithMode(page->view(), PhoneFormSupport::ImageMode, PhoneFormSupport::kCodeMessage,
                                                PhoneFormSupport::kWarningImage);
    kit::test::screenshotIfAsked(&window, QStringLiteral("warning"));
}

TEST_F(ScreensScreenshots, PhoneChange)
{
    signIn(QStringLiteral("10001"));
    // The number is stored on the signed-in user before the page is created.
    manager->userHistory()->updateUserInfo(QStringLiteral("13800138000"), QStringLiteral("userPhoneNumber"));
    auto first = kit::make<ZQBaseViewController>();
    first->setTitle(QStringLiteral("设置"));
    show(first);
    auto page = kit::make<ZQBidUpdatePhoneViewController>();
    // Pushed without animation over a titled first page, so the capture shows the page inside a
    // navigation stack rather than as its root.
    nav->pushPage(page, false);
    page->phoneNumTextField()->setText(QStringLiteral("13912345678"));
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window);
}
