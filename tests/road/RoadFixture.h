#pragma once

#include "app/AppFixture.h"
#include "grab/PopUpParts.h"
#include "road/RoadDisplay.h"

#include "app/ZQBidUserGuideViewController.h"
#include "app/ZQBiddingMainViewController.h"
#include "detail/DetailRegistration.h"
#include "grab/GrabRegistration.h"
#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"
#include "grab/push/ZQBiddingHandlePushManager.h"
#include "messages/notice/MessageWebPages.h"
#include "photos/PhotosRegistration.h"
#include "returns/ReturnsRegistration.h"
#include "usercenter/web/UserCenterWebPages.h"

#include "ui/screens/ZQBiddingLoginViewController.h"
#include "ui/screens/ZQBiddingValidateViewController.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/net/HttpTransport.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/UiTestSupport.h"
#include "support/FakeSpeechEngine.h"
#include "support/OfflineTransport.h"
#include "support/PhotoFixtures.h"
#include "support/RecordingUrlOpener.h"
#include "support/SandboxProcess.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QThreadPool>

namespace roadtest {

using kit::test::SandboxProcess;
using grabtest::popUpCard;
using grabtest::popUpIsShown;
using grabtest::popUpMediator;

// The network gone for the life of this object: nothing answers at the business and account
// servers' addresses and the transport's watch of the internet says it is unreachable (the push
// channel is left alone). The addresses and the transport come back when it ends.
class NetworkGone {
public:
    NetworkGone()
    {
        QTcpServer closed; // a port that was free a moment ago and listens no more
        const bool listened = closed.listen(QHostAddress::LocalHost);
        EXPECT_TRUE(listened);
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        auto settings = std::make_shared<ServerSettings>(*ServerSettings::shared());
        settings->businessBase = nowhere;
        settings->passportBase = nowhere;
        servers_.emplace(settings);
        EXPECT_EQ(ServerSettings::shared(), settings);
    }

private:
    kit::test::OfflineTransport offline_;
    std::optional<kit::test::ScopedService<ServerSettings>> servers_;
};

// The whole app launched in-process as the program launches it (every library registered, the
// delegate's own shell and hooks installed) in a real X window, against a sandbox of its own,
// with the manual clock, the fake speech engine, a recording URL opener (the dialler) and a
// folder photo library. The sandbox asks for a captcha after one failed sign-in.
class RoadTest : public apptest::AppTest {
protected:
    void SetUp() override
    {
        if (xvfbMissing()) GTEST_SKIP() << qPrintable(displayTrouble());
        ASSERT_FALSE(display().isEmpty()) << "no X server: " << qPrintable(displayTrouble());
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        registerGrab();
        registerDetail();
        registerUserCenterWebPages();
        registerMessageWebPages();
        registerReturns();
        registerPhotos();
        ZQMessageQueue::sharedInstance().clear();
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        useServers(std::make_shared<ServerSettings>(*settings));
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet()) << "the sandbox's test authority is trusted";
        OVRequestCache::sharedCache()->setStoragePath(QString());
        speech->autoFinishSeconds = 2;
        library->setRootFolder(photos.path());
        library->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
    }
    void TearDown() override
    {
        if (delegate) delegate->window()->hide();
        kit::test::drainEvents();
        StandardErrorReaction::setUpdateAlertShown(false);
        StandardErrorReaction::setForceQuitAlertShown(false);
        scopedWrapper.reset();
        scopedPushManager.reset();
        ZQMessageQueue::sharedInstance().clear();
    }

    // A new process as main() makes it: a fresh setting manager, the delegate with its own shell
    // and hooks, the launch.
    void launchProgram()
    {
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        delegate = std::make_shared<AppDelegate>();
        delegate->install();
        delegate->didFinishLaunching({});
        settle();
    }

    // Signed in as the demo merchant (with a bound phone, or still to bind one), on the first
    // page of a build it knows: the main page, or the phone binding.
    void launchSignedIn(bool needsPhone = false)
    {
        recordBuild();
        signInMerchant(SandboxProcess::demoUserId(), needsPhone);
        const QJsonObject session = sandbox.openSession(SandboxProcess::demoUserId());
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        launchProgram();
        if (needsPhone) return;
        ASSERT_TRUE(mainPage());
        idle();
        EXPECT_TRUE(dialogs->open().isEmpty()) << "a known build: no reminder";
    }
    // Waits until no call of the app's is under way.
    void idle()
    {
        until([] { return kit::HttpTransport::shared()->runningCount() == 0; });
    }

    // Lets what is queued run and lays the window out, as its next frame would.
    void settle()
    {
        kit::test::drainEvents();
        if (delegate && delegate->window()) kit::layoutIfNeeded(delegate->window());
        kit::test::drainEvents();
    }
    // Waits for real I/O (the sandbox) until `done`, then settles.
    template <class Pred>
    bool until(Pred done, int deadlineMs = 15000)
    {
        const bool ok = kit::test::waitFor(done, deadlineMs);
        settle();
        return ok;
    }

    // Saves the window as <BELVIX_SCREENSHOT_DIR>/<Suite>.<Test>-NN-<step>.png when asked (and
    // the pop-up's window beside it while that shows).
    void shot(const QString &step)
    {
        const QString dir = qEnvironmentVariable("BELVIX_SCREENSHOT_DIR");
        if (dir.isEmpty() || !delegate) return;
        settle();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("%1.%2-%3-%4.png")
                                 .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))
                                 .arg(++shots_, 2, 10, QLatin1Char('0'))
                                 .arg(step);
        kit::ui::saveScreenshot(delegate->window(), QDir(dir).filePath(name));
        if (popUpShows()) kit::ui::saveScreenshot(mediator()->alertWindow(), QDir(dir).filePath(QString(name).replace(".png", "-popup.png")));
    }

    // Types into a field as a person would: it takes the focus, then gets the keys.
    static void type(kit::TextField *field, const QString &text)
    {
        QLineEdit *editor = field->lineEdit();
        editor->setFocus();
        editor->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(editor, &erase);
        typeKeys(editor, text);
    }
    // One key press per character of `text`, to the editor that has the focus.
    static void typeKeys(QWidget *editor, const QString &text)
    {
        editor->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
    }
    static void press(kit::TextField *field, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field->lineEdit(), &event);
    }
    // A tap as a merchant makes it: he looks at what is on screen (a moment on the app's clock),
    // then clicks.
    void tap(QWidget *widget)
    {
        look();
        kit::test::tapCenter(widget);
    }
    // The texts of the overlays on the page's view and on the key window.
    QStringList huds(kit::Page *page) const
    {
        QStringList texts;
        for (QWidget *view : {page ? page->viewIfLoaded() : nullptr, kit::Hud::keyWindowView()})
            if (view)
                for (kit::Hud *hud : kit::Hud::huds(view)) texts << hud->text();
        return texts;
    }
    // "title/message" of every dialog shown since the last call.
    QStringList takeDialogs()
    {
        QStringList texts;
        for (const auto &d : std::exchange(dialogs->shown, {})) texts << d.title + "/" + d.message;
        return texts;
    }

    // --- the pages ---
    // The login page: the launch's own, or the one the guide's start button presented.
    ZQBiddingLoginViewController *loginPage() const
    {
        if (!delegate) return nullptr;
        if (delegate->loginController()) return delegate->loginController().get();
        const auto guide = delegate->userGuideViewController();
        auto *nav = guide ? qobject_cast<kit::NavigationController *>(guide->presentedPage()) : nullptr;
        return nav ? qobject_cast<ZQBiddingLoginViewController *>(nav->topPage()) : nullptr;
    }
    ZQBiddingMainViewController *mainPage() const
    {
        return delegate && delegate->root() ? delegate->root()->mainViewController().get() : nullptr;
    }
    kit::NavigationController *mainNav() const { return mainPage() ? mainPage()->navigationController() : nullptr; }
    kit::Page *topPage() const { return mainNav() ? mainNav()->topPage() : nullptr; }
    template <class T>
    T *top() const
    {
        return qobject_cast<T *>(topPage());
    }
    ZQRobOrderWaitingViewController *outcome() const { return top<ZQRobOrderWaitingViewController>(); }

    // --- the pop-up ---
    std::shared_ptr<ZQRobOrderWindowImediator> mediator() const { return popUpMediator(); }
    ZQBiddingRobOrderView *card() const { return popUpCard(); }
    bool popUpShows() const { return popUpIsShown(); }
    template <class T = kit::Label>
    static T *part(QWidget *widget, const char *name)
    {
        return widget ? widget->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // --- the sandbox ---
    qint64 balanceCents()
    {
        return qRound64(sandbox.merchant(SandboxProcess::demoUserId()).value("balance").toString().toDouble() * 100);
    }
    QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> out;
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == path) out << r.toObject();
        return out;
    }
    // The sandbox's record of a bid: "takenBy", "orderId", "fee" …
    QJsonObject bidRecord(const QString &bidId)
    {
        for (const QJsonValue &b : sandbox.controlGet("/bids").body.value("bids").toArray())
            if (b.toObject().value("bidId").toString() == bidId) return b.toObject();
        return {};
    }
    // A bid's grab price in cents, from its record ("12元", "12.5元").
    static qint64 feeCents(const QJsonObject &bid)
    {
        return qRound64(bid.value("fee").toString().remove(QStringLiteral("元")).toDouble() * 100);
    }
    // Pushes a new bid of `displayType` to the demo merchant over the push channel: its id.
    QString pushBid(int displayType, QString *voice = nullptr)
    {
        const auto r = sandbox.controlPost("/push/notification",
                                           {{"type", 100}, {"displayType", displayType}, {"userId", SandboxProcess::demoUserId()}});
        EXPECT_EQ(r.body.value("delivered").toInt(), 1) << "the app's push channel is registered";
        if (voice)
            *voice = r.body.value("payload").toObject().value("extMap").toObject().value("detail").toObject().value("voice").toString();
        return r.body.value("bidId").toString();
    }

    SandboxProcess sandbox{{QStringLiteral("--captcha-after"), QStringLiteral("1")}};
    std::shared_ptr<kit::test::FakeSpeechEngine> speech = std::make_shared<kit::test::FakeSpeechEngine>();
    kit::test::ScopedService<kit::SpeechEngine> scopedSpeech{speech};
    kit::test::RecordingUrlOpener opener;
    kit::test::PhotoFolder photos;
    std::shared_ptr<kit::PhotoLibrary> library = std::make_shared<kit::PhotoLibrary>();
    kit::test::ScopedService<kit::PhotoLibrary> scopedLibrary{library};
    std::optional<kit::test::ScopedService<ZQBiddingHandlePushManager>> scopedPushManager{
        std::in_place, std::make_shared<ZQBiddingHandlePushManager>()};
    std::optional<kit::test::ScopedService<ZQBiddingAlertWindowWrapper>> scopedWrapper{std::in_place, nullptr};

private:
    int shots_ = 0;
};

} // namespace roadtest
