/*
 * Base of the return pages: it builds a scrolling form whose content grows with what it holds,
 * moves it below a message banner, keeps an evidence grid's model in step with picks and removals,
 * and runs the submission states. Picked images become temporary files owned by their items
 * through EvidencePhotoFiles, and an accepted report discards them. Submit can be pressed from the
 * keyboard through one event filter. ReturnFormPage prepares the picker once a page with a grid
 * appears and shows upload progress in the overlay.
 */
#include "returns/pages/ReturnPage.h"

#include "returns/photos/EvidencePhotoFiles.h"
#include "returns/photos/EvidencePicker.h"
#include "returns/requests/ReturnCalls.h"
#include "returns/views/ZQBidMediaControl.h"

#include "ui/banner/ZQBiddingMessageBar.h"

#include "foundation/account/AppShell.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/net/NetError.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/TextView.h"
#include "kit/ui/windows/Screen.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
namespace returnpage {
const QString okButton = QStringLiteral("好");
const QString noticeTitle = QStringLiteral("提示");
const QString networkTrouble = QStringLiteral("网络连接异常，请检查网络设置!");
const QString accepted = QStringLiteral("提交成功，请耐心等待客服审核！");
const QString acceptButton = QStringLiteral("确定");
const QString bubbleText = QStringLiteral("您可以上传证据图片");
const QString submitTitle = QStringLiteral("提交");
const QString submitting = QStringLiteral("正在提交...");
// Horizontal inset, in points, of the bubble and of the submit button.
constexpr double margin = 15;
} // namespace returnpage
} // namespace

// The scroll view's content: its height is the scroll view's content height, so whatever its
// constraints make it (at least the minimum, and down to the last view pinned inside) can be
// scrolled to.
class ReturnPage::GrowingContent : public kit::View {
public:
    // Held through QPointer, so a content view that outlives its scroll view simply stops
    // reporting.
    explicit GrowingContent(kit::ScrollView *scroll) : scroll_(scroll) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        kit::View::resizeEvent(event);
        // Read after the base handler, when the new frame is in place; without it the scroll range
        // keeps the old height and the lower views cannot be scrolled to.
        if (scroll_) scroll_->setContentSize(QSizeF(0, frame().height()));
    }

private:
    QPointer<kit::ScrollView> scroll_;
};

const QString ReturnPage::kStatusChangedNotification = QStringLiteral("cancelOrderStatusChanged");
const QString ReturnPage::kNoticeTitle = QStringLiteral("提示");
const QString ReturnPage::kSubmitFailed = QStringLiteral("提交失败，请重新提交！");

ReturnPage::ReturnPage(QString orderId) : orderId_(std::move(orderId)) {}

ReturnPage::~ReturnPage() = default;

std::weak_ptr<OVDataSourceDelegate> ReturnPage::asDelegate()
{
    // Aliasing constructor: the pointer shares the page's ownership but points at its delegate
    // base, so the data source's weak reference expires with the page; shared_from_this needs the
    // page to be owned by a shared_ptr already.
    return std::shared_ptr<OVDataSourceDelegate>(shared_from_this(), static_cast<OVDataSourceDelegate *>(this));
}

void ReturnPage::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("退单申请"));
}

void ReturnPage::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ReturnPage::configNavButton()
{
    ZQListBaseViewController::configNavButton();
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton(kit::guard(this, [this] { backAction(); })));
}

void ReturnPage::backAction()
{
    // Nothing happens when the page is not in a navigation stack.
    if (kit::NavigationController *nav = navigationController()) nav->popPage(true);
}

void ReturnPage::showWarningViewWithTitle(const QString &title, const QString &message)
{
    // One button at index 0 and no completion: the dialog only informs.
    kit::DialogPresenter::shared()->showPopup(title, message, {returnpage::okButton}, 0, nullptr);
}

void ReturnPage::startInformationRequest()
{
    // Without an order id no request is made and the page stays without information.
    if (OVCommonTools::isEmptyString(orderId_)) return;
    // A new data source per request replaces the page's reference to the previous one; it reports
    // back through the weak delegate.
    cancelOrderDataSource_ = kit::make<ZQBidCancelOrderDataSource>(asDelegate());
    cancelOrderDataSource_->applyCancelWithOrderId(orderId_);
}

bool ReturnPage::reactToCommonFailure(const kit::Error &error)
{
    bool network = false;
    // StandardErrorReaction handles the common cases; of the errors it hands to the lambda, only
    // those in the network domain get the warning dialog.
    const bool handled = StandardErrorReaction::react(error, [&network](const kit::Error &other) {
        if (other.domain != kit::kNetworkErrorDomain) return;
        network = true;
        showWarningViewWithTitle(returnpage::noticeTitle, returnpage::networkTrouble);
    });
    // True when either path answered the error; false leaves it to the caller.
    return handled || network;
}

void ReturnPage::buildScrollView(double extraHeight)
{
    kit::View *root = pageView();
    // Stored before fitMinimumHeight, which reads it.
    extraHeight_ = extraHeight;
    mainScrollView_ = new kit::ScrollView;
    mainScrollView_->setObjectName(QStringLiteral("mainScrollView"));
    mainScrollView_->setContentInset({});
    mainScrollView_->setContentOffset({});
    mainScrollView_->setScrollEnabled(true);
    root->addSubview(mainScrollView_);
    // The top constraint is made first, so first() keeps it for moveForBanner to change its
    // constant.
    mainScrollViewTopOffset_ = kit::makeConstraints(mainScrollView_, [&](kit::ConstraintMaker &make) {
                                   make.top().equalTo(root);
                                   make.left().right().bottom().equalTo(root);
                               }).first();

    // The content view reports its own height back to the scroll view, which is why it gets no
    // bottom constraint.
    scrollContentView_ = new GrowingContent(mainScrollView_);
    scrollContentView_->setObjectName(QStringLiteral("scrollContentView"));
    kit::View *content = mainScrollView_->contentView();
    content->addSubview(scrollContentView_);
    kit::makeConstraints(scrollContentView_, [&](kit::ConstraintMaker &make) { make.top().left().right().equalTo(content); });
    fitMinimumHeight();
}

void ReturnPage::fitMinimumHeight()
{
    if (!scrollContentView_) return;
    QWidget *root = view();
    // Before the view has a height the screen's height is used; a view 600 high with extraHeight
    // 100 gives a minimum of 700.
    const double minimumHeight = (root->height() > 0 ? root->height() : kit::Screen::size().height()) + extraHeight_;
    kit::updateConstraints(scrollContentView_, [&](kit::ConstraintMaker &make) {
        // Required, so the content is always at least the minimum and the page can scroll past the
        // view by extraHeight.
        make.height().greaterThanOrEqualTo(minimumHeight);
        // No taller than the minimum and what it holds make it.
        make.height().equalTo(minimumHeight).priorityLow();
    });
}

void ReturnPage::viewWillLayoutSubviews()
{
    ZQListBaseViewController::viewWillLayoutSubviews();
    // Each layout pass recomputes the minimum, since the view's height may have changed.
    fitMinimumHeight();
}

void ReturnPage::relayout()
{
    // Laid out at once, so that the grid's new size reaches the content height, and with it the
    // scroll range, without waiting for the next pass.
    if (QWidget *v = viewIfLoaded()) kit::layoutIfNeeded(v);
    if (scrollContentView_) kit::layoutIfNeeded(scrollContentView_);
}

void ReturnPage::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    QWidget *v = viewIfLoaded();
    // Only a visible page that asked for banners and sits inside a window, rather than being one,
    // moves.
    if (!needShowMesageBar() || !v || v->window() == v || !v->isVisible()) return;
    moveForBanner(true);
}

void ReturnPage::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!viewIfLoaded()) return;
    moveForBanner(false);
}

void ReturnPage::moveForBanner(bool shown)
{
    QWidget *v = view();
    // Shown, the scroll view starts kHeight lower and the bar's bottom sits kHeight below the
    // view's top, filling the freed strip; hidden, both go back to 0 and the bar sits just above
    // the view.
    const double offset = shown ? ZQBiddingMessageBar::kHeight : 0;
    if (mainScrollViewTopOffset_) mainScrollViewTopOffset_->setConstant(offset);
    if (ZQBiddingMessageBar *bar = messageBar())
        kit::updateConstraints(bar, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(v)).offset(offset); });
    // Both constraint changes animate together over kBannerSlide.
    kit::animateLayout(v, kBannerSlide);
}

void ReturnPage::openEvidencePicker(ZQBidMediaControl *grid, EvidencePickerDelegate *delegate)
{
    const auto model = grid ? grid->mediaModel() : nullptr;
    // Only the room left is offered: with 9 allowed and 3 held, the picker may take 6.
    const qint64 held = model ? model->source().size() : 0;
    EvidencePicker::open(this, ZQBidMediaModel::kMaxSourceCount - held, delegate);
}

void ReturnPage::appendPickedPhotos(ZQBidMediaControl *grid, const QList<QImage> &images)
{
    const auto model = grid ? grid->mediaModel() : nullptr;
    if (!model) return;
    for (const QImage &image : images) {
        // The picker never offers more than the room left; a second report must not overfill.
        if (model->source().size() >= ZQBidMediaModel::kMaxSourceCount) break;
        // A picture whose file cannot be written is skipped, so every new item has a file to
        // upload.
        const QString path = EvidencePhotoFiles::writeTemporaryPhoto(image);
        if (path.isEmpty()) continue;
        auto item = kit::make<ZQBidMediaModelItem>();
        item->setMediaType(1);
        item->setThumbImage(image);
        // The item now owns the file; it is deleted with the item.
        item->setTemporaryFile(path);
        model->source().append(item);
    }
    // Handed back to the grid so it shows the new items; relayout then lets the content height
    // follow.
    grid->setMediaModel(model);
    relayout();
}

void ReturnPage::removePhoto(ZQBidMediaControl *grid, qint64 index)
{
    const auto model = grid ? grid->mediaModel() : nullptr;
    // Indices outside the list are ignored. Removing the model's last reference to an item also
    // deletes its temporary file.
    if (!model || index < 0 || index >= model->source().size()) return;
    model->source().removeAt(index);
    grid->setMediaModel(model);
    relayout();
}

void ReturnPage::showPhotos(ZQBidMediaControl *grid, qint64 index)
{
    const auto model = grid ? grid->mediaModel() : nullptr;
    if (!model) return;
    QList<QImage> images;
    // Null items keep their place with an empty image, so index still points at the tapped tile.
    for (const auto &item : std::as_const(model->source())) images.append(item ? item->thumbImage() : QImage());
    EvidencePicker::showPhotos(this, images, index, grid->imageViewAtIndex(index));
}

void ReturnPage::reportAccepted(const std::shared_ptr<ZQBidMediaModel> &mediaModel)
{
    // Set before the dialog, so the accepted state holds while the popup is up.
    accepted_ = true;
    // Uploaded: the temporary files have served.
    if (mediaModel)
        for (const auto &item : std::as_const(mediaModel->source()))
            if (item) item->discardFile();
    // The popup's only button leaves the page; the notification tells observers that the order's
    // return status changed.
    kit::DialogPresenter::shared()->showPopup(kNoticeTitle, returnpage::accepted, {returnpage::acceptButton}, 0,
                                              kit::guard(this, [this](int) { backAction(); }));
    OVCommonTools::postNotificationName(kStatusChangedNotification);
}

void ReturnPage::beginSubmission()
{
    showIndicatorHUDView(returnpage::submitting, view());
    // Disabled while the overlay is up; eventFilter acts only on an enabled button, so the
    // keyboard cannot submit twice.
    if (keyedSubmit_) keyedSubmit_->setEnabled(false);
}

void ReturnPage::endSubmission(bool sendAgain)
{
    // On again before the overlay goes, so that the keyboard finds it where it was.
    if (keyedSubmit_) keyedSubmit_->setEnabled(sendAgain);
    hideAllHUDView();
}

void ReturnPage::reportUnsent(int outcome)
{
    // Any unsent outcome lets the merchant send again.
    endSubmission(true);
    // A missing token also sends the merchant to sign in again, after the form has been restored.
    if (outcome == ReturnCalls::MissingToken) AppShell::shared()->reLogin();
}

kit::Button *ReturnPage::buildBubbleAndSubmit(kit::View *container, QWidget *above, kit::View *content, QWidget *sides)
{
    auto *bubble = new kit::ImageView;
    bubble->setObjectName(QStringLiteral("bubbleImageView"));
    const kit::Image image = OVCommonTools::imageNamed(QStringLiteral("bubble"));
    bubble->setImage(image.stretchable(int(image.size().width() - 10), int(image.size().height() * 0.5)));
    container->addSubview(bubble);
    kit::makeConstraints(bubble, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(above)).offset(2.5);
        make.left().equalTo(container).offset(returnpage::margin);
    });
    auto *bubbleText = new kit::Label(returnpage::bubbleText);
    bubbleText->setObjectName(QStringLiteral("bubbleTextLabel"));
    bubbleText->setFontSize(14);
    bubbleText->setTextColor(kit::rgb(136, 136, 136));
    bubble->addSubview(bubbleText);
    kit::makeConstraints(bubbleText, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(bubble).offset(14);
        make.bottom().equalTo(bubble).offset(-8);
        make.left().equalTo(bubble).offset(8);
        make.right().equalTo(bubble).offset(-8);
        make.centerX().equalTo(bubble);
    });

    auto *submit = new kit::Button;
    submit->setObjectName(QStringLiteral("submitButton"));
    submit->setTitle(returnpage::submitTitle);
    submit->setTitleColor(Qt::white);
    submit->setTitleFontSize(15);
    submit->setCornerRadius(8);
    submit->setBackgroundColor(kit::rgb(255, 0, 0));
    content->addSubview(submit);
    kit::makeConstraints(submit, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(bubble)).offset(8);
        make.left().equalTo(sides).offset(returnpage::margin);
        make.right().equalTo(sides).offset(-returnpage::margin);
        make.height().equalTo(44);
        // The content grows rather than leave the button out of reach.
        make.bottom().lessThanOrEqualTo(content).offset(-returnpage::margin);
    });
    return submit;
}

void ReturnPage::installSubmitKeys(kit::Button *submit, kit::TextView *text)
{
    // The button and the description editor are watched by this page's eventFilter; the QPointer
    // members let the filter ignore them once they are deleted.
    keyedSubmit_ = submit;
    submit->setFocusPolicy(Qt::StrongFocus);
    submit->installEventFilter(this);
    if (text) {
        // Tab moves focus from the description to the button instead of typing a tab.
        text->editor()->setTabChangesFocus(true);
        text->editor()->installEventFilter(this);
        keyedEditor_ = text->editor();
    }
}

bool ReturnPage::eventFilter(QObject *watched, QEvent *event)
{
    // Keys count only while the button is enabled, that is, while no submission is running.
    if (event->type() == QEvent::KeyPress && keyedSubmit_ && keyedSubmit_->isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // On the button, Return, Enter or Space presses it; in the editor only Return or Enter
        // with Ctrl does, so a plain Return still breaks a line.
        const bool press = watched == keyedSubmit_.data() ? enter || key->key() == Qt::Key_Space
                                                          : watched == keyedEditor_.data() && enter &&
                                                                (key->modifiers() & Qt::ControlModifier);
        if (press) {
            // Emitting the button's signal runs the same handler as a click; returning true keeps
            // the key from reaching the editor.
            emit keyedSubmit_->touchUpInside();
            return true;
        }
    }
    if (watched == keyedSubmit_.data() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        keyedSubmit_->setHighlighted(event->type() == QEvent::FocusIn);
    // Every other event still reaches the base filter.
    return ZQListBaseViewController::eventFilter(watched, event);
}

void ReturnFormPage::assetsPickFinished()
{
    // Dismisses only when a page, such as the picker, is presented.
    if (presentedPage()) dismissPage(true);
}

void ReturnFormPage::viewDidAppear(bool animated)
{
    ReturnPage::viewDidAppear(animated);
    // Only a page that takes evidence; the read-only status page has no use for the library.
    if (evidenceGrid()) EvidencePicker::prepare(this);
}

void ReturnFormPage::dataSourceProgress(OVDataSource *, double fraction)
{
    // Example: fraction 0.426 shows the submitting text followed by 43%, since qRound(42.6) is 43.
    showIndicatorHUDView(QStringLiteral("%1 %2%").arg(returnpage::submitting).arg(qRound(fraction * 100)), view());
}
