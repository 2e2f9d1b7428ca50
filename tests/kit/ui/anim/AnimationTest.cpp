/*
 * Checks the animation module against a manual clock. Each test passes `animate()` a block that
 * sets a view's alpha, frame, transform or a named property, then steps the clock and checks the
 * in-between values and the completion callback. The fixture gives every test a 375×667 parent
 * holding a 100×100 view. AnimationFactor objects set the duration factor for the scope of one
 * test. With the test main's factor of zero, changes land at once and completions run inside
 * `animate()`.
 */
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// `time` is declared before `parent`, so the widgets are destroyed first and the clock outlives
// them; `view` is owned and deleted by `parent`.
struct AnimationFixture : ::testing::Test {
    kit::test::ManualTime time;
    QWidget parent;
    QWidget *view = new QWidget(&parent);
    void SetUp() override
    {
        parent.resize(375, 667);
        view->setGeometry(0, 0, 100, 100);
    }
};

TEST_F(AnimationFixture, FactorZeroAppliesAtOnceAndCompletesSynchronously)
{
    ASSERT_EQ(kit::Animation::durationFactor(), 0.0); // what the test main sets
    QList<bool> completions;
    const kit::AnimationId id = kit::Animation::animate(0.3, [&] {
        kit::ui::setAlpha(view, 0.25);
        kit::ui::setFrame(view, QRect(10, 20, 30, 40));
    }, [&](bool finished) { completions << finished; });
    // With the factor at zero nothing is left running, and the test expects id 0 for such an
    // animation.
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(completions, QList<bool>{true});
    EXPECT_DOUBLE_EQ(kit::ui::alpha(view), 0.25);
    EXPECT_EQ(view->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(kit::Animation::runningCount(), 0);
}

TEST_F(AnimationFixture, SteppedWithTheManualClock)
{
    kit::test::AnimationFactor animated(1.0);
    int completions = 0;
    kit::ui::setAlpha(view, 0.0);
    kit::Animation::animate(0.3, [&] {
        kit::ui::setAlpha(view, 1.0);
        kit::ui::setFrame(view, QRect(100, 0, 100, 100));
    }, [&](bool finished) { completions += finished ? 1 : 100; });
    EXPECT_DOUBLE_EQ(kit::ui::alpha(view), 0.0); // nothing moves inside animate()
    time.advance(0.15);
    EXPECT_NEAR(kit::ui::alpha(view), 0.5, 0.02); // ease in and out: half way at half time
    // The frame's x goes from 0 to 100, so half way is 50, within 2 px.
    EXPECT_NEAR(view->x(), 50, 2);
    EXPECT_EQ(completions, 0);
    time.advance(0.15);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(kit::ui::alpha(view), 1.0);
    EXPECT_EQ(view->graphicsEffect(), nullptr); // fully opaque views carry no effect
    EXPECT_EQ(view->geometry(), QRect(100, 0, 100, 100));
    // Stepping well past the end must not call the completion a second time.
    time.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationFixture, DurationsScaleWithTheFactor)
{
    // Factor 2 stretches 0.3 s to 0.6 s: at 0.59 s it is still running, and at 0.61 s it is done.
    kit::test::AnimationFactor slow(2.0);
    bool done = false;
    kit::Animation::animate(0.3, [&] { kit::ui::setAlpha(view, 0.5); }, [&](bool) { done = true; });
    time.advance(0.59);
    EXPECT_FALSE(done);
    time.advance(0.02);
    EXPECT_TRUE(done);
}

TEST_F(AnimationFixture, TransformsScaleAndMoveTheFrameAboutItsCentre)
{
    view->setGeometry(0, 0, 375, 667);
    // Scale 0.9, then move 281.25 px in the scaled space: the frame shrinks about its centre
    // and shifts by 0.9 × 281.25.
    kit::ui::setTransform(view, QTransform().scale(0.9, 0.9).translate(281.25, 0));
    const QRect f = view->geometry();
    // 375 × 0.9 = 337.5 rounds to 338, and 667 × 0.9 = 600.3 rounds to 600.
    EXPECT_EQ(f.size(), QSize(338, 600));
    EXPECT_NEAR(f.x(), 18.75 + 253.125, 1);
    // Shrinking about the centre moves y down by (667 − 600.3) / 2 = 33.35; the translation has no
    // y part.
    EXPECT_NEAR(f.y(), 33.35, 1);
    // `identityFrame` still reports the untransformed frame while a transform is applied.
    EXPECT_EQ(kit::ui::identityFrame(view), QRect(0, 0, 375, 667));

    kit::ui::setTransform(view, QTransform());
    EXPECT_EQ(view->geometry(), QRect(0, 0, 375, 667));
    EXPECT_TRUE(kit::ui::transform(view).isIdentity());
}

TEST_F(AnimationFixture, ANewAnimationOfTheSamePropertyTakesOver)
{
    kit::test::AnimationFactor animated(1.0);
    QList<QString> done;
    kit::Animation::animate(1.0, [&] { kit::ui::setAlpha(view, 0.0); }, [&](bool f) { done << QString("first %1").arg(f); });
    time.advance(0.5);
    const double midway = kit::ui::alpha(view);
    kit::Animation::animate(1.0, [&] { kit::ui::setAlpha(view, 1.0); }, [&](bool f) { done << QString("second %1").arg(f); });
    // The interrupted first animation reports `finished` as false, which `arg` prints as 0, at the
    // moment the second one starts.
    EXPECT_EQ(done, QList<QString>{"first 0"});
    EXPECT_DOUBLE_EQ(kit::ui::alpha(view), midway); // starts from where the first one was
    time.advance(1.0);
    EXPECT_EQ(done, (QList<QString>{"first 0", "second 1"}));

    // finish() jumps to the end, cancel() stops where it is.
    const kit::AnimationId a = kit::Animation::animate(1.0, [&] { kit::ui::setFrame(view, QRect(0, 0, 200, 200)); }, {});
    kit::Animation::finish(a);
    EXPECT_EQ(view->size(), QSize(200, 200));
    const kit::AnimationId b = kit::Animation::animate(1.0, [&] { kit::ui::setFrame(view, QRect(0, 0, 100, 100)); }, {});
    time.advance(0.5);
    kit::Animation::cancel(b);
    time.advance(1.0);
    // `b` runs from 200 to 100; at half time the ease is half way, giving 150, and cancel leaves
    // it there.
    EXPECT_EQ(view->size(), QSize(150, 150));
    EXPECT_FALSE(kit::Animation::isRunning(b));
}

TEST_F(AnimationFixture, LayoutChangesAndAnyPropertyAnimate)
{
    kit::test::AnimationFactor animated(1.0);
    // A banner slot above a table: growing the slot pushes the table down, gradually.
    auto *layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *slot = new QWidget;
    auto *table = new QWidget;
    slot->setFixedHeight(0);
    layout->addWidget(slot);
    layout->addWidget(table);
    parent.show();
    layout->activate();
    ASSERT_EQ(table->y(), 0);

    bool done = false;
    // Growing the slot from 0 to 45 inside the block moves the table's y over 0.2 s, so it reaches
    // about 22 at 0.1 s.
    kit::Animation::animateLayout(&parent, 0.2, [&] { slot->setFixedHeight(45); }, [&](bool) { done = true; });
    EXPECT_EQ(table->y(), 0);
    time.advance(0.1);
    EXPECT_NEAR(table->y(), 22, 2);
    time.advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(table->y(), 45);

    parent.setProperty("level", 0.0);
    // `setAnimatedProperty` interpolates a dynamic property, so "level" runs from 0 to 10 and
    // reads 5 at half time.
    kit::Animation::animate(1.0, [&] { kit::ui::setAnimatedProperty(&parent, "level", 10.0); });
    time.advance(0.5);
    EXPECT_NEAR(parent.property("level").toDouble(), 5.0, 0.1);
    time.advance(0.5);
    EXPECT_DOUBLE_EQ(parent.property("level").toDouble(), 10.0);
}

} // namespace
