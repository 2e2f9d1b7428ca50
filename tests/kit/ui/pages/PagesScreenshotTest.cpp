/*
 * Builds a two-page navigation stack with a red bar in a window, pushes the second page with
 * animation under manual time, shows and removes a spinner HUD, and then puts an alert and a text
 * HUD over the second page. The checks cover the bar's title, its back button, the screenshot's
 * size, and that the bar's red still shows, darkened, through the alert's dim. screenshotIfAsked
 * writes images only when asked. The status bar style is shared, so it is set light for the shot
 * and set back to dark at the end.
 */
#include "PageTestSupport.h"

#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/windows/StatusBar.h"
#include "kit/ui/Screenshot.h"

#include "support/ManualTime.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list page with three fixed rows on a light grey background, plus an empty widget under them
// that the text HUD is shown on.
class ListPage : public kit::Page {
protected:
    void viewDidLoad() override
    {
        view()->setAutoFillBackground(true);
        QPalette pal = view()->palette();
        pal.setColor(QPalette::Window, QColor(240, 240, 240));
        view()->setPalette(pal);
        auto *layout = new QVBoxLayout(view());
        for (const char *line : {"装修 · 朝阳区 · 120平米", "公司注册 · 代理记账", "保洁 · 日常保洁 3小时"}) {
            auto *row = new QLabel(QString::fromUtf8(line));
            row->setStyleSheet("background: white; padding: 14px; font-size: 15px;");
            layout->addWidget(row);
        }
        // Added with stretch 1, list fills the space under the rows.
        list = new QWidget;
        layout->addWidget(list, 1);
    }

public:
    QWidget *list = nullptr;
};

TEST(PagesScreenshot, NavigationStackWithBarAlertAndHud)
{
    kit::test::ManualTime time;
    kit::Window window;
    auto first = std::make_shared<ListPage>();
    first->setTitle("抢单");
    auto nav = std::make_shared<kit::NavigationController>(first);
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setBackgroundColor(QColor(215, 24, 42));
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    kit::StatusBar::shared().setStyle(kit::StatusBarStyle::LightContent);
    window.setRootPage(nav);
    window.makeKeyAndVisible();

    auto detail = std::make_shared<ListPage>();
    detail->setTitle("我的订单");
    detail->navigationItem()->setRightItem(kit::BarItem::withTitle("完成", {}));
    nav->pushPage(detail, true);

    kit::Hud *spinner = kit::Hud::showSpinner(kit::Hud::keyWindowView(), "正在登录...");
    kit::test::screenshotIfAsked(&window, "spinner");
    // The spinner is captured on its own and removed before the alert comes up, so the final shot
    // holds only the alert and the text HUD.
    spinner->dismiss(false);

    kit::WidgetDialogPresenter().showAlert("提示", "网络异常！请检查网络设置，重新登录!", "确定", {});
    kit::Hud::showText(detail->list, "保存成功");

    EXPECT_EQ(bar->displayedTitle(), "我的订单");
    ASSERT_NE(bar->backButton(), nullptr);
    const QImage shot = kit::ui::screenshot(&window);
    EXPECT_EQ(shot.size(), QSize(375, 667));
    // The bar's red shows through the dialog's dim at its left edge, darker.
    const QColor barColour = shot.pixelColor(3, 40);
    // Red above 100 and green below 40 accept the bar's colour darkened by the dim without fixing
    // an exact shade.
    EXPECT_GT(barColour.red(), 100);
    EXPECT_LT(barColour.green(), 40);
    kit::test::screenshotIfAsked(&window);
    // Putting the shared style back keeps later tests from starting with light content.
    kit::StatusBar::shared().setStyle(kit::StatusBarStyle::DarkContent);
}

} // namespace
