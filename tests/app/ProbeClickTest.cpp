#include "probe/ClickInSight.h"

#include "support/ProcessEvents.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

// The probe is the benchmarks' merchant: it clicks only what a person can click, what has been
// in sight for a moment with nothing over it. A click made through a card, or the moment a card
// has gone, is one that no merchant makes, and a program right to take no such click would look
// as if it lost what came.

namespace {

using probe::ClickInSight;

constexpr qint64 kMs = 1000000;

// Time that moves only when told.
class StepClock : public probe::ProbeClock {
public:
    qint64 nanoseconds() override { return now_; }
    void singleShot(qint64 ns, QObject *context, std::function<void()> fn) override
    {
        waits_.push_back({now_ + ns, context, std::move(fn)});
    }
    // Moves on by `ms`, running every wait that falls due, in order of its time.
    void advanceMs(qint64 ms)
    {
        const qint64 end = now_ + ms * kMs;
        for (;;) {
            auto next = waits_.end();
            for (auto it = waits_.begin(); it != waits_.end(); ++it)
                if (it->due <= end && (next == waits_.end() || it->due < next->due)) next = it;
            if (next == waits_.end()) break;
            const Wait wait = std::move(*next);
            waits_.erase(next);
            now_ = std::max(now_, wait.due);
            if (wait.context) wait.fn();
        }
        now_ = end;
        kit::test::drainEvents();
    }

private:
    struct Wait {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 now_ = 5000 * kMs * 1000; // far from 0, which stands for "not in sight yet"
    std::vector<Wait> waits_;
};

// A window with a dialog's button in its middle and, over the whole window, a pop-up that is
// hidden until a test shows it.
class ProbeClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(375, 667);
        button = new QPushButton(QStringLiteral("暂不设置"), &window);
        button->setGeometry(100, 300, 175, 44);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        popUp = new QWidget(&window);
        popUp->setGeometry(window.rect());
        popUp->hide();
        window.show();
        kit::test::drainEvents();
    }
    void showPopUp(bool shown)
    {
        popUp->setVisible(shown);
        kit::test::drainEvents();
    }
    void clickButton()
    {
        ClickInSight::start(button, nullptr, probe::kLookNs, clock, [this](ClickInSight::Outcome o) { outcomes.push_back(o); });
        kit::test::drainEvents();
    }

    QWidget window;
    QPushButton *button = nullptr;
    QWidget *popUp = nullptr;
    StepClock clock;
    int clicks = 0;
    std::vector<ClickInSight::Outcome> outcomes;
};

} // namespace

TEST_F(ProbeClick, ADialogUnderThePopUpIsClickedOnlyOnceThePopUpHasGoneAndItHasStoodInSight)
{
    showPopUp(true); // the bid's card came over the main page's reminder
    clickButton();
    clock.advanceMs(2500);
    EXPECT_EQ(clicks, 0) << "clicked through the card";

    showPopUp(false); // the merchant closed the card: now he sees the reminder
    clock.advanceMs(999);
    EXPECT_EQ(clicks, 0) << "clicked the moment the card had gone";
    clock.advanceMs(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(outcomes, std::vector{ClickInSight::Outcome::Clicked});
}

TEST_F(ProbeClick, SomethingThatComesOverTheTargetWhileItWaitsStartsItsLookAgain)
{
    clickButton();
    clock.advanceMs(600);
    showPopUp(true);
    clock.advanceMs(200);
    showPopUp(false);
    clock.advanceMs(999);
    EXPECT_EQ(clicks, 0) << "the time under the pop-up counted as time in sight";
    clock.advanceMs(1);
    EXPECT_EQ(clicks, 1);
}

// The benchmark tells a click that acted on nothing from one that was not made: a press that a
// filter of the program takes on its way never comes to the button.
TEST_F(ProbeClick, APressTheProgramTakesOnItsWayIsToldAsDropped)
{
    struct TakesPresses : QObject {
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::MouseButtonPress; }
    };
    const struct {
        bool taken;
        ClickInSight::Outcome outcome;
        int clicks;
    } rows[] = {{false, ClickInSight::Outcome::Clicked, 1}, {true, ClickInSight::Outcome::Dropped, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.taken ? "taken" : "not taken");
        TakesPresses filter;
        if (row.taken) qApp->installEventFilter(&filter);
        clicks = 0;
        outcomes.clear();
        clickButton();
        clock.advanceMs(1000);
        qApp->removeEventFilter(&filter);
        EXPECT_EQ(outcomes, std::vector{row.outcome});
        EXPECT_EQ(clicks, row.clicks);
    }
}
