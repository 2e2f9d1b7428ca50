/*
 * Drives the shared kit::Keyboard and checks its will/did show and hide signals and how endEditing
 * drops focus. A fixture records each signal as "name height duration" in a log, and the tests
 * compare that log as one joined string. Because Keyboard::shared() outlives every test, SetUp and
 * TearDown connect and disconnect the recorders and leave the panel hidden with no field editing.
 */
#include "kit/ui/windows/Keyboard.h"
#include "kit/ui/windows/Window.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct KeyboardFixture : ::testing::Test {
    kit::Window window;
    QLineEdit *name = new QLineEdit(&window);
    QLineEdit *password = new QLineEdit(&window);
    QPushButton *button = new QPushButton("登录", &window);
    QStringList log;
    // The connections are kept so TearDown can cut them; otherwise the lambdas capturing this
    // would fire into a destroyed fixture in later tests.
    QList<QMetaObject::Connection> connections;

    void SetUp() override
    {
        button->setFocusPolicy(Qt::StrongFocus);
        auto &k = kit::Keyboard::shared();
        // Builds one slot per signal name; each appends the name with the height and duration it
        // receives.
        auto rec = [this](const char *what) {
            return [this, what](int height, double duration) {
                log << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(height).arg(duration);
            };
        };
        connections << QObject::connect(&k, &kit::Keyboard::willShow, rec("willShow"));
        connections << QObject::connect(&k, &kit::Keyboard::didShow, rec("didShow"));
        connections << QObject::connect(&k, &kit::Keyboard::willHide, rec("willHide"));
        connections << QObject::connect(&k, &kit::Keyboard::didHide, rec("didHide"));
        window.makeKeyAndVisible();
        QApplication::setActiveWindow(&window);
        // Starts each test with no field editing and an empty log, so showing the window leaves no
        // entries.
        kit::Keyboard::endEditing();
        log.clear();
    }
    std::string text() const { return log.join(" | ").toStdString(); }
    void TearDown() override
    {
        for (auto &c : connections) QObject::disconnect(c);
        // Reports the panel hidden so the next test starts from the hidden state.
        kit::Keyboard::shared().panelChanged(false, 0);
        kit::Keyboard::endEditing();
    }
};

TEST_F(KeyboardFixture, AFocusedFieldShowsNothingWithoutAnOnScreenPanel)
{
    name->setFocus();
    // Moving focus between text fields emits nothing: isShown and the signals follow only
    // panelChanged.
    password->setFocus();
    EXPECT_TRUE(password->hasFocus());
    EXPECT_FALSE(kit::Keyboard::shared().isShown());
    EXPECT_TRUE(log.isEmpty()) << text();
    kit::Keyboard::endEditing(&window);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    button->setFocus();
    kit::Keyboard::endEditing(); // a button takes no text: it keeps its focus
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(KeyboardFixture, FollowsThePlatformsInputPanel)
{
    auto &k = kit::Keyboard::shared();
    k.panelChanged(true, 260);
    k.panelChanged(true, 260); // still shown: nothing
    EXPECT_TRUE(k.isShown());
    EXPECT_EQ(k.height(), 260);
    k.panelChanged(false, 0);
    EXPECT_FALSE(k.isShown());
    // Here each did signal is logged right after its will signal, before the next change.
    EXPECT_EQ(text(), "willShow 260 0.25 | didShow 260 0.25 | willHide 260 0.25 | didHide 260 0.25");
}

TEST_F(KeyboardFixture, DidSignalsComeAfterTheAnimationDuration)
{
    kit::test::ManualTime time;
    // With ManualTime and AnimationFactor(1.0) in place, the did signal waits the 0.25 s duration
    // and only arrives when time is advanced.
    kit::test::AnimationFactor animated(1.0);
    auto &k = kit::Keyboard::shared();
    k.panelChanged(true, 216);
    EXPECT_EQ(text(), "willShow 216 0.25");
    time.advance(0.25);
    EXPECT_EQ(log.last(), "didShow 216 0.25");

    log.clear();
    k.panelChanged(false, 0);
    k.panelChanged(true, 216); // shown again before the hide finished: the hide completes first
    EXPECT_EQ(text(), "willHide 216 0.25 | didHide 216 0.25 | willShow 216 0.25");
    time.advance(0.25);
    EXPECT_EQ(log.last(), "didShow 216 0.25");
}

} // namespace
