#pragma once

#include "ui/pages/ZQBaseViewController.h"

#include <QString>

// A page that holds the place of one that a later part of the app builds: a title and a short
// notice that the page comes later. registerStandInPages() registers one for every page the
// shell opens by name that is not built yet; the parts that build the real pages register
// theirs over them.
//
//   auto page = kit::make<StandInPage>(QStringLiteral("退单状态"), QStringLiteral("退单状态页面即将推出"));
//
// Pushed on a navigation controller it shows the bar with the standard back button. Main
// thread only.
class StandInPage : public ZQBaseViewController {
    Q_OBJECT
public:
    StandInPage(QString title, QString notice);
    ~StandInPage() override;

    QString notice() const { return notice_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString notice_;
};
