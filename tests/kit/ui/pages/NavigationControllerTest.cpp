#include "PageTestSupport.h"

#include "kit/ui/Focus.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/windows/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using kit::test::RecordingPage;

namespace {

struct NavFixture : ::testing::Test {
    QStringList log;
    kit::Window window;
    std::shared_ptr<kit::NavigationController> nav;

    kit::PagePtr page(const QString &title) { return std::make_shared<RecordingPage>(title, &log); }
    void SetUp() override
    {
        nav = std::make_shared<kit::NavigationController>(page("首页"));
        window.setRootPage(nav);
        window.show();
    }
    kit::NavigationBar *bar() const { return nav->navigationBar(); }
};

TEST_F(NavFixture, BarShowsTheTopPagesTitleItemsAndABackButton)
{
    EXPECT_EQ(bar()->displayedTitle(), "首页");
    EXPECT_EQ(bar()->backButton(), nullptr); // nothing to go back to

    auto detail = page("订单详情");
    nav->pushPage(detail, false);
    EXPECT_EQ(bar()->displayedTitle(), "订单详情");
    ASSERT_NE(bar()->backButton(), nullptr);

    detail->navigationItem()->setTitle("详情"); // the item's title wins over the page's
    EXPECT_EQ(bar()->displayedTitle(), "详情");

    int taps = 0;
    detail->navigationItem()->setRightItem(kit::BarItem::withTitle("完成", [&] { ++taps; }));
    ASSERT_NE(bar()->rightView(), nullptr);
    static_cast<QAbstractButton *>(bar()->rightView())->click();
    EXPECT_EQ(taps, 1);
    detail->navigationItem()->rightItem()->setEnabled(false);
    static_cast<QAbstractButton *>(bar()->rightView())->click();
    EXPECT_EQ(taps, 1);

    // A left item replaces the back button; hiding the back button leaves the left side empty.
    auto *custom = new QPushButton("≡");
    detail->navigationItem()->setLeftItem(kit::BarItem::withView(custom));
    EXPECT_EQ(bar()->leftView(), custom);
    EXPECT_EQ(bar()->backButton(), nullptr);
    detail->navigationItem()->setLeftItem(nullptr);
    detail->navigationItem()->setHidesBackButton(true);
    EXPECT_EQ(bar()->backButton(), nullptr);
    EXPECT_EQ(bar()->leftView(), nullptr);

    auto *titleView = new QLabel("标题视图");
    detail->navigationItem()->setTitleView(titleView);
    EXPECT_EQ(bar()->displayedTitleView(), titleView);
    EXPECT_EQ(titleView->parentWidget(), bar());
}

TEST_F(NavFixture, TitlesShowMarkupAsTheLettersItIsMadeOf)
{
    // Page titles come from servers (notices, web pages): markup in them is text, never rendered.
    const QString markup = "<b>通知</b>&amp;<img src=x>";
    nav->pushPage(page(markup), false);
    auto *title = bar()->findChild<QLabel *>("kit.navigationBar.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), markup);
}

TEST_F(NavFixture, BackButtonAndStandardBackItemPopAnimated)
{
    auto second = page("second");
    nav->pushPage(second, false);
    bar()->backButton()->click();
    EXPECT_EQ(nav->pages().size(), 1);

    auto third = page("third");
    nav->pushPage(third, false);
    third->navigationItem()->setLeftItem(kit::Screen::backItem(third.get()));
    ASSERT_NE(bar()->leftView(), nullptr);
    static_cast<QAbstractButton *>(bar()->leftView())->click();
    EXPECT_EQ(nav->topPage(), nav->pages().first().get());
    EXPECT_EQ(third->parentPage(), nullptr);
}

TEST_F(NavFixture, StackOperationsAndTheirResults)
{
    auto a = nav->pages().first();
    auto b = page("b"), c = page("c"), d = page("d");
    nav->pushPage(b, false);
    nav->pushPage(c, false);
    nav->pushPage(d, false);
    EXPECT_EQ(d->navigationController(), nav.get());

    EXPECT_EQ(nav->popPage(false), d);
    EXPECT_EQ(nav->popToPage(b.get(), false), QList<kit::PagePtr>{c});
    EXPECT_TRUE(nav->popToPage(b.get(), false).isEmpty()); // already the top
    EXPECT_TRUE(nav->popToPage(d.get(), false).isEmpty()); // not in the stack
    nav->pushPage(c, false);                                // popped pages can come back
    EXPECT_EQ(nav->popToRootPage(false), (QList<kit::PagePtr>{b, c}));
    EXPECT_EQ(nav->popPage(false), nullptr);                // the root stays

    nav->setPages({a, d, d, b}, false); // duplicates are dropped
    EXPECT_EQ(nav->pages(), (QList<kit::PagePtr>{a, d, b}));
    EXPECT_EQ(nav->topPage(), b.get());
    EXPECT_TRUE(b->viewIfLoaded()->isVisible());
    EXPECT_FALSE(d->isViewLoaded() && d->viewIfLoaded()->isVisible());
}

TEST_F(NavFixture, TellsWhichPageItWillAndDidShow)
{
    QStringList events;
    QObject::connect(nav.get(), &kit::NavigationController::willShowPage, [&](kit::Page *p, bool animated) {
        events << QStringLiteral("will %1 %2").arg(p->title()).arg(animated);
    });
    QObject::connect(nav.get(), &kit::NavigationController::didShowPage, [&](kit::Page *p, bool animated) {
        events << QStringLiteral("did %1 %2").arg(p->title()).arg(animated);
    });
    nav->pushPage(page("二"), true);
    nav->popPage(false);
    EXPECT_EQ(events, (QStringList{"will 二 1", "did 二 1", "will 首页 0", "did 首页 0"}));
}

TEST_F(NavFixture, BarHiddenGivesThePageTheWholeView)
{
    QWidget *content = nav->topPage()->view();
    window.resize(375, 667);
    EXPECT_EQ(content->mapTo(&window, QPoint(0, 0)).y(), kit::NavigationBar::kHeight);
    EXPECT_EQ(content->height(), 667 - kit::NavigationBar::kHeight);
    nav->setNavigationBarHidden(true);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(content->mapTo(&window, QPoint(0, 0)).y(), 0);
    EXPECT_EQ(content->height(), 667);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(NavFixture, BarColoursAreSharedByAllPages)
{
    bar()->setBackgroundColor(QColor(215, 24, 42));
    bar()->setTitleColor(Qt::white);
    bar()->setTintColor(Qt::white);
    nav->pushPage(page("二"), false);
    const QImage image = bar()->grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(215, 24, 42));
    auto *title = bar()->findChild<QLabel *>("kit.navigationBar.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// A form page as the phone-binding page is: a field, its get-code button, a second field and a
// submit button, under a title that takes no keys.
struct Form {
    QLineEdit *phone, *code;
    QPushButton *getCode, *submit;
};
Form fillForm(kit::Page &page)
{
    QWidget *v = page.view();
    new QLabel(QStringLiteral("手机号"), v);
    Form f{new QLineEdit(v), nullptr, new QPushButton(QStringLiteral("获取验证码"), v), nullptr};
    f.code = new QLineEdit(v);
    f.submit = new QPushButton(QStringLiteral("提交"), v);
    int y = 0;
    for (QWidget *w : v->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) w->setGeometry(10, y += 40, 200, 30);
    return f;
}

// A form that comes on screen takes the keys at its first text field, however it comes (pushed,
// set as the window's root as the phone binding after a sign-in, presented), unless they are
// elsewhere (an overlay that is up keeps them).
TEST_F(NavFixture, AFormThatComesTakesTheKeysAtItsFirstTextField)
{
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    struct Way {
        const char *name;
        std::function<void(const kit::PagePtr &)> open;
        std::function<void()> close;
    };
    std::shared_ptr<kit::NavigationController> before = nav;
    const Way ways[] = {
        {"pushed", [&](const kit::PagePtr &p) { nav->pushPage(p, false); }, [&] { nav->popToRootPage(false); }},
        {"as the root", [&](const kit::PagePtr &p) { window.setRootPage(p); }, [&] { window.setRootPage(before); }},
        {"presented", [&](const kit::PagePtr &p) { nav->presentPage(p, false); }, [&] { nav->dismissPage(false); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
        auto form = page("绑定手机");
        const Form f = fillForm(*form);
        way.open(form);
        EXPECT_EQ(QApplication::focusWidget(), f.phone);
        way.close();

        kit::Window overlay(&window);
        auto *kept = new QPushButton(QStringLiteral("×"), &overlay);
        overlay.makeKeyAndVisible();
        ASSERT_EQ(QApplication::focusWidget(), kept);
        auto beneath = page("绑定手机");
        fillForm(*beneath);
        way.open(beneath);
        EXPECT_EQ(QApplication::focusWidget(), kept) << "the overlay keeps the keys";
        way.close();
    }
}

// Tab goes down the page from its bar (the back arrow first, though the bar's views are made
// after the page's), and a button that turns itself off as it acts (get-code starting its
// countdown) passes the focus on to the next control, not back to the first; so does a control
// hidden as it acts.
TEST_F(NavFixture, TabGoesFromTheBarDownThePageAndAButtonThatTurnsItselfOffPassesTheFocusOn)
{
    QApplication::setActiveWindow(&window);
    auto form = page("绑定手机");
    const Form f = fillForm(*form);
    nav->pushPage(form, false);
    ASSERT_TRUE(bar()->backButton());
    EXPECT_EQ(kit::tabStopsWithin(&window),
              (QList<QWidget *>{bar()->backButton(), f.phone, f.getCode, f.code, f.submit}));

    QObject::connect(f.getCode, &QPushButton::clicked, f.getCode, [b = f.getCode] { b->setEnabled(false); });
    f.getCode->setFocus(Qt::TabFocusReason);
    f.getCode->click();
    EXPECT_EQ(QApplication::focusWidget(), f.code);
    kit::test::pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f.phone) << "past the button while it is off";

    f.phone->hide(); // a control hidden as it acts
    EXPECT_EQ(QApplication::focusWidget(), f.code);
}

} // namespace
