/*
 * Checks how kit::Button picks its title, colour and background for each control state, how it
 * tracks a pointer, sizes itself and lays out its image and title. It also checks how
 * kit::SegmentedSwitch changes selection, and how controls take keyboard focus and draw a focus
 * ring. Each test builds its views locally. It observes behaviour through the UiTestSupport
 * helpers: signal counters, a scripted pointer, taps, key presses and ring probes.
 */
#include "kit/ui/Screenshot.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Image.h"
#include "kit/ui/views/SegmentedSwitch.h"

#include "../UiTestSupport.h"

#include "kit/ui/Style.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

using kit::ControlState;

// Only some states get values, so the cases show the fallbacks. Selected has no colour, so a
// selected button stays white. Disabled has no title or background, so a disabled, selected button
// shows the selected title in gray over the normal picture.
TEST(Button, PicksTheValueOfItsStateWithFallbacks)
{
    kit::Button button;
    button.setTitle("抢单");
    button.setTitle("已选", ControlState::Selected);
    button.setTitleColor(Qt::white);
    button.setTitleColor(Qt::gray, ControlState::Disabled);
    button.setTitleColor(Qt::yellow, ControlState::Highlighted);
    const kit::Image normal = kit::Image::named("kit_button");
    const kit::Image pressed = kit::Image::named("kit_button_pressed");
    ASSERT_FALSE(normal.isNull());
    button.setBackgroundImage(normal);
    button.setBackgroundImage(pressed, ControlState::Highlighted);

    struct Case {
        bool enabled, highlighted, selected;
        QString title;
        QColor color;
        kit::Image background;
    } cases[] = {
        {true, false, false, "抢单", Qt::white, normal},
        {true, true, false, "抢单", Qt::yellow, pressed},
        {true, false, true, "已选", Qt::white, normal},
        {true, true, true, "已选", Qt::yellow, pressed},  // highlighted wins over selected
        {false, false, false, "抢单", Qt::gray, normal},
        {false, false, true, "已选", Qt::gray, normal},
    };
    for (const Case &c : cases) {
        // The trace label is the three flags as digits, such as 101 for enabled, not highlighted
        // and selected.
        SCOPED_TRACE(QString("%1%2%3").arg(c.enabled).arg(c.highlighted).arg(c.selected).toStdString());
        button.setEnabled(c.enabled);
        button.setHighlighted(c.highlighted);
        button.setSelected(c.selected);
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.currentTitleColor(), c.color);
        EXPECT_TRUE(button.currentBackgroundImage() == c.background);
    }
}

TEST(Button, TouchEventsAndHighlight)
{
    // The pointer is placed in button coordinates; the root only gives the button a parent to sit
    // in.
    kit::View root;
    root.setFrame({0, 0, 200, 200});
    auto *button = new kit::Button;
    root.addSubview(button);
    button->setFrame({50, 50, 100, 40});
    auto down = kit::test::countSignal(button, &kit::Control::touchDown);
    auto inside = kit::test::countSignal(button, &kit::Control::touchUpInside);
    auto outside = kit::test::countSignal(button, &kit::Control::touchUpOutside);

    {
        kit::test::Pointer p(button, {10, 10});
        EXPECT_EQ(*down, 1);
        EXPECT_TRUE(button->isHighlighted());
        // In button coordinates the pointer reaches y 70 against a height of 40, so highlighting
        // drops while the touch continues.
        p.moveBy({0, 60}); // 50 points below the button: out
        EXPECT_FALSE(button->isHighlighted());
        // Moving up 55 brings the pointer to y 15, inside again, and highlighting returns without
        // a new touchDown.
        p.moveBy({0, -55}); // back in
        EXPECT_TRUE(button->isHighlighted());
        p.release();
    }
    EXPECT_EQ(*inside, 1);
    EXPECT_FALSE(button->isHighlighted());
    {
        kit::test::Pointer p(button, {10, 10});
        // Released at y 110, the touch ends outside, so only touchUpOutside fires.
        p.moveBy({0, 100});
        p.release();
    }
    EXPECT_EQ(*outside, 1);
    EXPECT_EQ(*inside, 1);

    // A disabled button still counts a touchDown here but never reports touchUpInside.
    button->setEnabled(false);
    kit::test::tap(button, {10, 10});
    EXPECT_EQ(*down, 2);
    EXPECT_EQ(*inside, 1);
}

TEST(Button, SizesToItsContentAndStretchesItsBackground)
{
    kit::Button button;
    // The picture is made stretchable with 15-point caps.
    const kit::Image bg = kit::Image::named("kit_button").stretchable(15, 15);
    button.setBackgroundImage(bg);
    // With no title or image, the expected intrinsic size is 30 x 30.
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(30, 30));
    button.setImage(kit::Image::named("kit_icon"));
    button.setTitle("确定");
    button.setTitleFontSize(15);
    // Adding an icon and a title widens the button but leaves the height at 30.
    const QSizeF s = button.intrinsicContentSize();
    EXPECT_GT(s.width(), 24 + 20);
    EXPECT_EQ(s.height(), 30);

    // Stretched to 200 x 40 the rounded corners keep their size: the corner stays clear and the
    // long edge is filled.
    button.setTitle(QString());
    button.setImage(kit::Image());
    button.setFrame({0, 0, 200, 40});
    button.setBackgroundColor(Qt::white);
    // At (0,0) the white background shows through the picture's rounded corner. The picture's
    // colour appears both mid-button and at x 4, inside the left cap. So stretching keeps the cap
    // and fills the long middle.
    const QImage img = kit::ui::screenshot(&button);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(100, 20), QColor(0xE1, 0x2F, 0x37));
    EXPECT_EQ(img.pixelColor(4, 20), QColor(0xE1, 0x2F, 0x37));
    // Image left of the title, the pair centred.
    button.setImage(kit::Image::named("kit_icon"));
    button.setTitle("确定");
    // The image ends where the title starts or before. The gaps left of the image and right of the
    // title match to within 1.5 points, which centres the pair in the 200-point width.
    EXPECT_LE(button.imageRect().right(), button.titleRect().left());
    EXPECT_NEAR(button.imageRect().left() - 0, 200 - button.titleRect().right(), 1.5);
    button.setContentHorizontalAlignment(kit::HorizontalAlignment::Right);
    // With right alignment, the title ends at the button's right edge.
    EXPECT_NEAR(button.titleRect().right(), 200, 0.5);
}

TEST(SegmentedSwitch, TapSelectsAndReportsOnlyUserChanges)
{
    kit::View root;
    root.setFrame({0, 0, 200, 60});
    auto *mode = new kit::SegmentedSwitch({"服务", "休息"});
    root.addSubview(mode);
    mode->setFrame({0, 0, 132, 29});
    mode->setCornerRadius(15);
    mode->setBorder(1, kit::rgb(249, 213, 215));
    auto changed = kit::test::countSignal(mode, &kit::Control::valueChanged);

    EXPECT_EQ(mode->selectedIndex(), 0);
    // Setting the index in code emits no valueChanged; only user input does.
    mode->setSelectedIndex(1);
    EXPECT_EQ(*changed, 0);
    // The indicator sits inside the 1-point border: it starts at y 1 and is 27 high, which is 29
    // minus the two borders.
    EXPECT_EQ(mode->indicatorRect(), QRectF(67, 1, 64, 27));

    // x 30 falls in the first of the two segments.
    kit::test::tap(mode, {30, 15});
    EXPECT_EQ(mode->selectedIndex(), 0);
    EXPECT_EQ(*changed, 1);
    kit::test::tap(mode, {30, 15}); // the selected segment again: nothing changes
    EXPECT_EQ(*changed, 1);
    mode->setSelectedIndex(5);
    // Index 5 is out of range for two segments and leaves no selection, reported as -1.
    EXPECT_EQ(mode->selectedIndex(), -1);

    // Sized to fit its titles.
    mode->setTitleFont(kit::systemFont(18));
    mode->sizeToFit();
    // After sizeToFit, the width exceeds twice one title's advance at 18 points, and the height
    // does not shrink below 29.
    EXPECT_GT(mode->frame().width(), 2 * QFontMetricsF(kit::systemFont(18)).horizontalAdvance("服务"));
    EXPECT_GE(mode->frame().height(), 29);
}

// Every control is a Tab stop that the keyboard presses, ringed while the keyboard is in use; a
// click takes no focus from the field being typed in.
TEST(Control, TabReachesItKeysPressItAndARingShowsWhileTheKeyboardIsUsed)
{
    kit::View window;
    window.setFrame({0, 0, 300, 200});
    // The field is a plain Qt widget parented directly to the window, and it starts with focus so
    // that Tab has somewhere to leave from.
    auto *field = new QLineEdit(&window);
    auto *button = new kit::Button;
    auto *mode = new kit::SegmentedSwitch({"服务", "休息"});
    window.addSubview(button);
    window.addSubview(mode);
    button->setFrame({10, 40, 120, 40});
    button->setTitle("登录");
    mode->setFrame({10, 100, 132, 29});
    window.show();
    QApplication::setActiveWindow(&window);
    auto presses = kit::test::countSignal(button, &kit::Control::touchUpInside);
    auto changes = kit::test::countSignal(mode, &kit::Control::valueChanged);

    field->setFocus();
    kit::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_TRUE(kit::test::ringShows(button));
    // Space, Return and Enter each press the button once, for 3 presses in all.
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) kit::test::pressKey(key);
    EXPECT_EQ(*presses, 3);
    kit::test::pressKey(Qt::Key_A);
    kit::test::pressKey(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(*presses, 3) << "other keys press nothing";

    kit::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), mode);
    // The switch starts at index 0, so the first Right is a change and the last Left returns it to
    // 0.
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left}) kit::test::pressKey(key);
    EXPECT_EQ(mode->selectedIndex(), 0);
    EXPECT_EQ(*changes, 2)
        << "right to 休息, further right nothing, down is not the switch's, left back, further nothing";

    // The mouse: rings go; a click presses without taking the focus.
    field->setFocus();
    // The click counts as a fourth press while focus stays in the field.
    kit::test::tapCenter(button);
    EXPECT_EQ(*presses, 4);
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Focus given in code after a mouse click still shows no ring; a Tab and Backtab round trip
    // brings it back.
    button->setFocus();
    EXPECT_FALSE(kit::test::ringShows(button)) << "no ring after a click";
    kit::test::pressKey(Qt::Key_Tab);
    kit::test::pressKey(Qt::Key_Backtab);
    EXPECT_TRUE(kit::test::ringShows(button)) << "the keyboard brings it back";
}

// The ring follows what the merchant sees as the control: a pill drawn by its picture (the
// guide's start button, red around it), a round icon, a card with a corner radius; a picture
// that fills the bounds keeps the square ring.
TEST(Control, TheRingFollowsTheShapeOfThePictureOrTheCorners)
{
    // The helper paints a white rounded rectangle, inset half a point, on a transparent image, so
    // the image's alpha carries the shape the ring should follow.
    auto picture = [](QSize size, double radius) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        return kit::Image(image);
    };
    struct Case {
        const char *name;
        QSize size;
        kit::Image background;
        double cornerRadius;
        bool rounded;
    } cases[] = {
        {"pill picture, drawn larger", {120, 40}, picture({100, 40}, 20), 0, true},
        {"round icon", {30, 30}, picture({30, 30}, 15), 0, true},
        {"corner radius", {120, 44}, kit::Image(), 8, true},
        {"square picture", {120, 40}, picture({100, 40}, 0), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::View window;
        window.setFrame({0, 0, 200, 100});
        window.setBackgroundColor(QColor(215, 24, 42));
        auto *field = new QLineEdit(&window);
        auto *button = new kit::Button;
        window.addSubview(button);
        button->setFrame(QRectF(QPointF(20, 40), QSizeF(c.size)));
        if (!c.background.isNull()) button->setBackgroundImage(c.background);
        button->setCornerRadius(c.cornerRadius);
        // The white fill in the corner-radius case gives the rounded corners something visible to
        // clip.
        if (c.cornerRadius > 0) button->setBackgroundColor(Qt::white);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        kit::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        EXPECT_TRUE(kit::test::ringShowsAt(button, {c.size.width() / 2.0, 1})) << "along the top edge";
        // A ring pixel at (1,1) is expected only when neither the picture nor a corner radius
        // rounds the corner.
        EXPECT_EQ(kit::test::ringShowsAt(button, {1, 1}), !c.rounded) << "in the corner";
    }
}
