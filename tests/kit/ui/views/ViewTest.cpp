/*
 * Checks how kit::View paints, clips, orders and hit-tests its subviews, plus the display scale
 * default and how fractional frames map to widget pixels. Painting is read back as pixel colours
 * from a screenshot of the root, and hit-testing through childAt and simulated taps. Each test
 * builds a root View on the stack and adds subviews made with new. Only the view taken out with
 * removeFromSuperview is deleted by the test itself.
 */
#include "kit/ui/Display.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include "../UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Takes a new screenshot on every call, so each check after a setter sees the view's current
// state.
QColor pixel(QWidget *w, int x, int y) { return kit::ui::screenshot(w).pixelColor(x, y); }

} // namespace

TEST(View, PaintsBackgroundCornersBorderAndAlpha)
{
    kit::View root;
    root.setFrame({0, 0, 100, 100});
    root.setBackgroundColor(Qt::white);
    auto *card = new kit::View;
    root.addSubview(card);
    card->setFrame({10, 10, 80, 60});
    card->setBackgroundColor(kit::rgb(255, 0, 0));
    card->setCornerRadius(10);
    card->setBorder(2, kit::rgb(0, 0, 255));

    EXPECT_EQ(pixel(&root, 50, 40), QColor(255, 0, 0));   // inside
    // (11, 11) lies inside the 10 pt corner radius of a card whose corner is at (10, 10), so the
    // rounding shows the root's white there.
    EXPECT_EQ(pixel(&root, 11, 11), QColor(Qt::white));   // cut corner
    // y = 10 is the card's top edge, which falls within its 2 px blue border.
    EXPECT_EQ(pixel(&root, 50, 10), QColor(0, 0, 255));   // border along the top
    EXPECT_EQ(pixel(&root, 5, 5), QColor(Qt::white));     // outside

    card->setAlpha(0.5);
    // Red at alpha 0.5 over white keeps red at 255 and gives green about 255 × 0.5 ≈ 128; the
    // tolerances allow for rounding in the blend.
    const QColor half = pixel(&root, 50, 40);
    EXPECT_NEAR(half.red(), 255, 2);
    EXPECT_NEAR(half.green(), 128, 3);
    card->setAlpha(1);
    EXPECT_EQ(pixel(&root, 50, 40), QColor(255, 0, 0));

    card->setHidden(true);
    // A hidden card paints nothing, so the root's background shows through.
    EXPECT_EQ(pixel(&root, 50, 40), QColor(Qt::white));
}

TEST(View, ClipsSubviewsToRoundedBoundsOnlyWhenAsked)
{
    kit::View root;
    root.setFrame({0, 0, 60, 60});
    root.setBackgroundColor(Qt::white);
    auto *frame = new kit::View;
    root.addSubview(frame);
    frame->setFrame({0, 0, 60, 60});
    frame->setCornerRadius(20);
    auto *fill = new kit::View;
    frame->addSubview(fill);
    fill->setFrame({0, 0, 60, 60});
    fill->setBackgroundColor(Qt::black);

    // Without clipping, the black fill paints over the frame's rounded corner at (1, 1).
    EXPECT_EQ(pixel(&root, 1, 1), QColor(Qt::black));
    frame->setClipsToBounds(true);
    // With clipping on, (1, 1) lies outside the 20 pt radius and shows white, while the centre
    // stays black.
    EXPECT_EQ(pixel(&root, 1, 1), QColor(Qt::white));
    EXPECT_EQ(pixel(&root, 30, 30), QColor(Qt::black));
}

TEST(View, StackingOrderTagsAndInsertion)
{
    kit::View root;
    root.setFrame({0, 0, 50, 50});
    auto *a = new kit::View;
    auto *b = new kit::View;
    auto *c = new kit::View;
    for (auto *v : {a, b, c}) {
        root.addSubview(v);
        v->setFrame({0, 0, 50, 50});
    }
    a->setTag(7);
    b->setTag(8);
    // With equal frames, the last view added is the one hit.
    EXPECT_EQ(root.childAt(10, 10), c);
    root.bringSubviewToFront(a);
    EXPECT_EQ(root.childAt(10, 10), a);
    // Sending a to the back puts it under b and c, so c is on top again.
    root.sendSubviewToBack(a);
    EXPECT_EQ(root.childAt(10, 10), c);
    EXPECT_EQ(root.viewWithTag(8), b);
    EXPECT_EQ(root.viewWithTag(99), nullptr);

    // An index past the end puts the view on top (a page's banner at index 2000).
    auto *banner = new kit::View;
    root.insertSubview(banner, 2000);
    banner->setFrame({0, 0, 50, 50});
    EXPECT_EQ(root.childAt(10, 10), banner);
    auto *under = new kit::View;
    root.insertSubview(under, 0);
    // Index 0 is the first entry in subviews(), the bottom of the stacking order.
    EXPECT_EQ(root.subviews().first(), under);
    auto *above = new kit::View;
    root.insertSubviewAbove(above, a);
    const auto order = root.subviews();
    EXPECT_EQ(order.indexOf(above), order.indexOf(a) + 1);

    // The test deletes c itself once it is detached; the views still attached are left with root.
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    delete c;
}

TEST(View, TouchesFallThroughViewsThatTakeNoInteraction)
{
    kit::View root;
    root.setFrame({0, 0, 100, 100});
    auto *button = new kit::Button;
    root.addSubview(button);
    button->setFrame({0, 0, 100, 100});
    int taps = 0;
    QObject::connect(button, &kit::Button::touchUpInside, [&] { ++taps; });
    auto *cover = new kit::View;
    root.addSubview(cover);
    cover->setFrame({0, 0, 100, 100});

    // A view on top takes the touch even though it does nothing with it.
    kit::test::tap(&root, {50, 50});
    // Only the cover's interaction setting and alpha change between taps, so the count shows when
    // a touch gets through to the button.
    EXPECT_EQ(taps, 0);
    cover->setUserInteractionEnabled(false);
    kit::test::tap(&root, {50, 50});
    EXPECT_EQ(taps, 1);
    cover->setUserInteractionEnabled(true);
    // Alpha 0 also lets the touch through, even with interaction enabled.
    cover->setAlpha(0);
    kit::test::tap(&root, {50, 50});
    EXPECT_EQ(taps, 2);
}

TEST(Display, ScaleIsTwoUnlessSet)
{
    EXPECT_EQ(kit::Display::scale(), 2);
    kit::Display::setScale(0); // ignored
    EXPECT_EQ(kit::Display::scale(), 2);
    kit::Display::setScale(3);
    EXPECT_EQ(kit::Display::scale(), 3);
    // Puts the scale back to 2 so later tests in the process see the default.
    kit::Display::setScale(2);
}

TEST(View, ExactFramesKeepFractionsAndHairlines)
{
    kit::View root;
    root.setFrame({0, 0, 100, 100});
    auto *line = new kit::View;
    root.addSubview(line);
    line->setFrame({10.25, 20.5, 50, 0.5});
    EXPECT_EQ(line->frame(), QRectF(10.25, 20.5, 50, 0.5));
    EXPECT_EQ(line->geometry().height(), 1); // a hairline keeps one pixel
    // Neighbours sharing a fractional edge still touch.
    auto *left = new kit::View, *right = new kit::View;
    root.addSubview(left);
    root.addSubview(right);
    left->setFrame({0, 0, 33.4, 10});
    right->setFrame({33.4, 0, 33.3, 10});
    // QRect::right() is left + width − 1, so the check means the two geometries neither leave a
    // gap nor overlap at the shared edge 33.4.
    EXPECT_EQ(left->geometry().right() + 1, right->geometry().left());
    // A geometry changed behind the view's back wins over the remembered frame.
    line->setGeometry(1, 2, 3, 4);
    EXPECT_EQ(line->frame(), QRectF(1, 2, 3, 4));
}
