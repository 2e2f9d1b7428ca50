#pragma once

#include "photos/picker/ZQBidPhotoPickerDelegate.h"

#include "kit/core/WeakRef.h"
#include "kit/media/Asset.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/table/TableView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class ZQBidPhotoPicker;

// The album list of the evidence picker, titled "相册": one 60-point row per album (its oldest
// photo, its name and the number of its photos), no way back, and "取消" at the right (or
// Escape), which closes the whole presented picker without a result. Choosing an album opens a
// new picker on that album's photos, oldest first, pushed onto the same navigation stack, with
// no choices yet.
//
//   auto list = std::make_shared<ZQBidAlbumViewController>(albums);
//   list->setDelegate(pickerDelegate);        // handed on to the album's picker, held weakly
//   list->setMaxPhotoPickNum(6);
//   list->setPickerOpener(&ZQBidPhotoPicker::openFromAlbumList);
//   nav->pushPage(list, true);
//
// The list knows the picker only through the opener it is given, which makes the album's picker
// (with the list's delegate and limit at that moment) and shows it from the list. Main thread.
class ZQBidAlbumViewController : public kit::Page, public kit::TableDataSource, public kit::TableDelegate {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("albumIdentifier");
    static constexpr double kRowHeight = 60;
    // Opens a picker over an album's photos from `list`; the list keeps what it returns.
    using PickerOpener =
        std::function<std::shared_ptr<ZQBidPhotoPicker>(ZQBidAlbumViewController *list, const QList<kit::AssetPtr> &photos)>;

    explicit ZQBidAlbumViewController(const QList<kit::AssetCollectionPtr> &collections);
    ~ZQBidAlbumViewController() override;

    const QList<kit::AssetCollectionPtr> &collections() const { return collections_; }
    qint64 maxPhotoPickNum() const { return maxPhotoPickNum_; }
    void setMaxPhotoPickNum(qint64 n) { maxPhotoPickNum_ = n; }
    ZQBidPhotoPickerDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ZQBidPhotoPickerDelegate *delegate) { delegate_ = delegate; }
    void setPickerOpener(PickerOpener opener) { pickerOpener_ = std::move(opener); }
    // The picker of the album chosen last.
    std::shared_ptr<ZQBidPhotoPicker> photoPicker() const { return photoPicker_; }
    kit::TableView *tableView() const { return tableView_; }
    kit::BarItem *cancelItem() const;

    void doneButtonClicked();

    // kit::TableDataSource, kit::TableDelegate
    int numberOfRows(kit::TableView *, int) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForRow(kit::TableView *, const kit::IndexPath &) override { return kRowHeight; }
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configNavbar();

    QList<kit::AssetCollectionPtr> collections_;
    qint64 maxPhotoPickNum_ = 9;
    kit::WeakRef<ZQBidPhotoPickerDelegate> delegate_;
    std::shared_ptr<ZQBidPhotoPicker> photoPicker_;
    PickerOpener pickerOpener_;
    QPointer<kit::TableView> tableView_;
};
