#pragma once

#include "ui/pages/ZQBaseViewController.h"
#include "ui/screens/ZQBidUpdatePhoneDelegate.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class StandInPage;

// One row of a stand-in page.
struct StandInPageRow {
    QString title;
    std::function<QString()> detail;           // the text on the right (may be empty)
    std::function<void(StandInPage *)> action; // a tap on the row
    bool separated = false;                    // a gap above the row
    bool emphasised = false;                   // a red title in the middle (signing out)
};

struct StandInPageOptions {
    bool header = false; // the user center's band with the merchant's names
    bool showsNavigationBar = true;
    bool embedded = false; // a child page (the main page's lists): no bar, no back button
};

// A page that holds the place of one that a later part of the app builds (the lists, the
// detail pages, the messages, the user center and the settings pages): a title, a
// short notice that the page comes later, and, where the app needs them to get around, a few
// rows. registerStandInPages() registers one for every page the shell opens by name; the parts
// that build the real pages register theirs over them.
//
//   auto page = kit::make<StandInPage>(QStringLiteral("我的钱包"), QStringLiteral("钱包即将推出"));
//   auto menu = kit::make<StandInPage>(QStringLiteral("设置"), QString(),
//                                      QList<StandInPage::Row>{{"更改手机绑定", detail, open}});
//
// Pushed on a navigation controller it shows the bar with the standard back button. With
// `header` set (the user center) it shows the merchant's company and name in a red band and
// lays its rows out within the width the side menu uncovers. Main thread only.
class StandInPage : public ZQBaseViewController, public ZQBidUpdatePhoneDelegate {
    Q_OBJECT
public:
    using Row = StandInPageRow;
    using Options = StandInPageOptions;

    StandInPage(QString title, QString notice, QList<Row> rows = {}, Options options = {});
    ~StandInPage() override;

    QString notice() const { return notice_; }
    QList<kit::Button *> rowButtons() const;
    // Writes the rows' details again.
    void reloadRows();

    // ZQBidUpdatePhoneDelegate: the settings page shows the new number.
    void updateSuccessWithNewPhone(const QString &newPhone) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildHeader();
    void buildRows(QWidget *above, double width);

    QString notice_;
    QList<Row> rows_;
    Options options_;
    QList<QPointer<kit::Button>> rowButtons_;
    QList<QPointer<kit::Label>> rowDetails_;
    QPointer<kit::Label> companyLabel_;
    QPointer<kit::Label> nameLabel_;
};
