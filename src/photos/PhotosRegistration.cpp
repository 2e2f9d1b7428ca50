#include "photos/PhotosRegistration.h"

#include "photos/browser/PVPhoto.h"
#include "photos/browser/PVPhotoBrowser.h"
#include "photos/picker/ZQBidPhotoPicker.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "returns/photos/EvidencePicker.h"

#include "kit/core/Guard.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/pages/NavigationController.h"

#include <QPointer>

namespace {
namespace photosregistration {

// The library's photos as the last load delivered them; a load that finds nothing leaves the
// list as it was, and a picker over an empty list shows no photos.
QList<kit::AssetPtr> &libraryPhotos()
{
    static QList<kit::AssetPtr> assets;
    return assets;
}

// One opening of the picker: it holds the picker, as the page would, and passes the picker's
// reports on to the page. A child of the page, so it goes with the page; the next opening
// replaces it.
class PickerSession : public QObject, public ZQBidPhotoPickerDelegate {
public:
    static constexpr const char *kName = "evidencePickerSession";

    PickerSession(kit::Page *page, EvidencePickerDelegate *delegate) : QObject(page), delegate_(delegate)
    {
        setObjectName(QLatin1String(kName));
    }
    void open(kit::Page *page, qint64 room)
    {
        picker_ = std::make_shared<ZQBidPhotoPicker>(libraryPhotos());
        picker_->setDelegate(this);
        picker_->setMaxPickNum(room);
        picker_->setPickerController(page);
    }

    void assetsDidPicked(const QList<QImage> &images) override
    {
        if (EvidencePickerDelegate *d = delegate_.get()) d->assetsDidPicked(images);
    }
    void assetsPickFinished() override
    {
        if (EvidencePickerDelegate *d = delegate_.get()) d->assetsPickFinished();
    }

private:
    kit::WeakRef<EvidencePickerDelegate> delegate_;
    std::shared_ptr<ZQBidPhotoPicker> picker_;
};

bool libraryAllowed() { return kit::PhotoLibrary::shared()->authorizationStatus() == kit::PhotoAuthorization::Authorized; }

// Ahead of a tap on the add tile, only once the merchant allowed the library: a page that merely
// opens asks nothing.
void loadLibraryPhotos(kit::Page *)
{
    if (!libraryAllowed()) return;
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(
        ZQPhotoBrowserAssetsHelper::kPhotos, [](const QList<kit::AssetPtr> &assets) { libraryPhotos() = assets; });
}

void openSession(kit::Page *from, qint64 room, EvidencePickerDelegate *delegate)
{
    for (QObject *old : from->findChildren<QObject *>(QLatin1String(PickerSession::kName), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // Without access the picker shows no photos (whatever an earlier load found) and says why.
    if (!libraryAllowed()) libraryPhotos().clear();
    (new PickerSession(from, delegate))->open(from, room);
}

void openPicker(kit::Page *from, qint64 room, EvidencePickerDelegate *delegate)
{
    if (!from) return;
    auto library = kit::PhotoLibrary::shared();
    if (library->authorizationStatus() != kit::PhotoAuthorization::NotDetermined) {
        openSession(from, room, delegate);
        return;
    }
    // The first tap on the add tile asks; the picker opens on the answer, with the photos when
    // the merchant allowed them.
    const kit::WeakRef<EvidencePickerDelegate> weakDelegate(delegate);
    library->requestAuthorization(kit::guard(from, [from, room, weakDelegate](kit::PhotoAuthorization answer) {
        if (answer != kit::PhotoAuthorization::Authorized) {
            openSession(from, room, weakDelegate.get());
            return;
        }
        ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(
            ZQPhotoBrowserAssetsHelper::kPhotos,
            kit::guard(from, [from, room, weakDelegate](const QList<kit::AssetPtr> &assets) {
                libraryPhotos() = assets;
                openSession(from, room, weakDelegate.get());
            }),
            ZQPhotoBrowserAssetsHelper::WhenEmpty::Deliver);
    }));
}

// What the viewer's back arrow does: it leaves, as 完成, a vertical swipe and Escape do (the
// browser itself only passes its back arrow on). A child of the browser, so it goes with it.
class ViewerBack final : public QObject, public PVPhotoBrowserDelegate {
public:
    explicit ViewerBack(PVPhotoBrowser *browser) : QObject(browser), browser_(browser) {}
    bool respondsTo(PVPhotoBrowserDelegateMethod method) const override
    {
        return method == PVPhotoBrowserDelegateMethod::BackButtonClicked;
    }
    void backButtonClicked(kit::BarItem *) override
    {
        if (browser_) browser_->dismissPage(true);
    }

private:
    QPointer<PVPhotoBrowser> browser_;
};

// The pictures as they are, paged from the tapped one; done, back (or a vertical swipe, or
// Escape) closes it.
void showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *)
{
    if (!from) return;
    QList<PVPhotoPtr> photos;
    for (const QImage &image : images) photos << PVPhoto::photoWithImage(image);
    auto browser = std::make_shared<PVPhotoBrowser>(photos);
    browser->setDelegate(new ViewerBack(browser.get()));
    browser->setCurrentPhotoIndex(quint64(index));
    from->presentPage(std::make_shared<kit::NavigationController>(browser), true);
}

} // namespace photosregistration
} // namespace

void registerPhotos()
{
    EvidencePicker::setPreparer(photosregistration::loadLibraryPhotos);
    EvidencePicker::setOpener(photosregistration::openPicker);
    EvidencePicker::setViewer(photosregistration::showPhotos);
}
