#include "road/OtherXClient.h"
#include "road/RoadDisplay.h"

#include "kit/ui/windows/WindowSight.h"
#include "kit/ui/windows/XcbWindowCover.h"
#include "support/ProcessEvents.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

// Whether the app's windows are wholly covered, as the X server of this run says, with another
// program's windows stacked over them (no window manager runs: a window mapped later is drawn
// above): whatever Qt does to its windows, whenever they are first followed, and without waiting
// on a server that another client holds grabbed.

namespace {

class WindowCover : public roadtest::WithOtherXClient {
protected:
    void SetUp() override
    {
        WithOtherXClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        window.setGeometry(kPlace);
        window.show();
        ASSERT_TRUE(kit::test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        id = xcb_window_t(window.winId());
    }

    // A cover of its own, made anew, once it has read what it follows.
    std::unique_ptr<kit::XcbWindowCover> freshCover()
    {
        std::unique_ptr<kit::XcbWindowCover> cover = kit::XcbWindowCover::make();
        EXPECT_TRUE(cover);
        if (!cover) return cover;
        int news = 0;
        QObject::connect(cover.get(), &kit::XcbWindowCover::changed, cover.get(), [&news] { ++news; });
        cover->follow(id);
        EXPECT_TRUE(kit::test::waitFor([&] { return news > 0; }, 5000)) << "connected";
        QObject::disconnect(cover.get(), &kit::XcbWindowCover::changed, cover.get(), nullptr);
        return cover;
    }

    static constexpr QRect kPlace{100, 100, 200, 200};

    QWidget window;
    xcb_window_t id = XCB_WINDOW_NONE;
};

} // namespace

// A window already covered when it is first followed counts as covered from then on, as the
// windows stacked above it show (under a compositor, as uncovered, as the server holds it then);
// then it follows what the server tells, whatever its first state was.
TEST_F(WindowCover, AWindowCoveredWhenFirstFollowedCountsAsCovered)
{
    const QRect around = kPlace.adjusted(-10, -10, 10, 10);
    const struct {
        const char *name;
        std::vector<QRect> covers;
        bool mapped;
        bool inputOnly;
        bool composited;
        bool covered;
    } rows[] = {
        {"by one window", {around}, true, false, false, true},
        {"by two windows together",
         {around.adjusted(0, 0, -110, 0), around.adjusted(110, 0, 0, 0)},
         true,
         false,
         false,
         true},
        {"partly", {around.adjusted(0, 0, -20, 0)}, true, false, false, false},
        {"by a window not mapped", {around}, false, false, false, false},
        {"by an input-only window", {around}, true, true, false, false},
        {"under a compositor", {around}, true, false, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<xcb_window_t> covers;
        for (const QRect &rect : row.covers) covers.push_back(other.window(rect, row.mapped, row.inputOnly));
        const xcb_window_t compositor =
            row.composited ? other.window(QRect(0, 0, 1, 1), false) : xcb_window_t(XCB_WINDOW_NONE);
        if (row.composited) other.ownSelection("_NET_WM_CM_S0", compositor);
        const std::unique_ptr<kit::XcbWindowCover> cover = freshCover();
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->isCovered(id), row.covered);
        if (row.composited) other.destroy(compositor);
        for (const xcb_window_t w : covers) other.destroy(w);
        EXPECT_TRUE(kit::test::waitFor([&] { return !cover->isCovered(id); }, 5000)) << "uncovered";
        const xcb_window_t again = other.window(around);
        EXPECT_TRUE(kit::test::waitFor([&] { return cover->isCovered(id); }, 5000)) << "covered again";
        other.destroy(again);
    }
}

// Qt rewrites a window's event mask when its flags change: the program's window, covered while
// that happens, is seen uncovered when the cover goes.
TEST_F(WindowCover, AWindowCoveredWhileItsFlagsChangeIsSeenUncoveredWhenTheCoverGoes)
{
    kit::WindowSight *sight = kit::WindowSight::shared();
    const xcb_window_t over = other.window(kPlace.adjusted(-10, -10, 10, 10));
    ASSERT_TRUE(kit::test::waitFor([&] { return sight->isCovered(&window); }, 5000));
    window.windowHandle()->setFlags(window.windowHandle()->flags() | Qt::WindowStaysOnTopHint);
    kit::test::drainEvents();
    other.destroy(over);
    EXPECT_TRUE(kit::test::waitFor([&] { return !sight->isCovered(&window); }, 5000));
}

// Asking whether a window is covered or a compositor runs, and what the program makes of a change
// of its windows, wait for nothing while another client holds the server grabbed (a window
// manager moving a window as a wire frame); a window first followed then waits for the server no
// longer than the cover's wait. Whether a compositor runs is followed as its selection changes
// owner.
TEST_F(WindowCover, WaitsForNothingWhileTheServerIsGrabbedAndFollowsTheCompositor)
{
    const std::unique_ptr<kit::XcbWindowCover> cover = freshCover();
    ASSERT_TRUE(cover);
    QWidget later;
    later.setGeometry(kPlace.translated(300, 0));
    later.show();
    ASSERT_TRUE(kit::test::waitFor([&] { return later.windowHandle() && later.windowHandle()->isExposed(); }));
    kit::WindowSight *sight = kit::WindowSight::shared();

    other.grab();
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(cover->composited());
    EXPECT_FALSE(cover->isCovered(id));
    QWindowStateChangeEvent stateChange(Qt::WindowNoState);
    QCoreApplication::sendEvent(&window, &stateChange); // the program's sight takes the change in
    EXPECT_TRUE(sight->isInSight(&window));
    sight->mayBeCovered(&window);
    EXPECT_LT(took.elapsed(), kPromptMs) << "answered while the server is grabbed";
    took.restart();
    cover->follow(xcb_window_t(later.winId()));
    EXPECT_LT(took.elapsed(), kPromptMs) << "a window first followed";
    other.ungrab();

    const xcb_window_t compositor = other.window(QRect(0, 0, 1, 1), false);
    other.ownSelection("_NET_WM_CM_S0", compositor);
    EXPECT_TRUE(kit::test::waitFor([&] { return cover->composited(); }, 5000)) << "a compositor started";
    other.destroy(compositor);
    EXPECT_TRUE(kit::test::waitFor([&] { return !cover->composited(); }, 5000)) << "the compositor ended";
}
