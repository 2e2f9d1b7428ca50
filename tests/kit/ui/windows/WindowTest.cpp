#include "../pages/PageTestSupport.h"

#include "kit/core/Integration.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"
#include "kit/ui/windows/StatusBar.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/RecordingDialogPresenter.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

using kit::test::RecordingPage;

namespace {

TEST(Window, MainWindowIsPhoneSizedAndOverlaysCoverIt)
{
    const QSize before = kit::Window::defaultSize();
    kit::Window main;
    EXPECT_EQ(main.size(), QSize(375, 667));
    EXPECT_EQ(kit::Window::mainWindow(), &main);
    main.makeKeyAndVisible();

    kit::Window popup(&main);
    EXPECT_TRUE(popup.isOverlay());
    EXPECT_FALSE(popup.isVisible());
    popup.makeKeyAndVisible();
    EXPECT_EQ(popup.geometry(), main.rect());
    EXPECT_EQ(kit::Window::keyWindow(), &popup);
    main.resize(414, 736);
    EXPECT_EQ(popup.geometry(), main.rect());
    main.resize(320, 568); // never smaller than the phone screen the pages are laid out for
    EXPECT_EQ(main.size(), kit::Window::kMinimumSize);
    EXPECT_EQ(popup.geometry(), main.rect());

    popup.hide();
    EXPECT_EQ(kit::Window::keyWindow(), &main); // the previous key window is key again

    kit::Window::setDefaultSize(QSize(414, 736));
    kit::Window bigger;
    EXPECT_EQ(bigger.size(), QSize(414, 736));
    EXPECT_EQ(kit::Window::mainWindow(), &main); // the first one stays the main window
    kit::Window::setDefaultSize(before);
}

TEST(Window, AnOverlayHoldsTheKeyboardWhileShown)
{
    kit::Window main;
    main.makeKeyAndVisible();
    QApplication::setActiveWindow(&main);
    auto *field = new QLineEdit(&main);
    field->show();
    field->setFocus();

    kit::Window overlay(&main);
    auto *first = new QPushButton(QStringLiteral("first"), &overlay);
    auto *second = new QPushButton(QStringLiteral("second"), &overlay);
    overlay.makeKeyAndVisible();
    EXPECT_EQ(QApplication::focusWidget(), first);
    for (QWidget *expected : {static_cast<QWidget *>(second), static_cast<QWidget *>(first)}) {
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << "Tab stays among the overlay's controls";
    }
    kit::test::pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    overlay.hide();
    EXPECT_EQ(QApplication::focusWidget(), field);

    kit::Window bare(&main); // nothing to focus inside: it holds the focus itself
    bare.makeKeyAndVisible();
    EXPECT_EQ(QApplication::focusWidget(), &bare);
    kit::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &bare);
    bare.hide();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// A plain page that counts its drawing.
struct Plain : QWidget {
    using QWidget::QWidget;
    QColor color = Qt::red;
    int draws = 0;
    void paintEvent(QPaintEvent *) override
    {
        ++draws;
        QPainter(this).fillRect(rect(), color);
    }
};

// What the screen shows: the window's pixels as drawn, not a fresh drawing of its widgets.
QColor shownAt(QWidget *window, QPoint at)
{
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().pixelColor(at);
}

void drawFrame(QWidget *window) { QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest); }

// An overlay's first frame dims what the screen showed, without drawing the page beneath again;
// a change beneath that this frame kept from the screen shows with the next one.
TEST(Window, AnOverlaysFirstFrameDimsWhatTheScreenShowedAndTheNextDrawsBeneathAgain)
{
    kit::Window main;
    auto *page = new Plain(&main);
    page->setGeometry(main.rect());
    main.makeKeyAndVisible();
    kit::test::drainEvents();
    drawFrame(&main);
    ASSERT_EQ(shownAt(&main, {100, 300}), QColor(Qt::red));

    kit::Window overlay(&main);
    overlay.setBackgroundColor(QColor(0, 0, 0, 128));
    const auto showOverlay = [&] {
        overlay.hide();
        kit::test::drainEvents();
        drawFrame(&main);
        ASSERT_EQ(shownAt(&main, {100, 300}), page->color);
        overlay.makeKeyAndVisible();
    };
    overlay.makeKeyAndVisible(); // the widget's own first showing draws all
    drawFrame(&main);
    EXPECT_EQ(shownAt(&main, {100, 300}), QColor(127, 0, 0));

    showOverlay();
    const int draws = page->draws;
    drawFrame(&main);
    EXPECT_EQ(page->draws, draws) << "the first frame drew nothing beneath";
    EXPECT_EQ(shownAt(&main, {100, 300}), QColor(127, 0, 0));
    kit::test::drainEvents();
    drawFrame(&main);
    EXPECT_EQ(page->draws, draws + 1) << "the next frame draws beneath again";
    EXPECT_EQ(shownAt(&main, {100, 300}), QColor(127, 0, 0));

    // Changed while the overlay comes up: at the latest the next frame shows it.
    showOverlay();
    page->color = Qt::blue;
    page->update();
    drawFrame(&main);
    kit::test::drainEvents();
    drawFrame(&main);
    EXPECT_EQ(shownAt(&main, {100, 300}), QColor(0, 0, 127));
}

TEST(Window, VisibleWindowIsTheHighestShownTallWindow)
{
    kit::Window main;
    main.show();
    kit::Window low(&main), high(&main);
    high.setLevel(10);
    EXPECT_EQ(kit::Window::visibleWindow(), &main);
    high.show();
    low.show();
    EXPECT_EQ(kit::Window::visibleWindow(), &high); // level beats order
    high.hide();
    EXPECT_EQ(kit::Window::visibleWindow(), &low);  // equal level: the later one
    main.setMinimumSize(0, 0);                       // a strip-like window, as small as it likes
    main.resize(375, 400);                           // 400 px is not tall enough
    EXPECT_EQ(kit::Window::visibleWindow(), nullptr);
}

// A container that shows one child and says so, like a side-menu container.
struct SlidePage : kit::Page {
    kit::PagePtr shown;
    kit::Page *visibleChildPage() const override { return shown.get(); }
};

TEST(Window, VisiblePageFollowsPresentationsAndContainers)
{
    QStringList log;
    kit::Window window;
    window.show();
    auto root = std::make_shared<RecordingPage>("root", &log);
    auto rootNav = std::make_shared<kit::NavigationController>(root);
    window.setRootPage(rootNav);
    EXPECT_EQ(window.visiblePage(), root.get());
    EXPECT_EQ(kit::Screen::currentPage(), root.get());

    auto slide = std::make_shared<SlidePage>();
    auto main = std::make_shared<RecordingPage>("main", &log);
    auto mainNav = std::make_shared<kit::NavigationController>(main);
    slide->addChildPage(mainNav);
    slide->shown = mainNav;
    rootNav->pushPage(slide, false);
    EXPECT_EQ(window.visiblePage(), main.get());
    auto detail = std::make_shared<RecordingPage>("detail", &log);
    mainNav->pushPage(detail, false);
    EXPECT_EQ(window.visiblePage(), detail.get());

    auto modal = std::make_shared<RecordingPage>("modal", &log);
    detail->presentPage(modal, false);
    EXPECT_EQ(window.visiblePage(), modal.get());
    EXPECT_EQ(modal->view()->geometry(), window.rect()); // presented over the whole window
}

// The keys a desktop user scrolls with reach the page on screen also when nothing has the
// focus (a click on a row took none), but not beneath an overlay that is up; a pop brings the
// focus back where it was on the page it uncovers.
TEST(Window, KeysNothingTookScrollThePageAndAPopGivesTheFocusBack)
{
    kit::test::ManualTime time;
    QStringList log;
    kit::Window window;
    window.makeKeyAndVisible();
    QApplication::setActiveWindow(&window);
    auto list = std::make_shared<RecordingPage>("list", &log);
    auto nav = std::make_shared<kit::NavigationController>(list);
    window.setRootPage(nav);
    auto *scroll = new kit::ScrollView(list->view());
    scroll->setFrame(QRectF(list->view()->rect()));
    scroll->setContentSize({375, 5000});
    auto *field = new QLineEdit(list->view()); // a search field above the list, say
    field->show();
    scroll->show();
    auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &window, &e);
        time.advance(0.4);
    };
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    press(Qt::Key_End);
    EXPECT_EQ(scroll->contentOffset().y(), 5000 - scroll->height());
    press(Qt::Key_Home);
    EXPECT_EQ(scroll->contentOffset().y(), 0);

    // A key the page's scroll view has no use for goes no further (and not round again).
    scroll->setPagingEnabled(true);
    scroll->setContentSize({375, 100});
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    space.setAccepted(false);
    QApplication::sendEvent(&window, &space);
    EXPECT_FALSE(space.isAccepted());
    scroll->setPagingEnabled(false);
    scroll->setContentSize({375, 5000});

    kit::Window overlay(&window);
    overlay.makeKeyAndVisible();
    overlay.setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(scroll->contentOffset().y(), 0) << "not the page beneath the overlay";
    overlay.hide();

    field->setFocus();
    auto detail = std::make_shared<RecordingPage>("detail", &log);
    nav->pushPage(detail, false);
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "no key reaches the page that went under";
    nav->popPage(false);
    EXPECT_EQ(QApplication::focusWidget(), field) << "back where it was";
}

TEST(Window, ReplacedRootIsReleasedLater)
{
    QStringList log;
    kit::Window window;
    window.show();
    auto first = std::make_shared<RecordingPage>("first", &log);
    std::weak_ptr<RecordingPage> weak = first;
    window.setRootPage(first);
    first.reset();
    window.setRootPage(std::make_shared<RecordingPage>("second", &log));
    EXPECT_FALSE(weak.expired());
    kit::test::runDeferredDeletes();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(window.rootPage()->view()->geometry(), window.rect());
}

TEST(StatusBar, WindowsFollowTheAppWideStateAndDrawOnlyTheBackingColour)
{
    kit::Window window;
    window.show();
    auto *strip = window.findChild<QWidget *>("kit.statusBar");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 375, kit::StatusBar::kHeight));

    kit::Screen::setStatusBarHidden(true);
    EXPECT_FALSE(strip->isVisible());
    kit::Screen::setStatusBarHidden(false);
    EXPECT_TRUE(strip->isVisible());

    // No device state of a phone: in either style the strip is the colour behind it, where a
    // phone draws its signal (left) and its battery (right).
    auto stripColours = [&] {
        const QImage shot = window.grab().toImage();
        QSet<QRgb> colours;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < kit::StatusBar::kHeight; ++y) colours.insert(shot.pixel(x, y));
        return colours;
    };
    for (const auto style : {kit::StatusBarStyle::LightContent, kit::StatusBarStyle::DarkContent}) {
        kit::Screen::setStatusBarStyle(style);
        EXPECT_EQ(stripColours(), QSet<QRgb>{QColor(Qt::white).rgb()}) << int(style);
        kit::StatusBar::shared().setBackingColor(Qt::black);
        EXPECT_EQ(stripColours(), QSet<QRgb>{QColor(Qt::black).rgb()}) << int(style);
        kit::StatusBar::shared().setBackingColor(Qt::transparent);
    }
    kit::Screen::setStatusBarStyle(kit::StatusBarStyle::DarkContent);
}

} // namespace

namespace {

// A page laid out both ways: a badge pinned by constraints to the view's right edge, and a strip
// placed by frame across the view's width in viewWillLayoutSubviews().
class SizedPage : public kit::Page {
public:
    kit::View *badge = nullptr;
    kit::View *strip = nullptr;
    QList<QSize> sizes; // the sizes the hook saw, in order

protected:
    void loadView() override { setView(new kit::View); }
    void viewDidLoad() override
    {
        badge = new kit::View(view());
        kit::makeConstraints(badge, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(view()).offset(10);
            make.right().equalTo(view()).offset(-10);
            make.size().equalTo(QSizeF(30, 20));
        });
        strip = new kit::View(view());
    }
    void viewWillLayoutSubviews() override
    {
        sizes << view()->size();
        strip->setFrame(QRectF(0, view()->height() - 40, view()->width(), 40));
    }
};

} // namespace

TEST(Window, PagesFollowTheWindowsSizeWhetherOpenedBeforeOrAfterItChanged)
{
    kit::Window window;
    auto first = std::make_shared<SizedPage>();
    auto nav = std::make_shared<kit::NavigationController>(first);
    window.setRootPage(nav);
    window.makeKeyAndVisible();
    kit::test::drainEvents();
    const int bar = kit::NavigationBar::kHeight;
    ASSERT_EQ(first->view()->size(), QSize(375, 667 - bar));
    EXPECT_EQ(first->sizes.value(first->sizes.size() - 1), QSize(375, 667 - bar)) << "the first size too";

    for (const QSize size : {QSize(800, 900), QSize(1280, 1024), kit::Window::kMinimumSize}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        const QSize page(size.width(), size.height() - bar);
        EXPECT_EQ(first->view()->size(), page);
        EXPECT_EQ(first->sizes.value(first->sizes.size() - 1), page) << "the hook ran at the new size";
        EXPECT_EQ(first->badge->frame(), QRectF(page.width() - 40, 10, 30, 20)) << "constraints solved again at once";
        EXPECT_EQ(first->strip->frame(), QRectF(0, page.height() - 40, page.width(), 40));
    }

    window.resize(1280, 1024);
    auto second = std::make_shared<SizedPage>();
    nav->pushPage(second, false);
    kit::test::drainEvents();
    EXPECT_EQ(second->view()->size(), QSize(1280, 1024 - bar));
    EXPECT_EQ(second->sizes, QList<QSize>{QSize(1280, 1024 - bar)}) << "laid out once, at the window's size";
    EXPECT_EQ(second->badge->frame().right(), 1280 - 10);
    nav->popPage(false);
    kit::test::drainEvents();
    EXPECT_EQ(first->view()->size(), QSize(1280, 1024 - bar));
}

namespace {

// A form: its input is unsent while it holds any.
class FormPage : public kit::Page {
public:
    bool holdsUnsentInput() const override { return !input.isEmpty(); }
    QString input;
};

} // namespace

TEST(Window, ClosingAsksFirstOnlyWhileAPageHoldsUnsentInput)
{
    kit::test::RecordingDialogs dialogs;
    kit::Window window;
    auto list = std::make_shared<kit::Page>();
    auto nav = std::make_shared<kit::NavigationController>(list);
    window.setRootPage(nav);
    window.makeKeyAndVisible();

    // Empty forms and other pages: the window closes at once.
    auto form = std::make_shared<FormPage>();
    nav->pushPage(form, false);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // Input under what the form presents counts too; the question comes once however often the
    // merchant closes, and keeping the input keeps the window.
    window.makeKeyAndVisible();
    form->input = QStringLiteral("服务未完成");
    form->presentPage(std::make_shared<kit::Page>(), false);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs->shown.size(), 1);
    const auto &question = dialogs->shown.first();
    EXPECT_EQ(question.title, kit::phrase(kit::Phrase::UnsentInputTitle));
    EXPECT_EQ(question.buttons, QStringList({kit::phrase(kit::Phrase::UnsentInputDiscard),
                                             kit::phrase(kit::Phrase::UnsentInputKeepEditing)}));
    EXPECT_EQ(question.highlighted, -1) << "no key discards by itself";
    ASSERT_TRUE(dialogs->tap(1));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(form->input, QStringLiteral("服务未完成"));

    // Discarding closes it.
    EXPECT_FALSE(window.close());
    ASSERT_TRUE(dialogs->tap(0));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs->shown.size(), 2);
}
