/*
 * Shows a page that lists photo albums, with one ZQBidAlbumCell row per collection it was given.
 * Picking a row fetches the album's images, oldest first, and passes them to pickerOpener_;
 * whatever that returns is kept in photoPicker_. The Cancel button and an unmodified Escape both
 * dismiss the page. viewDidLoad builds the table and the navigation bar and installs the key
 * filter; viewDidAppear moves focus to the page, so that Escape reaches the filter.
 */
#include "photos/picker/ZQBidAlbumViewController.h"

#include "photos/picker/ZQBidAlbumCell.h"

#include "kit/media/PhotoLibrary.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"

#include <QKeyEvent>
#include <QWidget>

ZQBidAlbumViewController::ZQBidAlbumViewController(const QList<kit::AssetCollectionPtr> &collections)
    : collections_(collections)
{
}

ZQBidAlbumViewController::~ZQBidAlbumViewController() = default;

void ZQBidAlbumViewController::viewDidLoad()
{
    kit::Page::viewDidLoad();
    view()->setAutoFillBackground(true);
    auto *table = new kit::TableView(view());
    tableView_ = table;
    table->setBackgroundColor(Qt::white);
    table->registerCell<ZQBidAlbumCell>(kCellIdentifier);
    table->setRowHeight(kRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    kit::makeConstraints(table, [&](kit::ConstraintMaker &make) { make.edges().equalTo(view()); });
    configNavbar();
    table->reloadData();
    // The filter on the page's own view catches Escape in eventFilter.
    view()->installEventFilter(this);
}

void ZQBidAlbumViewController::viewDidAppear(bool animated)
{
    kit::Page::viewDidAppear(animated);
    // Keys (Escape) reach the list unless something inside it has the focus already.
    QWidget *v = view();
    // Focus moves to the page only when nothing inside it is already focused, so a focused child
    // keeps its focus.
    if (QWidget *focused = v->focusWidget(); !focused || !v->isAncestorOf(focused)) v->setFocus(Qt::OtherFocusReason);
}

bool ZQBidAlbumViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only an unmodified Escape aimed at the page's view is handled; returning true consumes it,
    // and every other event goes to the base page.
    if (watched == viewIfLoaded() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            doneButtonClicked();
            return true;
        }
    }
    return kit::Page::eventFilter(watched, event);
}

void ZQBidAlbumViewController::configNavbar()
{
    // No way back: the left item is blank.
    navigationItem()->setLeftItem(kit::BarItem::withTitle(QString(), {}));
    auto *cancel = new kit::Button;
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(QColor(244, 46, 65));
    cancel->setTitleFontSize(16);
    cancel->sizeToFit();
    connect(cancel, &kit::Button::touchUpInside, this, &ZQBidAlbumViewController::doneButtonClicked);
    navigationItem()->setRightItem(kit::BarItem::withView(cancel));
}

kit::BarItem *ZQBidAlbumViewController::cancelItem() const
{
    // navigationItem() is not const, so it is called through a const_cast.
    return const_cast<ZQBidAlbumViewController *>(this)->navigationItem()->rightItem();
}

void ZQBidAlbumViewController::doneButtonClicked() { dismissPage(true); }

// The count comes from the list given to the constructor, which is never changed here.
int ZQBidAlbumViewController::numberOfRows(kit::TableView *, int) { return int(collections_.size()); }

kit::TableViewCell *ZQBidAlbumViewController::cellForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // A reused cell is used when the table has one; otherwise a new one is made.
    auto *cell = qobject_cast<ZQBidAlbumCell *>(table->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) cell = new ZQBidAlbumCell;
    // value() gives null for a row outside the list, and updateCell then returns without changing
    // the cell.
    cell->setCollection(collections_.value(indexPath.row));
    cell->updateCell();
    return cell;
}

void ZQBidAlbumViewController::didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // The row is deselected at once, so it does not stay highlighted.
    table->deselectRow(indexPath);
    const kit::AssetCollectionPtr collection = collections_.value(indexPath.row);
    if (!collection) return;
    // Photos only, oldest first.
    const QList<kit::AssetPtr> assets =
        kit::PhotoLibrary::shared()->fetchAssets(collection, kit::AssetMediaType::Image, kit::AssetOrder::OldestFirst);
    // An album without images, or a page without an opener, ignores the selection.
    if (assets.isEmpty() || !pickerOpener_) return;
    photoPicker_ = pickerOpener_(this, assets);
}
