#include "kit/ui/windows/Keyboard.h"
#include "kit/ui/windows/Window.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

struct KeyboardFixture : ::testing::Test {
    kit::Window window;
    QLineEdit *name = new QLineEdit(&window);
    QLineEdit *password = new QLineEdit(&window);
    QTextEdit *notes = new QTextEdit(&window);
    QPushButton *button = new QPushButton("登录", &window);
    QStringList log;
    QList<QMetaObject::Connection> connections;

    void SetUp() override
    {
        button->setFocusPolicy(Qt::StrongFocus);
        auto &k = kit::Keyboard::shared();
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
        QApplication::setActiveWindow(&window); // gives the first line edit focus
        kit::Keyboard::endEditing();
        log.clear();
    }
    std::string text() const { return log.join(" | ").toStdString(); }
    void TearDown() override
    {
        for (auto &c : connections) QObject::disconnect(c);
        kit::Keyboard::endEditing();
    }
};

TEST_F(KeyboardFixture, FollowsTextInputFocus)
{
    name->setFocus();
    EXPECT_TRUE(kit::Keyboard::shared().isShown());
    EXPECT_EQ(kit::Keyboard::shared().inputWidget(), name);
    password->setFocus(); // from one text input to another: nothing
    notes->setFocus();
    button->setFocus();
    EXPECT_FALSE(kit::Keyboard::shared().isShown());
    EXPECT_EQ(text(), "willShow 216 0.25 | didShow 216 0.25 | willHide 216 0.25 | didHide 216 0.25");

    log.clear();
    notes->setReadOnly(true);
    notes->setFocus(); // read-only text takes no input
    EXPECT_TRUE(log.isEmpty());
    password->setFocus();
    kit::Keyboard::endEditing(&window);
    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(KeyboardFixture, DidSignalsComeAfterTheAnimationDuration)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    name->setFocus();
    EXPECT_EQ(text(), "willShow 216 0.25");
    time.advance(0.25);
    EXPECT_EQ(log.last(), "didShow 216 0.25");

    log.clear();
    button->setFocus();
    name->setFocus(); // shown again before the hide finished: the hide completes first
    EXPECT_EQ(text(), "willHide 216 0.25 | didHide 216 0.25 | willShow 216 0.25");
    time.advance(0.25);
    EXPECT_EQ(log.last(), "didShow 216 0.25");
}

} // namespace
