/*
 * Drives the photo browser as an evidence picker. It feeds the browser photos, thumbnails and
 * selection state, enforces the pick limit when a grid cell is pressed, and answers the back
 * button with an album list whose choices open fresh pickers. On done it reads the chosen assets
 * on a worker thread behind an overlay window and a spinner, then posts the images and the end of
 * the pick to the weakly held delegate on the main thread. Callbacks that may outlive the picker
 * reach it through weak_from_this, so they do nothing unless the picker is owned by a shared_ptr.
 */
#include "photos/picker/ZQBidPhotoPicker.h"

#include "photos/browser/PVPhotoBrowser.h"
#include "photos/picker/ZQBidAlbumViewController.h"
#include "photos/picker/ZQBidPhotoAccessView.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"

#include <QPointer>

namespace {
// The level of alert windows: above the app's pages and pop-ups.
constexpr int kPickerOverlayLevel = 2000;
} // namespace

// Photos and thumbnails are built per asset in the same order, so one index means the same asset
// in all three lists.
ZQBidPhotoPicker::ZQBidPhotoPicker(const QList<kit::AssetPtr> &assets) : assets_(assets)
{
    photos_ = ZQPhotoBrowserAssetsHelper::photosFromAssets(assets_);
    thumbs_ = ZQPhotoBrowserAssetsHelper::thumbsFromAssets(assets_);
}

std::shared_ptr<ZQBidPhotoPicker> ZQBidPhotoPicker::openFromAlbumList(ZQBidAlbumViewController *list,
                                                                      const QList<kit::AssetPtr> &photos)
{
    // The list's delegate and limit are copied before setPickerController, which builds the
    // browser with the current limit; the list's type makes it push rather than present.
    auto picker = std::make_shared<ZQBidPhotoPicker>(photos);
    picker->setDelegate(list->delegate());
    picker->setMaxPickNum(list->maxPhotoPickNum());
    picker->setPickerController(list);
    return picker;
}

void ZQBidPhotoPicker::setAssets(const QList<kit::AssetPtr> &assets)
{
    assets_ = assets;
    photos_ = ZQPhotoBrowserAssetsHelper::photosFromAssets(assets_);
    thumbs_ = ZQPhotoBrowserAssetsHelper::thumbsFromAssets(assets_);
    // Old choices are positions in the old list, so they go with it.
    selections_.clear();
    if (photoBrowser_) photoBrowser_->reloadData();
}

void ZQBidPhotoPicker::allowAccess()
{
    // Marking the library authorized first makes the helper's access check load at once, and
    // WhenEmpty::Deliver lets an empty library still reach setAssets and empty the picker.
    kit::PhotoLibrary::shared()->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
    const std::weak_ptr<ZQBidPhotoPicker> weak = weak_from_this();
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(
        ZQPhotoBrowserAssetsHelper::kPhotos,
        [weak](const QList<kit::AssetPtr> &assets) {
            // A picker that is gone by then ignores the result.
            if (const auto self = weak.lock()) self->setAssets(assets);
        },
        ZQPhotoBrowserAssetsHelper::WhenEmpty::Deliver);
}

void ZQBidPhotoPicker::leave()
{
    if (photoBrowser_) photoBrowser_->dismissPage(true);
}

QWidget *ZQBidPhotoPicker::photoBrowserViewForNoPhotos(PVPhotoBrowser *)
{
    const kit::PhotoAuthorization status = kit::PhotoLibrary::shared()->authorizationStatus();
    // An authorized library gets no notice view; any other status gets the access notice, whose
    // button runs allowAccess on this picker if it still exists.
    if (status == kit::PhotoAuthorization::Authorized) return nullptr;
    auto *notice = new ZQBidPhotoAccessView(status);
    const std::weak_ptr<ZQBidPhotoPicker> weak = weak_from_this();
    notice->setAllowAction([weak] {
        if (const auto self = weak.lock()) self->allowAccess();
    });
    return notice;
}

ZQBidPhotoPicker::~ZQBidPhotoPicker() = default;

void ZQBidPhotoPicker::setMaxPickNum(qint64 n)
{
    maxPickNum_ = n;
    // maxPickNum_ keeps the value as given, but the browser gets it clamped at zero, so -2 becomes
    // 0; a negative limit also blocks every new choice.
    if (photoBrowser_) photoBrowser_->setPhotoMaxSelectedNum(quint64(std::max<qint64>(0, n)));
}

void ZQBidPhotoPicker::setPickerController(kit::Page *controller)
{
    if (!controller) return;
    // The browser takes this picker as its delegate. It opens on the grid with grid toggling off
    // and selection buttons shown, caps the total at kOverallLimit and lets maxPickNum_ more be
    // selected.
    auto browser = std::make_shared<PVPhotoBrowser>(this);
    browser->setStartOnGrid(true);
    browser->setEnableGrid(false);
    browser->setDisplaySelectionButtons(true);
    browser->setPhotoMaxNum(quint64(kOverallLimit));
    browser->setPhotoMaxSelectedNum(quint64(std::max<qint64>(0, maxPickNum_)));
    // Stored before showing, so later setMaxPickNum and setAssets calls reach this browser.
    photoBrowser_ = browser;
    pickerController_ = controller;
    // On an album list the browser joins the list's navigation stack, and nothing is shown if the
    // list has none; any other page presents a new stack rooted at the browser.
    if (dynamic_cast<ZQBidAlbumViewController *>(controller)) {
        if (auto *nav = controller->navigationController()) nav->pushPage(browser, true);
        return;
    }
    naviController_ = std::make_shared<kit::NavigationController>(browser);
    controller->presentPage(naviController_, true);
}

void ZQBidPhotoPicker::showLimitAlert()
{
    // The text names kOverallLimit, not maxPickNum_; the popup has one button and an empty
    // callback.
    kit::DialogPresenter::shared()->showPopup(QStringLiteral("提示"),
                                              QStringLiteral("证据图片最多可选%1张图片").arg(kOverallLimit),
                                              {QStringLiteral("好")}, 0, {});
}

bool ZQBidPhotoPicker::respondsTo(PVPhotoBrowserDelegateMethod method) const
{
    using M = PVPhotoBrowserDelegateMethod;
    // Tells the browser which delegate methods this picker answers: the ten listed first yes; the
    // caption, title, display and action-button ones no.
    switch (method) {
    case M::NumberOfPhotosInPhotoBrowser:
    case M::PhotoBrowserPhotoAtIndex:
    case M::PhotoBrowserThumbPhotoAtIndex:
    case M::PhotoBrowserIsPhotoSelectedAtIndex:
    case M::PhotoBrowserPhotoAtIndexSelectedChanged:
    case M::PhotoBrowserDidFinishModalPresentation:
    case M::GridCanPressAtIndex:
    case M::BackButtonClicked:
    case M::ShowAlertMessage:
    case M::PhotoBrowserViewForNoPhotos:
        return true;
    case M::PhotoBrowserCaptionViewForPhotoAtIndex:
    case M::PhotoBrowserTitleForPhotoAtIndex:
    case M::PhotoBrowserDidDisplayPhotoAtIndex:
    case M::PhotoBrowserActionButtonPressedForPhotoAtIndex:
        return false;
    }
    // Reached only by a value outside the listed cases.
    return false;
}

quint64 ZQBidPhotoPicker::numberOfPhotosInPhotoBrowser(PVPhotoBrowser *) { return quint64(photos_.size()); }

PVPhotoPtr ZQBidPhotoPicker::photoBrowserPhotoAtIndex(PVPhotoBrowser *, quint64 index)
{
    // An index past the end yields null instead of reading out of range.
    return index < quint64(photos_.size()) ? photos_.at(qsizetype(index)) : nullptr;
}

PVPhotoPtr ZQBidPhotoPicker::photoBrowserThumbPhotoAtIndex(PVPhotoBrowser *, quint64 index)
{
    return index < quint64(thumbs_.size()) ? thumbs_.at(qsizetype(index)) : nullptr;
}

bool ZQBidPhotoPicker::photoBrowserIsPhotoSelectedAtIndex(PVPhotoBrowser *, quint64 index)
{
    return selections_.contains(qint64(index));
}

void ZQBidPhotoPicker::photoBrowserPhotoAtIndexSelectedChanged(PVPhotoBrowser *, quint64 index, bool selected)
{
    // Choices are appended, so selections_ keeps the order later used for the delivered pictures,
    // and only while under the limit: with a limit of 2 and [4, 1] chosen, choosing 7 is not
    // recorded. Unselecting removes every copy of the index.
    if (selected) {
        if (selections_.size() < maxPickNum_) selections_.append(qint64(index));
    } else {
        selections_.removeAll(qint64(index));
    }
}

bool ZQBidPhotoPicker::gridCanPressAtIndex(qint64, bool selected)
{
    // Pressing to unselect is always allowed; pressing to select at the limit, say 3 chosen of 3,
    // shows the alert and is refused.
    if (!selected) return true;
    if (selections_.size() < maxPickNum_) return true;
    showLimitAlert();
    return false;
}

// The browser's message is ignored: every alert it asks for is the limit alert.
void ZQBidPhotoPicker::showAlertMessage(const QString &) { showLimitAlert(); }

void ZQBidPhotoPicker::backButtonClicked(kit::BarItem *)
{
    // Without access there is no album list to go back to: the way back is out.
    if (kit::PhotoLibrary::shared()->authorizationStatus() != kit::PhotoAuthorization::Authorized) {
        leave();
        return;
    }
    // The albums load only while access holds. The result is dropped if the picker is gone or its
    // browser has no navigation stack to push onto.
    const std::weak_ptr<ZQBidPhotoPicker> weak = weak_from_this();
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadUserAlbumsWithBlock(
        [weak](const QList<kit::AssetCollectionPtr> &albums) {
            const auto self = weak.lock();
            if (!self || !self->photoBrowser_) return;
            auto *nav = self->photoBrowser_->navigationController();
            if (!nav) return;
            // The helper keeps only albums holding an image, so an empty result leaves nothing to
            // browse and the picker is left instead.
            if (albums.isEmpty()) {
                self->leave();
                return;
            }
            // The list shares this picker's delegate and current limit and opens album pickers on
            // this same stack through openFromAlbumList.
            auto list = std::make_shared<ZQBidAlbumViewController>(albums);
            list->setDelegate(self->delegate());
            list->setTitle(QStringLiteral("相册"));
            list->setMaxPhotoPickNum(self->maxPickNum_);
            list->setPickerOpener(&ZQBidPhotoPicker::openFromAlbumList);
            nav->pushPage(list, true);
        });
}

void ZQBidPhotoPicker::photoBrowserDidFinishModalPresentation(PVPhotoBrowser *)
{
    // A window of its own over everything, with the overlay, while the pictures are read.
    kit::Window *visible = kit::Window::visibleWindow();
    // The overlay window hangs off the visible window, or the main window when none is visible, at
    // kPickerOverlayLevel so it covers the app while the spinner shows.
    if (!visible) visible = kit::Window::mainWindow();
    QPointer<kit::Window> overlay = new kit::Window(visible);
    overlay->setLevel(kPickerOverlayLevel);
    overlay->makeKeyAndVisible();
    QPointer<kit::Hud> hud = kit::Hud::showSpinner(overlay, QStringLiteral("正在处理"));

    QList<kit::AssetPtr> chosen;
    // Positions become assets in the order chosen; any position outside assets_ is skipped.
    for (qint64 index : std::as_const(selections_))
        if (index >= 0 && index < assets_.size()) chosen.append(assets_.at(index));
    // The size and the weak delegate are taken here on the main thread and carried into the worker
    // by value.
    const QSizeF photoSize = ZQPhotoBrowserAssetsHelper::fullPhotoSize();
    const kit::WeakRef<ZQBidPhotoPickerDelegate> delegate = delegate_;

    kit::dispatchBackground([chosen, photoSize, delegate, overlay, hud] {
        QList<QImage> images;
        for (const kit::AssetPtr &asset : chosen) {
            // images is captured by reference because imageFromAsset calls back before returning,
            // so every picture is in the list before the next step; null pictures are left out.
            ZQPhotoBrowserAssetsHelper::resourcesFromAsset(asset, photoSize, [&images, delegate](const QVariant &content) {
                const QImage image = content.value<QImage>();
                if (image.isNull()) return;
                images.append(image);
                // Each picture also goes to the delegate on its own as soon as it is read.
                kit::dispatchMain([delegate, image] {
                    if (auto *d = delegate.get()) d->assetDidPicked(image);
                });
            });
        }
        // After every asset is read, the whole list is posted, then a separate task that closes
        // the overlay.
        kit::dispatchMain([delegate, images] {
            if (auto *d = delegate.get()) d->assetsDidPicked(images);
        });
        kit::dispatchMain([delegate, overlay, hud] {
            auto finish = [delegate, overlay] {
                if (overlay) {
                    overlay->hide();
                    overlay->deleteLater();
                }
                // assetsPickFinished is posted one more turn later, after the overlay is hidden
                // and scheduled for deletion.
                kit::dispatchMain([delegate] {
                    if (auto *d = delegate.get()) d->assetsPickFinished();
                });
            };
            // A spinner still up is dismissed first and finishing waits for it. The connection's
            // context is the overlay, or the spinner when the overlay is gone, so the connection
            // ends with that object. Otherwise finishing runs at once.
            if (hud && !hud->isDismissing()) {
                QObject *context = overlay ? static_cast<QObject *>(overlay.data()) : static_cast<QObject *>(hud.data());
                QObject::connect(hud.data(), &kit::Hud::dismissed, context, finish);
                hud->dismiss(true);
            } else {
                finish();
            }
        });
    });
}
