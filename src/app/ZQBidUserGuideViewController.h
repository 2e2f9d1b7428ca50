#pragma once

#include "kit/ui/pages/Page.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ScrollView.h"

#include <QList>
#include <QPointer>

// The first-launch guide of a new build: four full-screen pictures paged horizontally; the
// last one carries the start button, which presents the login page over the guide. Each page
// is as large as the window and shows its picture whole, fitted and centred, on the page's
// red backdrop.
//
//   auto guide = std::make_shared<ZQBidUserGuideViewController>();
//   window->setRootPage(guide);
//
// A plain page (no banner, no page statistics). The login page comes inside a navigation
// controller whose bar it hides, so that its protocol link can open the protocol page; the
// guide stays the window's root until the application delegate replaces it after the sign-in
// (which also takes the presented login page away). On a desktop the pages turn with the
// arrow keys too (the scroll view has the focus once the guide appears), and Enter on the last
// page is the start button. Main thread only.
class ZQBidUserGuideViewController : public kit::Page {
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;

    ZQBidUserGuideViewController();
    ~ZQBidUserGuideViewController() override;

    void initGuide();
    void firstpressed();

    kit::ScrollView *scrollView() const { return scrollView_; }
    kit::Button *startButton() const { return startButton_; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePages(const QSizeF &size);

    QPointer<kit::ScrollView> scrollView_;
    QList<QPointer<kit::ImageView>> pictures_;
    QPointer<kit::Button> startButton_;
};
