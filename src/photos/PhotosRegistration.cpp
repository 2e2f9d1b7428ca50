#include "photos/PhotosRegistration.h"

#include "photos/browser/PVPhoto.h"
#include "photos/browser/PVPhotoBrowser.h"
#include "photos/picker/ZQBidPhotoPicker.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "returns/photos/EvidencePicker.h"

#include "kit/ui/pages/NavigationController.h"

namespace {
namespace photosregistration {

// The library's photos as the last load delivered them; a load that finds nothing (or is not
// allowed) leaves the list as it was, and a picker over an empty list shows no photos.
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

void loadLibraryPhotos(kit::Page *)
{
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(
        ZQPhotoBrowserAssetsHelper::kPhotos, [](const QList<kit::AssetPtr> &assets) { libraryPhotos() = assets; });
}

void openPicker(kit::Page *from, qint64 room, EvidencePickerDelegate *delegate)
{
    if (!from) return;
    for (QObject *old : from->findChildren<QObject *>(QLatin1String(PickerSession::kName), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    (new PickerSession(from, delegate))->open(from, room);
}

// The pictures as they are, paged from the tapped one; done (or a vertical swipe) closes it.
void showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *)
{
    if (!from) return;
    QList<PVPhotoPtr> photos;
    for (const QImage &image : images) photos << PVPhoto::photoWithImage(image);
    auto browser = std::make_shared<PVPhotoBrowser>(photos);
    browser->setCurrentPhotoIndex(quint64(index));
    from->presentPage(std::make_shared<kit::NavigationController>(browser), true);
    // Again once the view is there: the paging view is sized as the browser appears, and an
    // index set before that leaves it at the first page.
    browser->setCurrentPhotoIndex(quint64(index));
}

} // namespace photosregistration
} // namespace

void registerPhotos()
{
    EvidencePicker::setPreparer(photosregistration::loadLibraryPhotos);
    EvidencePicker::setOpener(photosregistration::openPicker);
    EvidencePicker::setViewer(photosregistration::showPhotos);
}
