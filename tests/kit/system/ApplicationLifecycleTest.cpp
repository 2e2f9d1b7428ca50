/*
 * Tests the application life cycle and the driver that moves it from the app's windows. SignalLog
 * turns every signal into a word and stateChanged into the state's number, so a test can compare
 * the exact order of will signals, state changes and did signals. Tests set the starting state
 * before attaching a log, so only the move under test is recorded. Besides plain moves, they cover
 * a move asked for from inside a signal, a single terminate, launch options kept once, and window
 * activation and minimising driving the states.
 */
#include "kit/system/ApplicationLifecycle.h"
#include "kit/system/WindowLifecycleDriver.h"
#include "support/ProcessEvents.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace kit;

namespace {

// Every signal of a life cycle as a word, in order; stateChanged as its number.
struct SignalLog {
    // The lambdas capture this; making the log's own context the receiver of every connection
    // drops them all when the log is destroyed, so a lifecycle that outlives the log never writes
    // into it.
    explicit SignalLog(ApplicationLifecycle &life)
    {
        // From the table below, 0 is Active, 1 Inactive and 2 Background.
        QObject::connect(&life, &ApplicationLifecycle::stateChanged, &context,
                         [this](ApplicationState s) { words << QString::number(int(s)); });
        QObject::connect(&life, &ApplicationLifecycle::didBecomeActive, &context, [this] { words << "didBecomeActive"; });
        QObject::connect(&life, &ApplicationLifecycle::willResignActive, &context, [this] { words << "willResignActive"; });
        QObject::connect(&life, &ApplicationLifecycle::didEnterBackground, &context, [this] { words << "didEnterBackground"; });
        QObject::connect(&life, &ApplicationLifecycle::willEnterForeground, &context, [this] { words << "willEnterForeground"; });
        QObject::connect(&life, &ApplicationLifecycle::willTerminate, &context, [this] { words << "willTerminate"; });
    }
    // Hands over what was logged and empties it, so each check sees only the signals since the
    // last take.
    QStringList take() { return std::exchange(words, {}); }

    QObject context;
    QStringList words;
};

TEST(ApplicationLifecycle, MovesStepByStepThroughInactiveWithWillBeforeAndDidAfter)
{
    using S = ApplicationState;
    const struct {
        S from, to;
        QStringList signalWords;
    } rows[] = {
        {S::Inactive, S::Active, {"0", "didBecomeActive"}},
        {S::Active, S::Inactive, {"willResignActive", "1"}},
        {S::Inactive, S::Background, {"2", "didEnterBackground"}},
        {S::Background, S::Inactive, {"willEnterForeground", "1"}},
        {S::Active, S::Background, {"willResignActive", "1", "2", "didEnterBackground"}},
        {S::Background, S::Active, {"willEnterForeground", "1", "0", "didBecomeActive"}},
        {S::Active, S::Active, {}},
    };
    for (const auto &row : rows) {
        // A fresh lifecycle for each row; the log is attached only after the move to row.from, so
        // the set-up signals stay out of the expected words.
        ApplicationLifecycle life;
        life.moveTo(row.from);
        SignalLog log(life);
        life.moveTo(row.to);
        EXPECT_EQ(log.take(), row.signalWords) << int(row.from) << "->" << int(row.to);
        EXPECT_EQ(life.state(), row.to);
    }
}

TEST(ApplicationLifecycle, AMoveAskedForInsideASignalContinuesFromWhereItStands)
{
    ApplicationLifecycle life;
    life.moveTo(ApplicationState::Active);
    SignalLog log(life);
    QObject context;
    // This asks for Background while the first move still stands at Active; the log shows the
    // Inactive step finishing ("1") before the walk goes on to Background, and the next handler's
    // request then climbs back through Inactive to Active.
    QObject::connect(&life, &ApplicationLifecycle::willResignActive, &context, [&] { life.moveTo(ApplicationState::Background); });
    QObject::connect(&life, &ApplicationLifecycle::didEnterBackground, &context, [&] {
        // Drops both handlers of the local context, not the log's, so each of them asks for one
        // move only.
        QObject::disconnect(&life, nullptr, &context, nullptr);
        life.moveTo(ApplicationState::Active);
    });
    life.moveTo(ApplicationState::Inactive);
    EXPECT_EQ(log.take(), (QStringList{"willResignActive", "1", "2", "didEnterBackground", "willEnterForeground", "1", "0",
                                       "didBecomeActive"}));
    EXPECT_EQ(life.state(), ApplicationState::Active);
}

TEST(ApplicationLifecycle, TerminatesOnceAndGivesTheLaunchOptionsOnce)
{
    ApplicationLifecycle life;
    SignalLog log(life);
    // The second terminate adds no willTerminate.
    life.terminate();
    life.terminate();
    EXPECT_EQ(log.take(), QStringList{"willTerminate"});
    EXPECT_TRUE(life.isTerminating());

    life.setLaunchOption(ApplicationLifecycle::kRemoteNotificationKey, QVariantMap{{"aps", 1}});
    life.setLaunchOption(ApplicationLifecycle::kRemoteNotificationKey, QVariantMap{{"aps", 2}}); // the first stays
    EXPECT_EQ(life.takeLaunchOptions(), (QVariantMap{{ApplicationLifecycle::kRemoteNotificationKey, QVariantMap{{"aps", 1}}}}));
    // takeLaunchOptions empties what it returns.
    EXPECT_TRUE(life.takeLaunchOptions().isEmpty());
}

TEST(WindowLifecycleDriver, FollowsActivationAndMinimisingOfTheAppsWindows)
{
    ApplicationLifecycle life;
    new WindowLifecycleDriver(&life, &life);
    SignalLog log(life);
    // Lets queued window events reach the driver before the state is read.
    auto settle = [] { test::drainEvents(20); };
    settle();
    EXPECT_EQ(life.state(), ApplicationState::Inactive); // launching: no window yet

    QWidget main;
    main.resize(375, 667);
    main.show();
    main.activateWindow();
    // Activation comes from the window system some time later, so the test spins until Active and
    // prints the state reached on failure.
    ASSERT_TRUE(test::spinUntil([&] { return life.state() == ApplicationState::Active; })) << int(life.state());
    EXPECT_EQ(log.take(), (QStringList{"0", "didBecomeActive"}));

    // Focus passing to another window of the app is not leaving the app.
    QWidget dialog;
    dialog.resize(300, 200);
    dialog.show();
    dialog.activateWindow();
    settle();
    main.activateWindow();
    settle();
    dialog.hide();
    settle();
    EXPECT_EQ(life.state(), ApplicationState::Active);
    EXPECT_TRUE(log.take().isEmpty());

    // Minimising the only window shown takes the app from Active through Inactive to Background.
    main.showMinimized();
    ASSERT_TRUE(test::spinUntil([&] { return life.state() == ApplicationState::Background; })) << int(life.state());
    EXPECT_EQ(log.take(), (QStringList{"willResignActive", "1", "2", "didEnterBackground"}));

    main.showNormal();
    main.activateWindow();
    ASSERT_TRUE(test::spinUntil([&] { return life.state() == ApplicationState::Active; })) << int(life.state());
    EXPECT_EQ(log.take(), (QStringList{"willEnterForeground", "1", "0", "didBecomeActive"}));
}

} // namespace
