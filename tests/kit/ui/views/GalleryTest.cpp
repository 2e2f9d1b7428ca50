/*
 * Builds a 375 by 667 point screen from a navigation bar, labels, buttons in several states, a
 * spinner, a progress ring, a picture, text inputs, a table and a grid, and places each of them
 * with constraints rather than frames. The two small data sources feed the table and the grid,
 * whose cell identifiers are registered before reloadData asks for cells. After show and
 * layoutIfNeeded the test checks that the main column stacks without overlap inside the screen,
 * checks several derived sizes and positions, and samples one pixel of a screenshot.
 */
#include "kit/ui/windows/Screen.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/table/GridView.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ProgressRing.h"
#include "kit/ui/views/SegmentedSwitch.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/views/TextView.h"

#include "support/ManualTime.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace {

using kit::ConstraintMaker;

// Feeds a fixed three rows under the identifier "row", which the table registers before its data
// source is set; only row 0 gets a detail text.
struct SettingsRows : kit::TableDataSource {
    int numberOfRows(kit::TableView *, int) override { return 3; }
    kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override
    {
        kit::TableViewCell *cell = t->dequeueReusableCell("row", p);
        // Indexed by p.row, which stays 0 to 2 because numberOfRows returns 3.
        const char *titles[] = {"更改手机绑定", "自定义接单设置", "关于我们"};
        cell->textLabel()->setText(titles[p.row]);
        cell->textLabel()->setFontSize(15);
        cell->setAccessory(kit::CellAccessory::DisclosureIndicator);
        if (p.row == 0) cell->detailTextLabel()->setText("已绑定138****0000");
        return cell;
    }
};

struct Swatches : kit::GridDataSource {
    int numberOfItems(kit::GridView *, int) override { return 8; }
    kit::GridViewCell *cellForItem(kit::GridView *g, const kit::IndexPath &p) override
    {
        kit::GridViewCell *cell = g->dequeueReusableCell("swatch", p);
        // Hue steps of 45 give eight different colours: item 0 has hue 0 and item 7 hue 315, so
        // none reaches 360.
        cell->setBackgroundColor(QColor::fromHsv(p.item() * 45, 120, 230));
        cell->setCornerRadius(4);
        return cell;
    }
};

} // namespace

// One phone screen holding every kind of control, laid out with constraints.
TEST(Gallery, OneScreenOfEveryControl)
{
    kit::test::ManualTime time;
    kit::View screen;
    screen.setFrame(QRectF(QPointF(0, 0), QSizeF(kit::Screen::size()))); // 375 x 667
    screen.setBackgroundColor(kit::rgb(246, 247, 249));

    // Navigation bar: badge button, mode switch.
    auto *bar = new kit::View;
    screen.addSubview(bar);
    bar->setBackgroundColor(kit::rgb(215, 24, 42));
    // Pinned to the screen's left, top and right, so the bar spans the full 375 width; its bottom
    // at 64 is the floor for the title in the column check at the end.
    kit::makeConstraints(bar, [&](ConstraintMaker &m) {
        m.left().top().right().equalTo(&screen);
        m.height().equalTo(64);
    });
    auto *userButton = new kit::Button;
    bar->addSubview(userButton);
    userButton->setImage(kit::Image::named("kit_icon"));
    kit::makeConstraints(userButton, [&](ConstraintMaker &m) {
        m.left().equalTo(bar).offset(12);
        m.centerY().equalTo(bar).offset(10);
        m.size().equalTo(QSizeF(30, 30));
    });
    auto *badge = new kit::Badge;
    badge->setFontSize(10);
    badge->setBadgeColor(kit::rgb(198, 41, 48));
    badge->setBorder(1, Qt::white);
    // "150" is above the count the badge shows, and the end of the test expects it displayed as
    // "99+".
    badge->attachTo(userButton);
    badge->setText("150");
    auto *mode = new kit::SegmentedSwitch({"服务", "休息"});
    bar->addSubview(mode);
    mode->setTitleFont(kit::systemFont(18));
    mode->setSelectedTitleFont(kit::systemFont(18));
    mode->setTitleColor(Qt::white);
    mode->setSelectedTitleColor(kit::rgb(225, 47, 55));
    mode->setBackgroundColor(kit::rgb(211, 26, 42));
    mode->setIndicatorBackgroundColor(Qt::white);
    mode->setCornerRadius(15);
    mode->setBorder(1, kit::rgb(249, 213, 215));
    mode->setIndicatorBorder(1, kit::rgb(249, 213, 215));
    kit::makeConstraints(mode, [&](ConstraintMaker &m) {
        m.centerX().equalTo(bar);
        // Aligned with the button rather than the bar, so the switch shares the button's downward
        // offset; across, it is centred on the full-width bar, hence the 187.5 checked later.
        m.centerY().equalTo(userButton);
        m.height().equalTo(29);
    });

    // Labels.
    auto *title = new kit::Label("北京市朝阳区 · 家庭保洁");
    screen.addSubview(title);
    title->setFont(kit::boldSystemFont(18));
    kit::makeConstraints(title, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(bar)).offset(10);
        m.left().equalTo(&screen).offset(15);
    });
    auto *note = new kit::Label("客户希望周末上门，三室两厅约一百二十平方米，需要擦玻璃、清洁厨房油烟机和卫生间。"
                                "Plain text: <b>not bold</b>.");
    screen.addSubview(note);
    note->setFontSize(14);
    note->setTextColor(kit::rgb(128, 128, 128));
    // Zero lines lets the note wrap. Its sides sit 15 in from each edge, so its width is 345, and
    // the long text must take extra lines, which the height check at the end relies on.
    note->setNumberOfLines(0);
    kit::makeConstraints(note, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(title)).offset(6);
        m.left().equalTo(title);
        m.right().equalTo(&screen).offset(-15);
    });
    auto *address = new kit::Label("服务地址：北京市朝阳区建国路八十八号现代城写字楼一座二十层二零零一室");
    screen.addSubview(address);
    address->setFontSize(14);
    kit::makeConstraints(address, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(note)).offset(6);
        m.left().right().equalTo(note);
    });
    auto *fee = new kit::Label;
    screen.addSubview(fee);
    fee->setFontSize(14);
    // Three runs in one label: a coloured prefix, the price at 18 points, and the old price struck
    // through in grey.
    kit::AttributedText text;
    text.append("费用 ", kit::TextAttributes().setColor(kit::rgb(225, 47, 55)));
    text.append("¥30.00 ", kit::TextAttributes().setColor(kit::rgb(225, 47, 55)).setFontSize(18));
    text.append("¥50.00", kit::TextAttributes().setColor(kit::rgb(128, 128, 128)).setStrikeThrough());
    fee->setAttributedText(text);
    kit::makeConstraints(fee, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(address)).offset(6);
        m.left().equalTo(note);
    });

    // Buttons and indicators in a row.
    auto *grab = new kit::Button;
    screen.addSubview(grab);
    grab->setBackgroundImage(kit::Image::named("kit_button").stretchable(15, 15));
    grab->setBackgroundImage(kit::Image::named("kit_button_pressed").stretchable(15, 15), kit::ControlState::Highlighted);
    grab->setTitle("抢单");
    kit::makeConstraints(grab, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(fee)).offset(10);
        m.left().equalTo(note);
        m.size().equalTo(QSizeF(66, 32));
    });
    auto *pressed = new kit::Button;
    screen.addSubview(pressed);
    pressed->setBackgroundImage(kit::Image::named("kit_button").stretchable(15, 15));
    pressed->setBackgroundImage(kit::Image::named("kit_button_pressed").stretchable(15, 15), kit::ControlState::Highlighted);
    pressed->setTitle("按下");
    // Highlighted by hand, so the shot shows the pressed background without a touch.
    pressed->setHighlighted(true);
    auto *disabled = new kit::Button;
    screen.addSubview(disabled);
    disabled->setBackgroundImage(kit::Image::named("kit_button").stretchable(15, 15));
    disabled->setTitle("已抢");
    disabled->setTitleColor(kit::rgb(240, 240, 240), kit::ControlState::Disabled);
    disabled->setEnabled(false);
    auto *selected = new kit::Button;
    screen.addSubview(selected);
    selected->setImage(kit::Image::named("kit_icon"), kit::ControlState::Selected);
    selected->setTitle(" 已选");
    selected->setTitleColor(Qt::black);
    selected->setSelected(true);
    // Starts the chain at grab: each button in the loop sits 10 to the right of the one before and
    // shares grab's vertical centre and height.
    QWidget *previous = grab;
    for (kit::Button *b : {pressed, disabled, selected}) {
        kit::makeConstraints(b, [&](ConstraintMaker &m) {
            m.left().equalTo(kit::rightOf(previous)).offset(10);
            m.centerY().equalTo(grab);
            m.height().equalTo(grab);
        });
        previous = b;
    }
    // Only pressed and disabled take grab's 66-point width; selected gets no width constraint, so
    // its width comes from its title and image, as the check near the end compares.
    kit::makeConstraints(pressed, [&](ConstraintMaker &m) { m.width().equalTo(grab); });
    kit::makeConstraints(disabled, [&](ConstraintMaker &m) { m.width().equalTo(grab); });
    auto *spinner = new kit::ActivityIndicator(kit::ActivityIndicatorStyle::Gray);
    screen.addSubview(spinner);
    spinner->startAnimating();
    time.advance(0.25);
    auto *ring = new kit::ProgressRing;
    screen.addSubview(ring);
    ring->setTrackColor(kit::rgb(220, 220, 220));
    ring->setProgressColor(kit::rgb(30, 136, 229));
    ring->setThicknessRatio(0.25);
    ring->setProgress(0.65);
    kit::makeConstraints(ring, [&](ConstraintMaker &m) {
        m.right().equalTo(&screen).offset(-15);
        m.centerY().equalTo(grab);
        m.size().equalTo(QSizeF(28, 28));
    });
    kit::makeConstraints(spinner, [&](ConstraintMaker &m) {
        m.left().equalTo(kit::rightOf(selected)).offset(8);
        // An inequality: the spinner may leave a gap before the ring but never comes within 2
        // points of it, so it is not stretched and selected is not squeezed.
        m.right().lessThanOrEqualTo(kit::leftOf(ring)).offset(-2);
        m.centerY().equalTo(grab);
    });

    // Picture and text inputs.
    auto *picture = new kit::ImageView(kit::Image::named("kit_picture"));
    screen.addSubview(picture);
    picture->setContentMode(kit::ContentMode::AspectFill);
    picture->setCornerRadius(8);
    picture->setClipsToBounds(true);
    kit::makeConstraints(picture, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(grab)).offset(12);
        m.left().equalTo(note);
        m.size().equalTo(QSizeF(100, 76));
    });
    auto *phone = new kit::TextField;
    screen.addSubview(phone);
    phone->setBackgroundColor(Qt::white);
    phone->setCornerRadius(4);
    phone->setBorder(0.5, kit::rgb(200, 200, 200));
    phone->setPlaceholder("请输入手机号");
    phone->setKeyboardKind(kit::KeyboardKind::NumberPad);
    auto *password = new kit::TextField;
    screen.addSubview(password);
    password->setBackgroundColor(Qt::white);
    password->setCornerRadius(4);
    password->setBorder(0.5, kit::rgb(200, 200, 200));
    password->setSecureTextEntry(true);
    password->setClearButtonMode(kit::ClearButtonMode::Always);
    password->setText("secret");
    // Top aligned to the picture here and the password's bottom aligned to it below; two 34-point
    // fields against the 76-point picture leave 8 points between them.
    kit::makeConstraints(phone, [&](ConstraintMaker &m) {
        m.top().equalTo(picture);
        m.left().equalTo(kit::rightOf(picture)).offset(10);
        m.right().equalTo(note);
        m.height().equalTo(34);
    });
    kit::makeConstraints(password, [&](ConstraintMaker &m) {
        m.bottom().equalTo(picture);
        m.left().right().height().equalTo(phone);
    });
    auto *reason = new kit::TextView;
    screen.addSubview(reason);
    reason->setBackgroundColor(Qt::white);
    reason->setBorder(0.5, kit::rgb(200, 200, 200));
    reason->setPlaceholder("请详细描述服务过程及退单原因，有助于提高审核通过率哦~");
    kit::makeConstraints(reason, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(picture)).offset(10);
        m.left().right().equalTo(note);
        m.height().equalTo(56);
    });

    // A short table and a grid.
    SettingsRows rows;
    auto *table = new kit::TableView;
    screen.addSubview(table);
    table->registerCell<kit::TableViewCell>("row");
    table->setDataSource(&rows);
    // Three rows of 44 fill the 132-point height exactly; with scrolling off, all three must be
    // visible cells.
    table->setScrollEnabled(false);
    kit::makeConstraints(table, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(reason)).offset(10);
        m.left().right().equalTo(&screen);
        m.height().equalTo(3 * 44);
    });
    Swatches swatches;
    auto *grid = new kit::GridView;
    screen.addSubview(grid);
    // With 15-point side insets the grid has 345 points across; four 80-point items with three
    // 5-point gaps take 335, five would take 420, so the eight items form two lines of four.
    grid->setItemSize({80, 36});
    grid->setMinimumInteritemSpacing(5);
    grid->setMinimumLineSpacing(5);
    grid->setSectionInset({5, 15, 5, 15});
    grid->registerCell<kit::GridViewCell>("swatch");
    grid->setDataSource(&swatches);
    kit::makeConstraints(grid, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(table)).offset(8);
        // The grid takes the height left down to the screen's bottom; two lines of 36, one 5-point
        // gap and 5-point insets above and below make the 87 points checked below.
        m.left().right().bottom().equalTo(&screen);
    });

    // Shown and laid out before reloading, so the table and grid ask for cells once they have
    // their final frames.
    screen.show();
    kit::layoutIfNeeded(&screen);
    table->reloadData();
    grid->reloadData();

    // Everything sits on the screen, top to bottom, without overlapping.
    const QList<QWidget *> column = {bar, title, note, address, fee, grab, picture, reason, table, grid};
    // Each view of the column must start no higher than the bottom of the one before; the index
    // names the later view of a failing pair.
    for (qsizetype i = 1; i < column.size(); ++i)
        EXPECT_GE(kit::frameOf(column[i]).top(), kit::frameOf(column[i - 1]).bottom()) << i;
    EXPECT_LE(kit::frameOf(grid).bottom(), 667);
    EXPECT_GE(grid->frame().height(), 2 * 36 + 15);
    EXPECT_GT(note->frame().height(), 2 * title->frame().height() * 0.8); // the note wraps
    EXPECT_EQ(table->visibleCells().size(), 3);
    EXPECT_EQ(grid->visibleCells().size(), 8);
    EXPECT_EQ(mode->frame().center().x(), 187.5);
    EXPECT_EQ(selected->frame().width(), selected->intrinsicContentSize().width()); // not squeezed
    EXPECT_LE(spinner->frame().right() + 2, ring->frame().left());
    EXPECT_EQ(badge->displayedText(), "99+");
    const QImage shot = kit::ui::screenshot(&screen);
    EXPECT_EQ(shot.size(), QSize(375, 667));
    // Pixel (5, 5) lies inside the 64-point bar, so it must be the bar's red, not the screen's
    // grey.
    EXPECT_EQ(shot.pixelColor(5, 5), kit::rgb(215, 24, 42));
    kit::test::screenshotIfAsked(&screen);
}
