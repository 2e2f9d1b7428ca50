#pragma once

#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/picker/ZQBidPhotoPickerDelegate.h"

#include "kit/core/WeakRef.h"
#include "kit/media/Asset.h"
#include "kit/ui/pages/Page.h"

#include <QList>
#include <QPointer>

#include <memory>

class PVPhotoBrowser;
class ZQBidAlbumViewController;
namespace kit {
class NavigationController;
} // namespace kit

// The evidence picker: the photo browser as a multi-photo grid over a list of library assets,
// a limit on how many may still be chosen, an album list behind the browser's back button, and,
// on done, the chosen pictures read behind a progress overlay and handed to the delegate.
//
//   picker_ = std::make_shared<ZQBidPhotoPicker>(assets);   // the page keeps it
//   picker_->setDelegate(this);                             // held weakly
//   picker_->setMaxPickNum(9 - heldPhotos);
//   picker_->setPickerController(this);                    // shows it (presents a navigation stack)
//   …
//   void assetsDidPicked(const QList<QImage> &images) override { … }   // in the order chosen
//   void assetsPickFinished() override { dismissPage(true); }
//
// Choices belong to one picker: a browser opened on an album (through the album list) has a
// picker of its own and starts with none. Done reads each chosen picture at the page size
// (kit::PhotoLibrary, on a worker thread, nothing from the network); a picture that cannot be
// read is left out. The picker holds neither its delegate nor the page that opened it.
//
// Access: while the merchant has not allowed the library, the browser says so in place of the
// photos (ZQBidPhotoAccessView), with a button that allows it and fills the picker. The back
// arrow opens the album list when there is one to open, and otherwise leaves the picker without
// a result, as "取消" and Escape do. Main thread.
class ZQBidPhotoPicker : public PVPhotoBrowserDelegate, public std::enable_shared_from_this<ZQBidPhotoPicker> {
public:
    static constexpr qint64 kOverallLimit = 9;

    explicit ZQBidPhotoPicker(const QList<kit::AssetPtr> &assets);
    ~ZQBidPhotoPicker() override;

    const QList<kit::AssetPtr> &assets() const { return assets_; }
    const QList<PVPhotoPtr> &photos() const { return photos_; }
    const QList<PVPhotoPtr> &thumbs() const { return thumbs_; }
    // The chosen positions, in the order they were chosen.
    const QList<qint64> &selections() const { return selections_; }
    qint64 maxPickNum() const { return maxPickNum_; }
    void setMaxPickNum(qint64 n);
    ZQBidPhotoPickerDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ZQBidPhotoPickerDelegate *delegate) { delegate_ = delegate; }
    kit::Page *pickerController() const { return pickerController_; }
    // Shows the picker from `controller`: pushed onto an album list's navigation stack, else in
    // a navigation stack of its own that `controller` presents. Null does nothing.
    void setPickerController(kit::Page *controller);
    std::shared_ptr<PVPhotoBrowser> photoBrowser() const { return photoBrowser_; }
    std::shared_ptr<kit::NavigationController> naviController() const { return naviController_; }

    // The limit alert (its text names the overall limit of 9).
    static void showLimitAlert();
    // The picker of an album chosen in `list`, with the list's delegate and limit, pushed onto
    // the list's navigation stack (the album list's opener).
    static std::shared_ptr<ZQBidPhotoPicker> openFromAlbumList(ZQBidAlbumViewController *list, const QList<kit::AssetPtr> &photos);

    // The merchant allows the library here: the picker shows its photos, newest first.
    void allowAccess();
    // Offers `assets` instead, with no choices (the browser shows them at once).
    void setAssets(const QList<kit::AssetPtr> &assets);
    // Closes the whole presented picker without a result.
    void leave();

    // PVPhotoBrowserDelegate
    bool respondsTo(PVPhotoBrowserDelegateMethod method) const override;
    quint64 numberOfPhotosInPhotoBrowser(PVPhotoBrowser *) override;
    PVPhotoPtr photoBrowserPhotoAtIndex(PVPhotoBrowser *, quint64 index) override;
    PVPhotoPtr photoBrowserThumbPhotoAtIndex(PVPhotoBrowser *, quint64 index) override;
    bool photoBrowserIsPhotoSelectedAtIndex(PVPhotoBrowser *, quint64 index) override;
    void photoBrowserPhotoAtIndexSelectedChanged(PVPhotoBrowser *, quint64 index, bool selected) override;
    bool gridCanPressAtIndex(qint64 index, bool selected) override;
    void showAlertMessage(const QString &message) override;
    void backButtonClicked(kit::BarItem *sender) override;
    void photoBrowserDidFinishModalPresentation(PVPhotoBrowser *browser) override;
    QWidget *photoBrowserViewForNoPhotos(PVPhotoBrowser *browser) override;

private:
    QList<kit::AssetPtr> assets_;
    QList<PVPhotoPtr> photos_;
    QList<PVPhotoPtr> thumbs_;
    QList<qint64> selections_;
    qint64 maxPickNum_ = kOverallLimit;
    kit::WeakRef<ZQBidPhotoPickerDelegate> delegate_;
    QPointer<kit::Page> pickerController_;
    std::shared_ptr<PVPhotoBrowser> photoBrowser_;
    std::shared_ptr<kit::NavigationController> naviController_;
};
