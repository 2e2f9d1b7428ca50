#include "app/AppFixture.h"
#include "road/RoadDisplay.h"
#include "grab/GrabRegistration.h"
#include "grab/PopUpParts.h"

#include "support/RecordingDesktopNotifier.h"

#include "kit/core/Values.h"
#include "kit/system/WindowLifecycleDriver.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/windows/WindowSight.h"
#include "kit/ui/views/Button.h"
#include "support/WindowInput.h"

#include <QDir>
#include <QWindow>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cstdio>

// A click on a bid's desktop notification brings the window to the merchant wherever it is,
// under a real window manager (openbox) with two desktops on this run's X server. The state of
// the desktop is read as a person's tools read it (xdotool). Skipped, saying why, where the
// window manager or the tools are not installed.

namespace {

const char *const kBid = R"({"aps":{"alert":"新订单：装修 120平米"},
    "extMap":{"type":100,"pushTime":"2026-12-14 09:30:00",
              "detail":{"voice":"新订单","info":{"bidId":"B77","displayType":1,"title":"装修","fee":"6元"}}}})";

// Runs the desktop tool; true when it did what it was told, with what it printed (trimmed)
// in *output.
bool xdotool(const QStringList &arguments, QString *output = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return false;
    if (output) *output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    return true;
}
// What the desktop tool prints, trimmed; empty when it failed.
QString ask(const QStringList &arguments)
{
    QString output;
    return xdotool(arguments, &output) ? output : QString();
}

// The process id of the openbox that manages the screen, as it writes it on the root window (and
// takes it away as it ends); 0 while none does.
qint64 openboxOnTheScreen()
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return 0;
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const qsizetype at = out.indexOf(QLatin1String("= "));
    return at < 0 ? 0 : out.mid(at + 2).trimmed().toLongLong();
}

class RaiseWindow : public apptest::AppTest {
protected:
    void SetUp() override
    {
        if (roadtest::xvfbMissing()) GTEST_SKIP() << qPrintable(roadtest::displayTrouble());
        ASSERT_FALSE(roadtest::display().isEmpty()) << qPrintable(roadtest::displayTrouble());
        for (const char *tool : {"openbox", "xdotool", "xprop"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed: no window manager to bring the window forward";
        }
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted());
        // Managing the screen once it has written its own process id there and named its desktops;
        // two of them.
        ASSERT_TRUE(kit::test::waitFor([&] {
            return openboxOnTheScreen() == windowManager.processId() && !ask({QStringLiteral("get_num_desktops")}).isEmpty();
        }, 30000));
        // Asked again until it holds: a manager still starting sets the number its settings give
        // after an early request (seen on a busy machine: the number stayed as it was for 15 s).
        ASSERT_TRUE(kit::test::waitFor([] {
            if (ask({QStringLiteral("get_num_desktops")}) == QLatin1String("2")) return true;
            xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")});
            return false;
        }, 30000));

        recordBuild();
        signInMerchant(QStringLiteral("10001"));
        launch();
        ASSERT_TRUE(delegate->root());
        id = QString::number(window()->winId());
        const auto managed = [&] { return !ask({QStringLiteral("get_desktop_for_window"), id}).isEmpty(); };
        if (!kit::test::waitFor(managed, 5000)) {
            // Now and then a manager just started leaves the window's first map request unanswered
            // (the window stays unmapped and unframed, about one test in six when they run one
            // after another): shown again, the window asks again.
            std::printf("openbox did not manage the window within 5 s: it is shown again\n");
            window()->hide();
            window()->show();
            ASSERT_TRUE(kit::test::waitFor(managed, 25000)) << "openbox manages the window";
        }
    }
    void TearDown() override
    {
        if (windowManager.state() == QProcess::NotRunning) return;
        windowManager.terminate();
        if (!windowManager.waitForFinished(10000)) {
            windowManager.kill();
            windowManager.waitForFinished();
        }
        // Until the X server has taken in what the manager that ended sent as it ended (its
        // process id taken off the root window): on a busy machine it got to that only after the
        // next test's manager had started, and that one then never managed the window.
        kit::test::waitFor([] { return openboxOnTheScreen() == 0; }, 10000);
    }

    // The bid comes while the window is away; the merchant clicks its notification.
    void clickTheNotificationOfABid()
    {
        lifecycle.moveTo(kit::ApplicationState::Background);
        delegate->didReceiveRemoteNotification(kit::toMap(kit::json::parse(kBid)), kit::ApplicationState::Background);
        ASSERT_EQ(notifier->shown.size(), 1);
        notifier->activate(0);
        ASSERT_EQ(router->received.size(), 1);
        EXPECT_EQ(router->received[0].second, 1) << "opened as a tapped notification";
    }
    bool activeHere() { return ask({QStringLiteral("getactivewindow")}) == id; }
    // The screen once the window has drawn what it shows, when screenshots are asked for
    // (BELVIX_SCREENSHOT_DIR).
    void screenshot(const QString &step)
    {
        const QString dir = qEnvironmentVariable("BELVIX_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        kit::test::waitFor([&] { return window()->windowHandle() && window()->windowHandle()->isExposed(); }, 5000);
        window()->repaint();
        kit::test::drainEvents();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QDir(dir).filePath(QStringLiteral("%1.%2-%3.png").arg(info->test_suite_name(), info->name(), step))});
    }

    QProcess windowManager;
    kit::test::RecordingDesktopNotifier notifier;
    QString id; // the window's X id, as xdotool prints it
};

} // namespace

TEST_F(RaiseWindow, FromAnotherDesktopTheClickSwitchesThereAndActivatesIt)
{
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop_for_window"), id, QStringLiteral("1")}));
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")}));
    ASSERT_TRUE(kit::test::waitFor([&] {
        return ask({QStringLiteral("get_desktop_for_window"), id}) == QLatin1String("1")
               && ask({QStringLiteral("get_desktop")}) == QLatin1String("0");
    }));
    EXPECT_FALSE(activeHere());
    screenshot(QStringLiteral("away"));

    clickTheNotificationOfABid();
    EXPECT_TRUE(kit::test::waitFor([&] { return ask({QStringLiteral("get_desktop")}) == QLatin1String("1") && activeHere(); }))
        << "desktop " << qPrintable(ask({QStringLiteral("get_desktop")})) << ", active "
        << qPrintable(ask({QStringLiteral("getactivewindow")})) << ", ours " << qPrintable(id);
    screenshot(QStringLiteral("raised"));
}

TEST_F(RaiseWindow, MinimisedTheClickRestoresAndActivatesIt)
{
    window()->showMinimized();
    ASSERT_TRUE(kit::test::waitFor([&] { return !activeHere() && window()->isMinimized(); }));

    clickTheNotificationOfABid();
    EXPECT_TRUE(kit::test::waitFor([&] { return activeHere() && !window()->isMinimized(); }))
        << "active " << qPrintable(ask({QStringLiteral("getactivewindow")})) << ", ours " << qPrintable(id);
}

TEST_F(RaiseWindow, BehindAnotherProgramsWindowTheClickActivatesIt)
{
    QProcess other; // another program, in front and holding the focus
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(BELVIX_BARE_WINDOW), QStringList());
    ASSERT_TRUE(other.waitForStarted());
    const auto stop = qScopeGuard([&] {
        other.kill();
        other.waitForFinished();
    });
    // The other program's own window holds the focus (not only "not ours": under load the window
    // manager may hand it over after an earlier check, and take it from ours again).
    const QString otherPid = QString::number(other.processId());
    ASSERT_TRUE(kit::test::waitFor(
        [&] { return ask({QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")}) == otherPid; }, 30000))
        << "active " << qPrintable(ask({QStringLiteral("getactivewindow")}));

    clickTheNotificationOfABid();
    EXPECT_TRUE(kit::test::waitFor([&] { return activeHere(); }))
        << "active " << qPrintable(ask({QStringLiteral("getactivewindow")})) << ", ours " << qPrintable(id);
    screenshot(QStringLiteral("raised"));
}

namespace {

// The program's own life cycle, following its windows as the program's does, in place of the
// test's hand-moved one.
class RaiseWindowAsTheProgram : public RaiseWindow {
protected:
    RaiseWindowAsTheProgram() { new kit::WindowLifecycleDriver(life.get(), life.get()); }

    std::shared_ptr<kit::ApplicationLifecycle> life = std::make_shared<kit::ApplicationLifecycle>();
    kit::test::ScopedService<kit::ApplicationLifecycle> followed{life};
};

} // namespace

// The window on one desktop while the merchant looks at the other: out of sight, so a pushed bid
// raises a desktop notification (through the desktop's notification service) rather than a
// card read aloud where nobody sees it, and its click brings the window there and opens the bid.
TEST_F(RaiseWindowAsTheProgram, ABidWhileTheWindowIsOnAnotherDesktopRaisesANotificationWhoseClickBringsItBack)
{
    apptest::ProgramNotifications program([this] { return delegate->currentPage(); });
    ASSERT_TRUE(program.start()) << qPrintable(program.bus.errorText());
    kit::test::RecordingNotificationService &service = *program.service;
    kit::Page *mainPage = visiblePage();

    // The window's desktop shown, then the other one.
    QString its;
    ASSERT_TRUE(kit::test::waitFor([&] {
        its = ask({QStringLiteral("get_desktop_for_window"), id});
        return its == QLatin1String("0") || its == QLatin1String("1");
    }));
    const QString other = its == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), its}));
    ASSERT_TRUE(kit::test::waitFor([&] { return life->state() != kit::ApplicationState::Background; }));
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), other}));
    ASSERT_TRUE(kit::test::waitFor([&] { return ask({QStringLiteral("get_desktop")}) == other; }));
    EXPECT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Background; }))
        << "out of sight on desktop " << qPrintable(its) << "; the life cycle says " << int(life->state());
    screenshot(QStringLiteral("away"));

    // The bid, as the push channel hands it on: with the state the life cycle gives.
    delegate->didReceiveRemoteNotification(kit::toMap(kit::json::parse(kBid)), life->state());
    ASSERT_TRUE(kit::test::waitFor([&] { return service.calls.size() == 1; })) << "a desktop notification";
    const auto call = service.calls[0];
    EXPECT_EQ(call.summary, "新订单！装修");
    EXPECT_EQ(call.body, "新订单：装修 120平米");
    EXPECT_EQ(visiblePage(), mainPage) << "nothing opens before the click";
    std::printf("notification raised while desktop %s shows: \"%s\" / \"%s\"\n",
                qPrintable(ask({QStringLiteral("get_desktop")})), qPrintable(call.summary), qPrintable(call.body));

    service.invoke(call.id); // the merchant clicks it, on the other desktop
    EXPECT_TRUE(kit::test::waitFor([&] { return ask({QStringLiteral("get_desktop")}) == its && activeHere(); }))
        << "desktop " << qPrintable(ask({QStringLiteral("get_desktop")})) << ", active "
        << qPrintable(ask({QStringLiteral("getactivewindow")})) << ", ours " << qPrintable(id);
    EXPECT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Active; }));
    EXPECT_TRUE(kit::test::waitFor([&] { return visiblePage() != mainPage; })) << "the bid's detail page";
    EXPECT_TRUE(kit::test::waitFor([&] { return service.closedByCall.contains(call.id); })) << "taken off the desktop";
    std::printf("after the click: desktop %s shows, the window is active there: %s\n",
                qPrintable(ask({QStringLiteral("get_desktop")})), activeHere() ? "yes" : "no");
    screenshot(QStringLiteral("raised"));
}

namespace {

// The program's life cycle, and a control over the whole of its window that counts its taps:
// whatever a click on the window would press.
class WindowInSight : public RaiseWindowAsTheProgram {
protected:
    void SetUp() override
    {
        RaiseWindowAsTheProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        control = new kit::Button(window());
        control->setGeometry(window()->rect());
        control->show();
        control->raise();
        QObject::connect(control, &kit::Control::touchUpInside, [this] { ++taps; });
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Active; }));
        time.advance(1);
    }
    // Another program's window over the whole screen, in front and holding the focus.
    void coverWithAnotherProgram() { startAnotherProgram(QRect(0, 0, 1600, 1200)); }
    // Another program's window at `place`, in front and holding the focus.
    void startAnotherProgram(const QRect &place)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(BELVIX_BARE_WINDOW), QStringList());
        ASSERT_TRUE(other.waitForStarted());
        const QString otherPid = QString::number(other.processId());
        ASSERT_TRUE(kit::test::waitFor([&] {
            otherId = ask({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"), otherPid, QStringLiteral("--name"), QStringLiteral("^bare$")});
            return !otherId.isEmpty() && ask({QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")}) == otherPid;
        }, 30000));
        otherId = otherId.section(u'\n', 0, 0);
        ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), otherId, QString::number(place.x()), QString::number(place.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), otherId, QString::number(place.width()), QString::number(place.height())}));
    }
    void uncover()
    {
        other.kill();
        other.waitForFinished();
    }
    void TearDown() override
    {
        if (other.state() != QProcess::NotRunning) uncover();
        RaiseWindowAsTheProgram::TearDown();
    }
    // A click at the middle of the window, made now.
    void click() { kit::test::windowClick(control); }
    // Clicks 0.1 s and 0.6 s after the window came back into sight: the first acts unless a card
    // came while it was away, the second acts. `before`: the taps counted before.
    void clickAfterTheReturn(int before, bool cardCame)
    {
        time.advance(0.1);
        click();
        EXPECT_EQ(taps, before + (cardCame ? 0 : 1)) << "0.1 s after it came back into sight";
        time.advance(kit::InputFence::kUnaskedSettleSeconds);
        click();
        EXPECT_EQ(taps, before + (cardCame ? 1 : 2)) << "0.6 s after";
        time.advance(1);
    }

    kit::Button *control = nullptr;
    int taps = 0;
    QProcess other;
    QString otherId; // its window's X id
};

} // namespace

// Wholly covered by another program's window, the window is out of the merchant's sight: a bid
// that comes then raises a desktop notification, as it does for a window on another desktop.
// Uncovered, what he saw before takes his clicks at once; what came meanwhile (a card) holds them
// half a second, as a card that came by itself does, and then takes them.
TEST_F(WindowInSight, CoveredByAnotherProgramsWindowItIsAwayAndUncoveredOnlyWhatCameMeanwhileHoldsClicks)
{
    apptest::ProgramNotifications program([this] { return delegate->currentPage(); });
    ASSERT_TRUE(program.start()) << qPrintable(program.bus.errorText());
    click();
    ASSERT_EQ(taps, 1) << "in sight, a click acts";

    for (const bool cardCame : {false, true}) {
        SCOPED_TRACE(cardCame ? "a card came meanwhile" : "nothing changed");
        const int before = taps;
        coverWithAnotherProgram();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Background; }))
            << "covered; the life cycle says " << int(life->state());
        screenshot(QStringLiteral("covered"));
        if (cardCame) {
            delegate->didReceiveRemoteNotification(kit::toMap(kit::json::parse(kBid)), life->state());
            EXPECT_TRUE(kit::test::waitFor([&] { return program.service->calls.size() == 1; })) << "a desktop notification";
            kit::InputFence::shared()->pageChanging(nullptr, control, kit::InputFence::Coming::ByItself);
        }

        time.advance(5);
        uncover();
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() != kit::ApplicationState::Background; }));
        clickAfterTheReturn(before, cardCame);
    }
}

// Back from another desktop, the window takes the merchant's click at once on what he saw before
// he left; what came meanwhile holds his clicks half a second.
TEST_F(WindowInSight, BackFromAnotherDesktopOnlyWhatCameMeanwhileHoldsClicks)
{
    QString its;
    ASSERT_TRUE(kit::test::waitFor([&] {
        its = ask({QStringLiteral("get_desktop_for_window"), id});
        return its == QLatin1String("0") || its == QLatin1String("1");
    }));
    const QString other = its == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    for (const bool cardCame : {false, true}) {
        SCOPED_TRACE(cardCame ? "a card came meanwhile" : "nothing changed");
        const int before = taps;
        ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), other}));
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Background; }));
        if (cardCame) kit::InputFence::shared()->pageChanging(nullptr, control, kit::InputFence::Coming::ByItself);
        time.advance(5);
        ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), its}));
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() != kit::ApplicationState::Background; }));
        clickAfterTheReturn(before, cardCame);
    }
}

namespace {

// The same windows under a compositing manager (picom), which draws every window off screen: the
// X server never says that a window is covered, and only the window with the focus is surely
// before the merchant. Ours stands at the right, another program's beside it holds the focus.
class UnderACompositor : public WindowInSight {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
            GTEST_SKIP() << "picom is not installed: no compositing manager";
        WindowInSight::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        compositor.start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender"),
                                                   QStringLiteral("--config"), QStringLiteral("/dev/null")});
        ASSERT_TRUE(compositor.waitForStarted());
        ASSERT_TRUE(kit::test::waitFor([] { return kit::WindowSight::shared()->guessesCover(); }, 30000))
            << "picom composites the screen";
        ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), id, QStringLiteral("700"), QStringLiteral("0")}));
        startAnotherProgram(QRect(0, 0, 600, 700));
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override
    {
        if (compositor.state() != QProcess::NotRunning) {
            compositor.terminate();
            if (!compositor.waitForFinished(10000)) {
                compositor.kill();
                compositor.waitForFinished();
            }
        }
        WindowInSight::TearDown();
    }
    // The merchant brings our window forward (from the keyboard or the task bar).
    void bringForward()
    {
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), id}));
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Active; }));
    }
    // And goes back to the other program.
    void backToTheOther()
    {
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), otherId}));
        ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Inactive; }));
    }

    QProcess compositor;
};

} // namespace

// Beside the program that has the focus, the window is in sight for all the app does: it stays in
// the foreground, and a new bid pops up as its card. Since the window may be covered, the desktop
// tells of the bid too; the notification goes once the window comes forward with the card up.
TEST_F(UnderACompositor, BesideTheFocusedProgramABidPopsUpAndTheDesktopTellsOfItToo)
{
    registerGrab(); // the pop-up's cards
    apptest::ProgramNotifications program([this] { return delegate->currentPage(); });
    ASSERT_TRUE(program.start()) << qPrintable(program.bus.errorText());
    ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Inactive; }))
        << "beside the other program; the life cycle says " << int(life->state());
    kit::test::waitFor([] { return false; }, 500); // what the window manager and picom do next
    EXPECT_EQ(life->state(), kit::ApplicationState::Inactive) << "still in the foreground";
    screenshot(QStringLiteral("beside"));

    delegate->didReceiveRemoteNotification(kit::toMap(kit::json::parse(kBid)), life->state());
    ASSERT_TRUE(kit::test::waitFor([] { return grabtest::popUpCard() && grabtest::popUpCard()->isVisible(); }))
        << "its card pops up";
    ASSERT_TRUE(kit::test::waitFor([&] { return program.service->calls.size() == 1; })) << "and a desktop notification";
    EXPECT_EQ(program.service->calls[0].summary, "新订单！装修");
    kit::test::drainEvents();
    screenshot(QStringLiteral("card"));
    EXPECT_TRUE(program.service->closedByCall.isEmpty()) << "not before the merchant brings the window forward";

    bringForward();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(kit::test::waitFor([&] { return program.service->closedByCall.size() == 1; }))
        << "the card was before him";
}

// What came while another program had the focus (a card) holds the clicks made once the window
// comes forward, half a second; a click made on the window before (the merchant watching it
// beside his other work) acts, and so do those after it.
TEST_F(UnderACompositor, WhatCameWhileTheWindowWasNotActiveHoldsClicksOnceItComesForward)
{
    ASSERT_TRUE(kit::test::waitFor([&] { return life->state() == kit::ApplicationState::Inactive; }));
    kit::InputFence::shared()->pageChanging(nullptr, control, kit::InputFence::Coming::ByItself);
    time.advance(5);
    bringForward();
    ASSERT_FALSE(HasFatalFailure());
    time.advance(0.1);
    click();
    EXPECT_EQ(taps, 0) << "0.1 s after it came forward";
    time.advance(kit::InputFence::kUnaskedSettleSeconds);
    click();
    EXPECT_EQ(taps, 1) << "0.6 s after";

    time.advance(1);
    backToTheOther();
    ASSERT_FALSE(HasFatalFailure());
    kit::InputFence::shared()->pageChanging(nullptr, control, kit::InputFence::Coming::ByItself);
    time.advance(1);
    click();
    EXPECT_EQ(taps, 2) << "a click on the card beside the other program";
    bringForward();
    ASSERT_FALSE(HasFatalFailure());
    time.advance(0.1);
    click();
    EXPECT_EQ(taps, 3) << "0.1 s after it came forward: he was looking at it";
}
