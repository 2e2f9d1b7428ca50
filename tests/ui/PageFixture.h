#pragma once

#include "ui/UiFixture.h"

#include "ui/banner/MessageBarTapRouter.h"
#include "ui/pages/ZQBaseViewController.h"

#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "support/ScopedService.h"

#include <QCoreApplication>

namespace uitest {

// Records where tapped banners were sent.
class RecordingRouter : public MessageBarTapRouter {
public:
    void jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &model, ZQBaseViewController *page) override
    {
        jumps.append({model, page});
    }
    QList<QPair<std::shared_ptr<ZQMessageBarModel>, ZQBaseViewController *>> jumps;
};

// A phone-sized window showing a navigation controller; pages are pushed without animation.
class PageTest : public UiTest {
protected:
    PageTest() : router(std::make_shared<RecordingRouter>()) {}
    ~PageTest() override
    {
        window.setRootPage(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows `page` as the first page of the window's navigation controller.
    void show(const kit::PagePtr &page)
    {
        nav = std::make_shared<kit::NavigationController>(page);
        window.setRootPage(nav);
        window.makeKeyAndVisible();
    }

    kit::Window window;
    std::shared_ptr<kit::NavigationController> nav;
    std::shared_ptr<RecordingRouter> router;
    kit::test::ScopedService<MessageBarTapRouter> scopedRouter{router};
};

} // namespace uitest
