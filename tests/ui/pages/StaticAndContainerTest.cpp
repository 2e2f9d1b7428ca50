/*
 * Covers pages built on static table sources and container pages that forward appearance to one
 * child. MessagesPage installs its own table and a MessagesSource from its hooks; the source maps
 * "message" to a row component and fills one section with two rows, and the page slides the table
 * for a banner. TwoChildren adds two Child pages filling its view, hides the second, and names the
 * one shown as the only child whose appearance callbacks are forwarded. Each Child appends its
 * callbacks to the container's log, so tests compare their order. A page lacking these hooks still
 * shows and still makes a banner, but has no table.
 */
#include "ui/PageFixture.h"
#include "ui/TestComponents.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/pages/ZQBaseStaticViewController.h"
#include "ui/pages/ZQContainerViewController.h"
#include "ui/table/ZQBaseStaticTableViewSource.h"

#include "support/AnimationFactor.h"

using namespace uitest;

namespace {

class MessagesSource : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
    // The name "message" must be registered here for detailModelWithName to make its models.
    Components registerComponents() override { return {{"message", kRowStem}}; }
    // Builds two rows with ids "1" and "2" and sets them as a single section.
    void getModelArray() override
    {
        ModelList rows;
        for (const char *id : {"1", "2"}) {
            auto model = detailModelWithName("message");
            model->setDic(row(id));
            rows << model;
        }
        setModelArray({rows});
    }
};

class MessagesPage : public ZQBaseStaticViewController {
public:
    void initTableView() override { installTableView(new kit::TableView); }
    void initTableViewSource() override { installTableViewSource(kit::make<MessagesSource>(this, this)); }
};

class StaticPageTest : public PageTest {};

TEST_F(StaticPageTest, RowsComeFromTheSourceAndABannerSlidesTheTable)
{
    registerTestComponents();
    auto page = kit::make<MessagesPage>();
    show(page);
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);
    // Row 0 being taller than 40 shows the height came from the source, as the page forwards
    // height queries to it.
    EXPECT_GT(page->tableView()->rectForRow({0, 0}).height(), 40) << "the page forwards heights to the source";

    kit::test::AnimationFactor animated(1.0);
    post("MessageBarShow", banner(ZQPushTypeSystem, "系统通知"));
    time.advance(0.2);
    EXPECT_EQ(page->tableView()->frame().top(), 45);
    EXPECT_EQ(page->messageBar()->frame().top(), 0);
    post("MessageBarHide", banner(ZQPushTypeSystem, ""));
    time.advance(0.1);
    // Midway through the hide the table has not yet reached 0.
    EXPECT_GT(page->tableView()->frame().top(), 0);
    time.advance(0.1);
    EXPECT_EQ(page->tableView()->frame().top(), 0);
}

TEST_F(StaticPageTest, APageWithoutHooksHasNoTable)
{
    // Neither table hook is overridden, so no table is installed.
    auto page = kit::make<ZQBaseStaticViewController>();
    show(page);
    EXPECT_EQ(page->tableView(), nullptr);
    // With no table there is nothing to slide, yet the banner is still made.
    post("MessageBarShow", banner(ZQPushTypeSystem, "x")); // slides nothing, breaks nothing
    EXPECT_NE(page->messageBar(), nullptr);
}

// A child that writes its appearance events to a shared log.
class Child : public ZQBaseViewController {
public:
    // The log is not owned; it points at the container's log, which is where tests read it.
    Child(QString name, QStringList *log) : name_(std::move(name)), log_(log) {}

protected:
    // Each override calls the base first and logs after it.
    void viewWillAppear(bool a) override
    {
        ZQBaseViewController::viewWillAppear(a);
        *log_ << name_ + ".willAppear";
    }
    void viewDidAppear(bool a) override
    {
        ZQBaseViewController::viewDidAppear(a);
        *log_ << name_ + ".didAppear";
    }
    void viewWillDisappear(bool a) override
    {
        ZQBaseViewController::viewWillDisappear(a);
        *log_ << name_ + ".willDisappear";
    }
    void viewDidDisappear(bool a) override
    {
        ZQBaseViewController::viewDidDisappear(a);
        *log_ << name_ + ".didDisappear";
    }

private:
    QString name_;
    QStringList *log_;
};

class TwoChildren : public ZQContainerViewController {
public:
    // With false, configChildViewControllers adds no children and no child is forwarded callbacks.
    explicit TwoChildren(bool withChildren) : withChildren_(withChildren) {}
    void configChildViewControllers() override
    {
        if (!withChildren_) return;
        first = kit::make<Child>("first", &log);
        second = kit::make<Child>("second", &log);
        for (const auto &child : {first, second}) {
            addChildPage(child);
            addFillingSubview(child->view());
        }
        // Only the first child starts visible, matching the child named by showsSecond's false
        // default.
        second->view()->hide();
    }
    // Exactly one child, the shown one, is returned, so only it hears the container's appearance.
    QList<kit::Page *> childViewControllersWithAppearanceCallbackAutoForward() const override
    {
        if (!withChildren_) return {};
        return {showsSecond ? static_cast<kit::Page *>(second.get()) : first.get()};
    }
    // Calling this after flipping showsSecond makes the old child disappear and the new one
    // appear, and swaps which view is hidden.
    void appearanceCallbacks() override { tellChildrenShown(showsSecond ? second.get() : first.get()); }

    std::shared_ptr<Child> first, second;
    // Read by both hooks above; the test flips it before calling appearanceCallbacks.
    bool showsSecond = false;
    QStringList log;

private:
    bool withChildren_;
};

class ContainerTest : public PageTest {};

TEST_F(ContainerTest, OnlyTheShownChildHearsTheContainersAppearance)
{
    auto container = kit::make<TwoChildren>(true);
    show(container);
    EXPECT_EQ(container->log, (QStringList{"first.willAppear", "first.didAppear"}));

    container->log.clear();
    container->showsSecond = true;
    container->appearanceCallbacks();
    EXPECT_EQ(container->log, (QStringList{"first.willDisappear", "first.didDisappear", "second.willAppear",
                                           "second.didAppear"}));
    EXPECT_TRUE(container->first->view()->isHidden());
    EXPECT_FALSE(container->second->view()->isHidden());

    container->log.clear();
    nav->pushPage(kit::make<ZQBaseViewController>(), false);
    // Pushing a page over the container reaches only the child shown at that moment.
    EXPECT_EQ(container->log, (QStringList{"second.willDisappear", "second.didDisappear"}));
    EXPECT_EQ(reporters->lines.filter(" Child").size(), 4) << "each child counted only while shown";
}

TEST_F(ContainerTest, AContainerWithoutChildrenForwardsNothing)
{
    auto container = kit::make<TwoChildren>(false);
    show(container);
    nav->pushPage(kit::make<ZQBaseViewController>(), false);
    EXPECT_TRUE(container->log.isEmpty());
    // No child pages were ever added.
    EXPECT_TRUE(container->childPages().isEmpty());
}

} // namespace
