#pragma once

#include "returns/models/ZQBidMediaModel.h"
#include "returns/photos/EvidencePicker.h"
#include "returns/requests/ZQBidCancelOrderDataSource.h"
#include "returns/views/ZQBidMediaControlDelegate.h"

#include "ui/pages/ZQListBaseViewController.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/Error.h"
#include "kit/ui/constraints/Constraint.h"
#include "kit/ui/views/ScrollView.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>

// What the three return pages share: the order they were opened for, the return information
// request (sent once when the view loads, unless the order id is empty), the standard back
// button, the status bar, the notice dialog, the failure rows every one of them has, and, for
// the two pages with a form, a scroll view whose content grows with what it holds, so that the
// last control can always be scrolled to.
//
//   class ZQBidCancelNotStartViewController : public ReturnPage {
//       void viewDidLoad() override { ReturnPage::viewDidLoad(); …views…; startInformationRequest(); }
//       void dataSourceDidFinish(OVDataSource *ds) override { … }
//   };
//
// A banner moves the scroll view (when the page has one) 45 points down, and back, in 0.2 s.
// The data sources hold the page weakly: answers that come after the page went reach nobody.
// Main thread only.
class ZQBidMediaControl;
namespace kit {
class Button;
class TextView;
} // namespace kit

class ReturnPage : public ZQListBaseViewController, public OVDataSourceDelegate {
    Q_OBJECT
public:
    static constexpr double kBannerSlide = 0.2;
    static const QString kStatusChangedNotification; // "cancelOrderStatusChanged"
    static const QString kNoticeTitle;               // "提示"
    static const QString kSubmitFailed;              // "提交失败，请重新提交！"

    explicit ReturnPage(QString orderId);
    ~ReturnPage() override;

    QString orderId() const { return orderId_; }
    std::shared_ptr<ZQBidCancelOrderDataSource> cancelOrderDataSource() const { return cancelOrderDataSource_; }
    kit::ScrollView *mainScrollView() const { return mainScrollView_; }
    kit::View *scrollContentView() const { return scrollContentView_; }
    kit::ConstraintRef mainScrollViewTopOffset() const { return mainScrollViewTopOffset_; }

    // A popup with the title, the text and the one button "好", which only closes it.
    static void showWarningViewWithTitle(const QString &title, const QString &message);

    // Banner hooks of the page base.
    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

    // The back button's action: pops the page (animated).
    virtual void backAction();

    // This page as the weak delegate of its data sources.
    std::weak_ptr<OVDataSourceDelegate> asDelegate();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void configNavButton() override;

    // Makes the information request and sends it for orderId() (nothing for an empty id).
    void startInformationRequest();
    // The rows every return page has, in this order: -1009, 2002, 2000, any other network
    // error, 2001 (StandardErrorReaction and the network notice). True when one of them took
    // the error; the page handles the others.
    static bool reactToCommonFailure(const kit::Error &error);
    // The scroll view over the page's view (its top constraint is mainScrollViewTopOffset())
    // and its content view, as wide as the page and at least `extraHeight` higher than the page
    // (as high as it is now, then as the window makes it); content that reaches further makes it
    // higher (pin the last view's bottom inside it).
    void buildScrollView(double extraHeight);
    void viewWillLayoutSubviews() override;
    // Lays the page out again now (after the grid changed).
    void relayout();

    // The evidence of a form. The picker, with room for what the grid's list can still take;
    // the picked pictures as temporary JPEG files appended to the list (a picture that cannot
    // be written is left out); a picture removed (its file goes with it); the list full screen.
    void openEvidencePicker(ZQBidMediaControl *grid, EvidencePickerDelegate *delegate);
    void appendPickedPhotos(ZQBidMediaControl *grid, const QList<QImage> &images);
    void removePhoto(ZQBidMediaControl *grid, qint64 index);
    void showPhotos(ZQBidMediaControl *grid, qint64 index);
    // The accepted upload of `mediaModel`: its temporary files go, the success dialog shows
    // ("确定" leaves the page) and "cancelOrderStatusChanged" is posted at once.
    void reportAccepted(const std::shared_ptr<ZQBidMediaModel> &mediaModel);
    // A submission goes out: "正在提交..." over the page's view, which holds the page's mouse
    // and keys, and the submit button off, so that nothing sends it twice.
    void beginSubmission();
    // The submission ended: the submit button takes `sendAgain` (a refused or failed one may be
    // sent again, an accepted one not), then every overlay goes.
    void endSubmission(bool sendAgain);
    // Whether the server accepted what the page sent (its form holds nothing unsent since).
    bool isAccepted() const { return accepted_; }
    // A submission the page refused to send (it may be sent again): a missing token signs the
    // merchant out again.
    void reportUnsent(int outcome);

    // The bubble "您可以上传证据图片" 2.5 points below `above`, 15 points in from `container`'s
    // left edge, and the red "提交" button 8 points under it, 15 points in from each side of
    // `sides`, added to `content`. Returns the button.
    kit::Button *buildBubbleAndSubmit(kit::View *container, QWidget *above, kit::View *content, QWidget *sides);
    // Desktop keys of a form: Tab leaves `text` (when given) for `submit`; Enter or Space on
    // `submit`, and Ctrl+Enter in `text`, press it.
    void installSubmitKeys(kit::Button *submit, kit::TextView *text);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class GrowingContent;
    void moveForBanner(bool shown);
    void fitMinimumHeight();

    QString orderId_;
    std::shared_ptr<ZQBidCancelOrderDataSource> cancelOrderDataSource_;
    QPointer<kit::ScrollView> mainScrollView_;
    QPointer<kit::View> scrollContentView_;
    double extraHeight_ = 0;
    bool accepted_ = false;
    kit::ConstraintRef mainScrollViewTopOffset_;
    QPointer<kit::Button> keyedSubmit_;
    QPointer<QWidget> keyedEditor_;
};

// The two return pages with an evidence grid: what the grid and the picker report goes to the
// grid the page names (evidenceGrid()), and the upload's progress shows in the overlay.
class ReturnFormPage : public ReturnPage, public ZQBidMediaControlDelegate, public EvidencePickerDelegate {
public:
    using ReturnPage::ReturnPage;

    // ZQBidMediaControlDelegate
    void mediaControlAddPic(ZQBidMediaControl *control) override { openEvidencePicker(control, this); }
    void mediaControlDeletePicAtIndex(ZQBidMediaControl *control, qint64 index) override { removePhoto(control, index); }
    void mediaControlDidSelectAtIndex(ZQBidMediaControl *control, qint64 index) override { showPhotos(control, index); }
    // EvidencePickerDelegate
    void assetsDidPicked(const QList<QImage> &images) override { appendPickedPhotos(evidenceGrid(), images); }
    // The page closes the picker it presented.
    void assetsPickFinished() override;
    // OVDataSourceDelegate: "正在提交... N%" while an upload goes out.
    void dataSourceProgress(OVDataSource *dataSource, double fraction) override;

protected:
    // Every appearance of a page with an evidence grid lets the picker load the library's photos
    // ahead of a tap on the add tile.
    void viewDidAppear(bool animated) override;
    // Null on a page that shows no grid (the read-only status page).
    virtual ZQBidMediaControl *evidenceGrid() const = 0;
};
