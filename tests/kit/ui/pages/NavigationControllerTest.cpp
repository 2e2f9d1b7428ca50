#include "PageTestSupport.h"

#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/windows/Screen.h"

#include <QLabel>
#include <QPushButton>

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

} // namespace
