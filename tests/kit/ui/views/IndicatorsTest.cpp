/*
 * Checks three small indicator views, with time moved by hand. The spinner's phase advances only
 * while it animates and is visible, and stopping leaves nothing scheduled. The progress ring
 * clamps its value into 0 to 1 and paints its arc clockwise from twelve o'clock, checked by
 * sampling pixels. The badge caps and hides its count and follows the corner of the view it is
 * attached to.
 */
#include "kit/ui/Screenshot.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ProgressRing.h"

#include "support/ManualTime.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(ActivityIndicator, TurnsOnlyWhileAnimatingAndVisible)
{
    kit::test::ManualTime time;
    kit::View root;
    root.setFrame({0, 0, 100, 100});
    auto *spinner = new kit::ActivityIndicator(kit::ActivityIndicatorStyle::Gray);
    root.addSubview(spinner);
    spinner->setFrame({40, 40, 20, 20});
    root.show();
    EXPECT_TRUE(spinner->isHidden()); // hidden while stopped
    EXPECT_EQ(spinner->intrinsicContentSize(), QSizeF(20, 20));

    spinner->startAnimating();
    EXPECT_TRUE(spinner->isVisible());
    // Half a second at twelve steps a second is 6 steps.
    time.advance(0.5);
    EXPECT_EQ(spinner->phase(), 6); // twelve steps a second
    spinner->hide();
    time.advance(1);
    EXPECT_EQ(spinner->phase(), 6); // a hidden spinner does not turn
    spinner->show();
    // One twelfth of a second is one step; the hidden second added none, so the phase is 7.
    time.advance(1.0 / 12);
    EXPECT_EQ(spinner->phase(), 7);

    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    spinner->show();
    time.advance(1);
    EXPECT_EQ(spinner->phase(), 7);
    EXPECT_FALSE(spinner->isAnimating());
    // No timer is left queued once the spinner has stopped.
    EXPECT_EQ(time.scheduler->pendingCount(), 0);
}

TEST(ProgressRing, ClampsItsProgressAndFillsClockwise)
{
    kit::ProgressRing ring;
    struct Case {
        double in, out;
    } cases[] = {{0.25, 0.25}, {1.5, 1}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}};
    for (const Case &c : cases) {
        ring.setProgress(c.in);
        EXPECT_EQ(ring.progress(), c.out);
    }
    ring.setFrame({0, 0, 40, 40});
    ring.setThicknessRatio(0.2);
    ring.setTrackColor(Qt::gray);
    ring.setProgressColor(Qt::red);
    ring.setBackgroundColor(Qt::white);
    ring.setProgress(0.25); // the quarter from twelve to three o'clock
    // The centre is (20, 20); (32, 7) is 12 right and 13 up from it, about 17.7 away, so near the
    // middle line and inside the first quarter.
    const QImage shot = kit::ui::screenshot(&ring);
    // Points on the ring's middle line (radius 18): half past one is filled, half past seven
    // is track.
    EXPECT_EQ(shot.pixelColor(32, 7), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(7, 32), QColor(Qt::gray));
    EXPECT_EQ(shot.pixelColor(7, 7), QColor(Qt::gray));     // before twelve: not yet filled
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::white));   // the middle is open
}

TEST(Badge, ShowsCountsUpToItsMaximumAndHidesAtZero)
{
    kit::Badge badge;
    badge.setMaxNumber(99);
    struct Case {
        QString text, shown;
        bool visible;
    } cases[] = {{"7", "7", true}, {"150", "99+", true}, {"99", "99", true}, {"0", "0", false}, {"", "", false},
                 {"新", "新", true}};
    kit::View root;
    root.addSubview(&badge);
    root.show();
    for (const Case &c : cases) {
        badge.setText(c.text);
        EXPECT_EQ(badge.displayedText(), c.shown);
        EXPECT_EQ(badge.isVisible(), c.visible) << c.text.toStdString();
    }
    badge.setHidesWhenZero(false);
    badge.setText("0");
    EXPECT_TRUE(badge.isVisible());
    // root is declared after badge, so it is destroyed first and would delete its child; detaching
    // the stack-owned badge avoids that.
    badge.setParent(nullptr);
}

TEST(Badge, StaysCentredOnTheCornerOfItsAnchor)
{
    kit::View bar;
    bar.setFrame({0, 0, 200, 44});
    bar.setBackgroundColor(Qt::white);
    auto *button = new kit::Button;
    bar.addSubview(button);
    button->setFrame({10, 7, 30, 30});
    auto *badge = new kit::Badge;
    badge->setFontSize(10);
    badge->setBadgeColor(kit::rgb(198, 41, 48));
    badge->setBorder(1, Qt::white);
    // Centred on the button's top-right corner: x is 10 + 30 = 40, y is 7.
    badge->attachTo(button, kit::HorizontalAlignment::Right, kit::VerticalAlignment::Top);
    badge->setText("7");
    bar.show();
    EXPECT_EQ(badge->superview(), &bar); // beside the button, so it may stick out of it
    EXPECT_EQ(badge->frame().center(), QPointF(40, 7));
    button->setFrame({100, 7, 30, 30});
    EXPECT_EQ(badge->frame().center(), QPointF(130, 7));
    // Two points left of the badge's centre is still inside the badge.
    EXPECT_EQ(kit::ui::screenshot(&bar).pixelColor(128, 7), kit::rgb(198, 41, 48));
    button->hide();
    // Hiding the anchor hides the badge with it; showing it again shows the badge.
    EXPECT_FALSE(badge->isVisible());
    button->show();
    EXPECT_TRUE(badge->isVisible());
}
