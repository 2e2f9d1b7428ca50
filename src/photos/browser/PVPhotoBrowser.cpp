#include "photos/browser/PVPhotoBrowser.h"

#include "photos/browser/PVCaptionView.h"
#include "photos/browser/PVGridViewController.h"
#include "photos/browser/PVPhotoBrowserImages.h"
#include "photos/browser/PVToolbar.h"

#include "kit/core/Clock.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/media/MoviePlayerPage.h"
#include "kit/media/ShareSheet.h"
#include "kit/net/ImageLoader.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/gestures/SwipeGesture.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/windows/StatusBar.h"
#include "kit/ui/windows/Window.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// The browser's view: it lays the pages out anew before its subviews, as a page's
// viewWillLayoutSubviews would.
class PVPhotoBrowserView : public kit::View {
public:
    explicit PVPhotoBrowserView(PVPhotoBrowser *owner) : owner_(owner) {}

protected:
    void layoutSubviews() override
    {
        if (owner_) owner_->layoutVisiblePages();
    }

private:
    QPointer<PVPhotoBrowser> owner_;
};

// The paging view. A page whose picture cannot be panned leaves presses to it (so a drag turns
// the page); its taps go back to the page under them.
class PVPagingScrollView : public kit::ScrollView {
public:
    using kit::ScrollView::ScrollView;

protected:
    void tapped(const QPointF &contentPoint) override
    {
        for (QObject *child : contentView()->children()) {
            auto *page = qobject_cast<PVZoomingScrollView *>(child);
            if (!page || page->isHidden()) continue;
            const QRectF frame = page->frame();
            if (frame.contains(contentPoint)) {
                page->tapAt(contentPoint - frame.topLeft());
                return;
            }
        }
    }
};

kit::Image browserIcon(const QString &name)
{
    return PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/") + name, QStringLiteral("png"));
}

QIcon browserIconOf(const kit::Image &image)
{
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image.image());
    pixmap.setDevicePixelRatio(image.scale());
    return QIcon(pixmap);
}

// floor in single precision: frames are laid out in float, and a page edge must land where the
// grid and the pages expect it.
double browserFloor(double v) { return double(std::floor(float(v))); }

QRectF browserIntegral(const QRectF &r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

QString browserLocalized(const char *key) { return QCoreApplication::translate("PVPhotoBrowser", key); }

constexpr double kBrowserFixedSpace = 32;
constexpr double kShareOverlayDelay = 2;
constexpr double kProgressHUDMinimumShow = 1;
constexpr double kCompleteMessageHide = 1.5;
constexpr double kVideoErrorDismissDelay = 1;
constexpr double kBrowserToolbarHeight = 44;

} // namespace

// ---- creation ----

PVPhotoBrowser::PVPhotoBrowser() { initialise(); }

PVPhotoBrowser::PVPhotoBrowser(PVPhotoBrowserDelegate *delegate) : delegate_(delegate) { initialise(); }

PVPhotoBrowser::PVPhotoBrowser(const QList<PVPhotoPtr> &photos) : fixedPhotosArray_(photos), hasFixedPhotos_(true)
{
    initialise();
}

void PVPhotoBrowser::initialise()
{
    loadingObservation_ = kit::NotificationCenter::defaultCenter().observe(
        PVPHOTO_LOADING_DID_END_NOTIFICATION, [this](const kit::Notification &n) { handlePhotoLoadingDidEnd(n); });
}

PVPhotoBrowser::~PVPhotoBrowser()
{
    clearCurrentVideo();
    if (pagingScrollView_) pagingScrollView_->setDelegate(nullptr);
    loadingObservation_.reset();
    releaseAllUnderlyingPhotos(false);
    if (kit::ImageLoader::hasInstance()) kit::ImageLoader::shared()->clearMemoryCache();
}

// ---- view ----

void PVPhotoBrowser::loadView()
{
    view_ = new PVPhotoBrowserView(this);
    setView(view_);
}

void PVPhotoBrowser::viewDidLoad()
{
    kit::Page::viewDidLoad();
    // Which grid: a delegate without thumbnails gets none.
    if (startOnGrid_) enableGrid_ = true;
    if (enableGrid_) {
        auto *d = delegate_.get();
        enableGrid_ = d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex);
    }
    if (!enableGrid_) startOnGrid_ = false;

    view_->setBackgroundColor(Qt::white);
    view_->setClipsToBounds(true);

    pagingScrollView_ = new PVPagingScrollView(view_);
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setDelegate(this);
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setBackgroundColor(Qt::black);
    pagingScrollView_->setFrame(frameForPagingScrollView());
    pagingScrollView_->setContentSize(QSizeF(pagingScrollView_->bounds().width() * double(numberOfPhotos()),
                                             pagingScrollView_->bounds().height()));
    pagingScrollView_->setVisible(!enableGrid_);

    toolbar_ = new PVToolbar;
    toolbar_->setFrame(frameForToolbar());

    if (displayNavArrows_) {
        previousButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemArrowLeft"))),
                                                  [this] { gotoPreviousPage(); });
        nextButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemArrowRight"))),
                                              [this] { gotoNextPage(); });
        previousButton_->setParent(this);
        nextButton_->setParent(this);
    }
    if (displayActionButton_) {
        actionButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemAction"))),
                                                [this] { actionButtonPressed(); });
        actionButton_->setParent(this);
    }

    reloadData();

    if (enableSwipeToDismiss_) {
        auto *swipe = new kit::SwipeGesture(view_, kit::SwipeGesture::Up | kit::SwipeGesture::Down);
        connect(swipe, &kit::Gesture::triggered, this, &PVPhotoBrowser::doneButtonPressed);
    }
    view_->setBackgroundColor(Qt::white);
}

QRectF PVPhotoBrowser::frameForPagingScrollView() const
{
    const QRectF b = view_ ? view_->bounds() : QRectF();
    return browserIntegral(QRectF(b.x() - kPadding, b.y(), b.width() + 2 * kPadding, b.height()));
}

QRectF PVPhotoBrowser::frameForPageAtIndex(quint64 index) const
{
    const QRectF b = pagingScrollView_ ? pagingScrollView_->bounds() : QRectF();
    return browserIntegral(QRectF(b.width() * double(index) + kPadding, 0, std::max(0.0, b.width() - 2 * kPadding), b.height()));
}

QPointF PVPhotoBrowser::contentOffsetForPageAtIndex(quint64 index) const
{
    const double width = pagingScrollView_ ? pagingScrollView_->bounds().width() : 0;
    return QPointF(width * double(index), 0);
}

QRectF PVPhotoBrowser::frameForToolbar() const
{
    const QRectF b = view_ ? view_->bounds() : QRectF();
    return browserIntegral(QRectF(0, b.height() - kBrowserToolbarHeight, b.width(), kBrowserToolbarHeight));
}

double PVPhotoBrowser::navigationBarOverlap() const
{
    // The bar of a kit navigation controller lies above the page's view, never over it.
    auto *nav = navigationController();
    if (!nav || !view_ || nav->isNavigationBarHidden()) return 0;
    kit::NavigationBar *bar = nav->navigationBar();
    const QPoint bottom = bar->mapTo(nav->view(), QPoint(0, bar->height()));
    const QPoint viewTop = view_->mapTo(nav->view(), QPoint(0, 0));
    return std::max(0, bottom.y() - viewTop.y());
}

QRectF PVPhotoBrowser::frameForCaptionView(PVCaptionView *caption, quint64 index) const
{
    const QRectF page = frameForPageAtIndex(index);
    const QSizeF size = caption->sizeThatFits(QSizeF(page.width(), 0));
    const double toolbarHeight = isToolbarShown() ? kit::frameOf(toolbar_).height() : 0;
    return browserIntegral(QRectF(page.x(), page.height() - size.height() - toolbarHeight, page.width(), size.height()));
}

QRectF PVPhotoBrowser::frameForSelectedButton(QWidget *button, quint64 index) const
{
    const QRectF page = frameForPageAtIndex(index);
    const double y = areControlsHidden() ? 0 : navigationBarOverlap();
    const QSizeF size = kit::frameOf(button).size();
    return browserIntegral(QRectF(page.x() + page.width() - size.width() - 20, 20 + y, size.width(), size.height()));
}

QRectF PVPhotoBrowser::frameForPlayButton(QWidget *button, quint64 index) const
{
    const QRectF page = frameForPageAtIndex(index);
    const QSizeF size = kit::frameOf(button).size();
    return QRectF(browserFloor(page.center().x() - size.width() / 2), browserFloor(page.center().y() - size.height() / 2),
                  size.width(), size.height());
}

bool PVPhotoBrowser::isToolbarShown() const { return toolbar_ && toolbar_->parentWidget() == view_; }

// ---- reload and layout ----

void PVPhotoBrowser::reloadData()
{
    photoCount_ = kCountUnknown;
    const quint64 n = numberOfPhotos();
    releaseAllUnderlyingPhotos(true);
    photos_ = QList<PVPhotoPtr>(qsizetype(n));
    thumbPhotos_ = QList<PVPhotoPtr>(qsizetype(n));
    currentPageIndex_ = n > 0 ? std::min(currentPageIndex_, n - 1) : 0;
    if (isViewLoaded() && pagingScrollView_) {
        const QList<QWidget *> children = pagingScrollView_->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            (*it)->hide();
            (*it)->deleteLater();
        }
        visiblePages_.clear();
        recycledPages_.clear();
        performLayout();
        view_->setNeedsLayout();
    }
}

void PVPhotoBrowser::performLayout()
{
    performingLayout_ = true;
    const quint64 n = numberOfPhotos();
    for (auto *page : std::as_const(recycledPages_)) page->deleteLater();
    visiblePages_.clear();
    recycledPages_.clear();

    // Done button, with the title of the selection count.
    auto *done = new kit::Button;
    done->setFrame(QRectF(0, 0, 76, 20));
    done->setTitleFontSize(16);
    done->setTitleColor(doneColor(), kit::ControlState::Normal);
    done->setTitleColor(doneColor(), kit::ControlState::Highlighted);
    done->setTitle(photoMaxSelectedNum_ != 0 ? doneTitleWithCount() : QStringLiteral("完成"));
    connect(done, &kit::Button::touchUpInside, this, &PVPhotoBrowser::doneButtonPressed);
    doneCustomerButton_ = done;
    doneButton_ = kit::BarItem::withView(done);
    navigationItem()->setRightItem(doneButton_);

    // Back button: a blank title on the back icon; it only tells the delegate.
    auto *back = new kit::Button;
    const kit::Image backImage = browserIcon(QStringLiteral("UIBarBackButton"));
    back->setBackgroundImage(backImage.stretchable(int(backImage.size().width()), 0));
    back->setTitle(QStringLiteral(" "));
    back->setFrame(QRectF(QPointF(0, 0), backImage.size().expandedTo(QSizeF(13, 21))));
    backButton_ = kit::BarItem::withView(back);
    kit::BarItem *backItem = backButton_;
    connect(back, &kit::Button::touchUpInside, this, [this, backItem] { backButtonClicked(backItem); });
    navigationItem()->setLeftItem(backButton_);

    // Toolbar.
    QList<PVToolbar::Entry> items;
    bool hasItems = false;
    if (enableGrid_) {
        if (!gridButton_) {
            gridButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemGrid"))),
                                                  [this] { showGridAnimated(); });
            gridButton_->setParent(this);
        }
        items << PVToolbar::item(gridButton_);
        hasItems = true;
    } else {
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    }
    if (previousButton_ && nextButton_ && n > 1) {
        items << PVToolbar::flexibleSpace() << PVToolbar::item(previousButton_) << PVToolbar::flexibleSpace()
              << PVToolbar::item(nextButton_) << PVToolbar::flexibleSpace();
        hasItems = true;
    } else {
        items << PVToolbar::flexibleSpace();
    }
    if (!actionButton_) {
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    } else if (hasItems || navigationItem()->rightItem()) {
        items << PVToolbar::item(actionButton_);
    } else {
        navigationItem()->setRightItem(actionButton_);
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    }
    toolbar_->setItems(items);
    if (toolbar_->hasContent() && !enableGrid_) {
        view_->addSubview(toolbar_);
    } else if (toolbar_->parentWidget()) {
        toolbar_->hide();
        toolbar_->setParent(nullptr);
    }

    updateNavigation();
    pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(currentPageIndex_));
    if (!enableGrid_) tilePages();
    performingLayout_ = false;
}

void PVPhotoBrowser::layoutVisiblePages()
{
    if (!pagingScrollView_) return;
    performingLayout_ = true;
    toolbar_->setFrame(frameForToolbar());
    const quint64 indexPriorToLayout = currentPageIndex_;
    if (!skipNextPagingScrollViewPositioning_) {
        // Out of sight while the grid covers the pages.
        const double away = gridController_ ? (startOnGrid_ ? 1 : -1) * frameForPagingScrollView().height() : 0;
        pagingScrollView_->setFrame(frameForPagingScrollView().translated(0, away));
    }
    skipNextPagingScrollViewPositioning_ = false;
    const QRectF paging = pagingScrollView_->bounds();
    pagingScrollView_->setContentSize(QSizeF(paging.width() * double(numberOfPhotos()), paging.height()));
    for (PVZoomingScrollView *page : std::as_const(visiblePages_)) {
        const quint64 index = page->index();
        page->setFrame(frameForPageAtIndex(index));
        if (auto *caption = qobject_cast<PVCaptionView *>(page->captionView()))
            caption->setFrame(frameForCaptionView(caption, index));
        if (page->selectedButton()) page->selectedButton()->setGeometry(frameForSelectedButton(page->selectedButton(), index).toRect());
        if (page->playButton()) page->playButton()->setGeometry(frameForPlayButton(page->playButton(), index).toRect());
    }
    const QRectF bounds = view_->bounds();
    if (bounds != previousLayoutBounds_) {
        for (PVZoomingScrollView *page : std::as_const(visiblePages_)) page->setMaxMinZoomScalesForCurrentBounds();
        previousLayoutBounds_ = bounds;
    }
    positionVideoLoadingIndicator();
    pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(indexPriorToLayout));
    // Pages tiled before the view had its size are tiled again for the real one.
    if (!pagingScrollView_->isHidden()) tilePages();
    didStartViewingPageAtIndex(currentPageIndex_);
    currentPageIndex_ = indexPriorToLayout;
    performingLayout_ = false;
}

// ---- items ----

quint64 PVPhotoBrowser::numberOfPhotos()
{
    if (photoCount_ != kCountUnknown) return photoCount_;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::NumberOfPhotosInPhotoBrowser))
        photoCount_ = d->numberOfPhotosInPhotoBrowser(this);
    else if (hasFixedPhotos_)
        photoCount_ = quint64(fixedPhotosArray_.size());
    if (photoCount_ == kCountUnknown) photoCount_ = 0;
    return photoCount_;
}

PVPhotoPtr PVPhotoBrowser::photoAtIndex(quint64 index)
{
    if (index >= quint64(photos_.size())) return nullptr;
    PVPhotoPtr &slot = photos_[qsizetype(index)];
    if (slot) return slot;
    PVPhotoPtr photo;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndex))
        photo = d->photoBrowserPhotoAtIndex(this, index);
    else if (index < quint64(fixedPhotosArray_.size()))
        photo = fixedPhotosArray_.at(qsizetype(index));
    if (photo) slot = photo;
    return photo;
}

PVPhotoPtr PVPhotoBrowser::thumbPhotoAtIndex(quint64 index)
{
    if (index >= quint64(thumbPhotos_.size())) return nullptr;
    PVPhotoPtr &slot = thumbPhotos_[qsizetype(index)];
    if (slot) return slot;
    PVPhotoPtr photo;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex))
        photo = d->photoBrowserThumbPhotoAtIndex(this, index);
    if (photo) slot = photo;
    return photo;
}

QImage PVPhotoBrowser::imageForPhoto(const PVPhotoPtr &photo)
{
    if (!photo) return {};
    const QImage image = photo->underlyingImage();
    if (!image.isNull()) return image;
    photo->loadUnderlyingImageAndNotify();
    return {};
}

void PVPhotoBrowser::releaseAllUnderlyingPhotos(bool preserveCurrent)
{
    const QList<PVPhotoPtr> photos = photos_;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (!photos[i]) continue;
        if (preserveCurrent && quint64(i) == currentIndex()) continue;
        photos[i]->unloadUnderlyingImage();
    }
    const QList<PVPhotoPtr> thumbs = thumbPhotos_;
    for (const PVPhotoPtr &thumb : thumbs)
        if (thumb) thumb->unloadUnderlyingImage();
}

void PVPhotoBrowser::releaseThumbnailsOutside(quint64 first, quint64 last)
{
    for (qsizetype i = 0; i < thumbPhotos_.size(); ++i) {
        if (quint64(i) >= first && quint64(i) <= last) continue;
        if (const PVPhotoPtr &thumb = thumbPhotos_[i]) {
            thumb->cancelAnyLoading();
            thumb->unloadUnderlyingImage();
        }
    }
}

void PVPhotoBrowser::didReceiveMemoryWarning()
{
    releaseAllUnderlyingPhotos(true);
    for (auto *page : std::as_const(recycledPages_)) page->deleteLater();
    recycledPages_.clear();
}

int PVPhotoBrowser::cachedPhotoCount() const
{
    return int(std::count_if(photos_.cbegin(), photos_.cend(), [](const PVPhotoPtr &p) { return bool(p); }));
}

int PVPhotoBrowser::cachedThumbCount() const
{
    return int(std::count_if(thumbPhotos_.cbegin(), thumbPhotos_.cend(), [](const PVPhotoPtr &p) { return bool(p); }));
}

// ---- paging ----

QList<PVZoomingScrollView *> PVPhotoBrowser::visiblePages() const { return visiblePages_; }

bool PVPhotoBrowser::isDisplayingPageForIndex(quint64 index) const
{
    return std::any_of(visiblePages_.cbegin(), visiblePages_.cend(), [index](auto *p) { return p->index() == index; });
}

PVZoomingScrollView *PVPhotoBrowser::pageDisplayedAtIndex(quint64 index) const
{
    for (auto *page : visiblePages_)
        if (page->index() == index) return page;
    return nullptr;
}

PVZoomingScrollView *PVPhotoBrowser::pageDisplayingPhoto(const PVPhotoPtr &photo) const
{
    for (auto *page : visiblePages_)
        if (page->photo() && page->photo() == photo) return page;
    return nullptr;
}

PVZoomingScrollView *PVPhotoBrowser::dequeueRecycledPage()
{
    if (recycledPages_.isEmpty()) return nullptr;
    return recycledPages_.takeFirst();
}

void PVPhotoBrowser::tilePages()
{
    pagingScrollView_->show();
    const QRectF visible(pagingScrollView_->contentOffset(), pagingScrollView_->bounds().size());
    const double width = visible.width();
    const quint64 n = numberOfPhotos();
    auto clampIndex = [n, width](double edge) -> quint64 {
        if (width <= 0) return 0;
        const double v = std::floor(float(edge / width));
        quint64 index = v < 0 ? 0 : quint64(v);
        if (n > 0 && index > n - 1) index = n - 1;
        if (n == 0) index = 0;
        return index;
    };
    const quint64 first = clampIndex(visible.left() + 2 * kPadding);
    const quint64 last = clampIndex(visible.right() - 2 * kPadding - 1);

    QList<PVZoomingScrollView *> keep;
    for (PVZoomingScrollView *page : std::as_const(visiblePages_)) {
        const quint64 index = page->index();
        if (index >= first && index <= last) {
            keep.append(page);
            continue;
        }
        recycledPages_.append(page);
        if (page->captionView()) {
            page->captionView()->hide();
            page->captionView()->deleteLater();
        }
        if (page->selectedButton()) {
            page->selectedButton()->hide();
            page->selectedButton()->deleteLater();
        }
        if (page->playButton()) {
            page->playButton()->hide();
            page->playButton()->deleteLater();
        }
        page->prepareForReuse();
        page->hide();
    }
    visiblePages_ = keep;
    while (recycledPages_.size() > 2) recycledPages_.takeFirst()->deleteLater();

    for (quint64 index = first; index <= last; ++index) {
        if (isDisplayingPageForIndex(index)) continue;
        PVZoomingScrollView *page = dequeueRecycledPage();
        if (!page) page = new PVZoomingScrollView(this);
        visiblePages_.append(page);
        configurePage(page, index);
        pagingScrollView_->addSubview(page);
        page->show();

        if (PVCaptionView *caption = captionViewForPhotoAtIndex(index)) {
            caption->setFrame(frameForCaptionView(caption, index));
            pagingScrollView_->addSubview(caption);
            page->setCaptionView(caption);
        }
        if (page->displayingVideo()) {
            auto *play = new kit::Button;
            play->setImage(browserIcon(QStringLiteral("PlayButtonOverlayLarge")), kit::ControlState::Normal);
            play->setImage(browserIcon(QStringLiteral("PlayButtonOverlayLargeTap")), kit::ControlState::Highlighted);
            connect(play, &kit::Button::touchUpInside, this, [this, play] { playButtonTapped(play); });
            play->sizeToFit();
            play->setFrame(frameForPlayButton(play, index));
            pagingScrollView_->addSubview(play);
            page->setPlayButton(play);
        }
        if (displaySelectionButtons_) {
            auto *select = new kit::Button;
            select->setImage(browserIcon(QStringLiteral("ImageSelectedOff")), kit::ControlState::Normal);
            select->setImage(customImageSelectedIconName_.isEmpty() ? browserIcon(QStringLiteral("ImageSelectedOn"))
                                                                    : kit::Image::named(customImageSelectedIconName_),
                             kit::ControlState::Selected);
            select->setAdjustsImageWhenHighlighted(false);
            connect(select, &kit::Button::touchUpInside, this, [this, select] { selectedButtonTapped(select); });
            select->sizeToFit();
            select->setFrame(frameForSelectedButton(select, index));
            pagingScrollView_->addSubview(select);
            page->setSelectedButton(select);
            select->setSelected(photoIsSelectedAtIndex(index));
        }
        if (n == 0) break;
    }
}

void PVPhotoBrowser::configurePage(PVZoomingScrollView *page, quint64 index)
{
    page->setFrame(frameForPageAtIndex(index));
    page->setIndex(index);
    page->setPhoto(photoAtIndex(index));
}

void PVPhotoBrowser::scrollViewDidScroll(kit::ScrollView *)
{
    if (!viewIsActive_ || performingLayout_ || rotating_) return;
    tilePages();
    const QRectF visible(pagingScrollView_->contentOffset(), pagingScrollView_->bounds().size());
    const quint64 n = numberOfPhotos();
    const double width = visible.width();
    const double v = width > 0 ? std::floor(float(visible.center().x() / width)) : 0;
    quint64 index = v < 0 ? 0 : quint64(v);
    if (n > 0 && index > n - 1) index = n - 1;
    if (n == 0) index = 0;
    const quint64 previous = currentPageIndex_;
    currentPageIndex_ = index;
    if (currentPageIndex_ != previous) didStartViewingPageAtIndex(index);
}

void PVPhotoBrowser::scrollViewWillBeginDragging(kit::ScrollView *) { setControlsHidden(true, true, false); }

void PVPhotoBrowser::scrollViewDidEndDecelerating(kit::ScrollView *) { updateNavigation(); }

void PVPhotoBrowser::didStartViewingPageAtIndex(quint64 index)
{
    const quint64 n = numberOfPhotos();
    if (n == 0) {
        setControlsHidden(false, true, true);
        return;
    }
    if (!(rotating_ && index == currentVideoIndex_)) clearCurrentVideo();

    // Only the current item and its neighbours keep their pictures.
    for (qsizetype i = 0; i < photos_.size(); ++i) {
        if (qint64(i) >= qint64(index) - 1 && qint64(i) <= qint64(index) + 1) continue;
        if (PVPhotoPtr &photo = photos_[i]) {
            photo->unloadUnderlyingImage();
            photo = nullptr;
        }
    }
    if (const PVPhotoPtr current = photoAtIndex(index); current && !current->underlyingImage().isNull())
        loadAdjacentPhotosIfNecessary(current);
    if (index != previousPageIndex_) {
        if (auto *d = delegate_.get(); d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserDidDisplayPhotoAtIndex))
            d->photoBrowserDidDisplayPhotoAtIndex(this, index);
        previousPageIndex_ = index;
    }
    updateNavigation();
}

void PVPhotoBrowser::loadAdjacentPhotosIfNecessary(const PVPhotoPtr &photo)
{
    PVZoomingScrollView *page = pageDisplayingPhoto(photo);
    if (!page || page->index() != currentPageIndex_) return;
    const quint64 index = page->index();
    const quint64 n = numberOfPhotos();
    if (index > 0)
        if (const PVPhotoPtr p = photoAtIndex(index - 1); p && p->underlyingImage().isNull()) p->loadUnderlyingImageAndNotify();
    if (index + 1 < n)
        if (const PVPhotoPtr p = photoAtIndex(index + 1); p && p->underlyingImage().isNull()) p->loadUnderlyingImageAndNotify();
}

void PVPhotoBrowser::handlePhotoLoadingDidEnd(const kit::Notification &notification)
{
    const PVPhotoPtr photo = notification.objectAs<PVPhotoProtocol>();
    if (!photo) return;
    PVZoomingScrollView *page = pageDisplayingPhoto(photo);
    if (!page) return;
    if (!photo->underlyingImage().isNull()) {
        page->displayImage();
        loadAdjacentPhotosIfNecessary(photo);
    } else {
        page->displayImageFailure();
    }
    updateNavigation();
}

void PVPhotoBrowser::setCurrentPhotoIndex(quint64 index)
{
    const quint64 n = numberOfPhotos();
    if (n == 0)
        index = 0;
    else if (index >= n)
        index = n - 1;
    currentPageIndex_ = index;
    if (isViewLoaded()) {
        jumpToPageAtIndex(index, false);
        // Tiled also on screen: a jump to the page already under the offset (the first
        // thumbnail, say) scrolls nothing, and would leave the pages empty.
        tilePages();
    }
}

void PVPhotoBrowser::jumpToPageAtIndex(quint64 index, bool animated)
{
    if (index < numberOfPhotos()) {
        const QRectF page = frameForPageAtIndex(index);
        pagingScrollView_->setContentOffset(QPointF(page.x() - kPadding, 0), animated);
        updateNavigation();
    }
    hideControlsAfterDelay();
}

void PVPhotoBrowser::showNextPhotoAnimated(bool animated) { jumpToPageAtIndex(currentPageIndex_ + 1, animated); }

void PVPhotoBrowser::showPreviousPhotoAnimated(bool animated) { jumpToPageAtIndex(currentPageIndex_ - 1, animated); }

// ---- title and buttons ----

void PVPhotoBrowser::updateNavigation()
{
    const quint64 n = numberOfPhotos();
    QString title;
    if (gridController_) {
        if (gridController_->selectionMode()) {
            title = QStringLiteral("相册");
            if (auto *nav = navigationController()) nav->navigationBar()->setTitleColor(doneColor());
        } else {
            title = QStringLiteral("%1 %2").arg(n).arg(browserLocalized(n == 1 ? "photo" : "photos"));
        }
    } else if (n > 1) {
        auto *d = delegate_.get();
        if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserTitleForPhotoAtIndex))
            title = d->photoBrowserTitleForPhotoAtIndex(this, currentPageIndex_);
        else
            title = QStringLiteral("%1 %2 %3").arg(currentPageIndex_ + 1).arg(browserLocalized("of")).arg(n);
    }
    navigationItem()->setTitle(title);
    if (previousButton_) previousButton_->setEnabled(currentPageIndex_ > 0);
    if (nextButton_) nextButton_->setEnabled(n > 0 && currentPageIndex_ < n - 1);
    if (actionButton_) {
        const PVPhotoPtr photo = photoAtIndex(currentPageIndex_);
        const bool usable = photo && !photo->underlyingImage().isNull() && !photo->isVideo();
        actionButton_->setEnabled(usable);
        toolbar_->setItemHidden(actionButton_, !usable);
    }
}

// ---- grid ----

void PVPhotoBrowser::showGrid(bool animated)
{
    if (gridController_ || !isViewLoaded()) return;
    auto grid = std::make_shared<PVGridViewController>();
    grid->setInitialContentOffset(currentGridContentOffset_);
    grid->setBrowser(this);
    grid->setSelectionMode(displaySelectionButtons_);
    gridController_ = grid;

    const QRectF b = view_->bounds();
    QWidget *gridView = grid->view();
    kit::setFrame(gridView, b.translated(0, startOnGrid_ ? -b.height() : b.height()));
    skipNextPagingScrollViewPositioning_ = true;
    addChildPage(grid);
    view_->addSubview(gridView);
    gridView->raise();
    kit::layoutIfNeeded(gridView);
    grid->adjustOffsetsAsRequired();

    if (actionButton_ && navigationItem()->rightItem() == actionButton_) {
        gridPreviousRightNavItem_ = actionButton_;
        navigationItem()->setRightItem(nullptr);
    } else {
        gridPreviousRightNavItem_ = nullptr;
    }
    updateNavigation();
    setControlsHidden(false, true, true);

    const bool appeared = isAppeared();
    if (appeared) grid->beginAppearanceTransition(true, animated);
    const QRectF pagingFrame = frameForPagingScrollView().translated(
        0, startOnGrid_ ? pagingScrollView_->bounds().height() : -pagingScrollView_->bounds().height());
    const std::weak_ptr<PVGridViewController> weakGrid = grid;
    kit::Animation::animate(
        animated ? kGridSlide : 0,
        [&] {
            kit::ui::setFrame(gridView, b.toAlignedRect());
            kit::ui::setFrame(pagingScrollView_, pagingFrame.toAlignedRect());
        },
        kit::guard(this, [weakGrid, appeared](bool) {
            if (auto g = weakGrid.lock(); g && appeared) g->endAppearanceTransition();
        }));
}

void PVPhotoBrowser::hideGrid()
{
    if (!gridController_) return;
    currentGridContentOffset_ = gridController_->collectionView()->contentOffset();
    if (gridPreviousRightNavItem_ && gridPreviousRightNavItem_ == actionButton_)
        navigationItem()->setRightItem(gridPreviousRightNavItem_);

    pagingScrollView_->setFrame(frameForPagingScrollView().translated(
        0, startOnGrid_ ? pagingScrollView_->bounds().height() : -pagingScrollView_->bounds().height()));
    const std::shared_ptr<PVGridViewController> leaving = std::exchange(gridController_, nullptr);
    updateNavigation();
    for (PVZoomingScrollView *page : std::as_const(visiblePages_))
        if (auto *button = qobject_cast<kit::Button *>(page->selectedButton()))
            button->setSelected(photoIsSelectedAtIndex(page->index()));

    const QRectF b = view_->bounds();
    QWidget *gridView = leaving->view();
    const bool appeared = isAppeared();
    if (appeared) leaving->beginAppearanceTransition(false, true);
    kit::Animation::animate(
        kGridSlide,
        [&] {
            kit::ui::setFrame(gridView, b.translated(0, startOnGrid_ ? -b.height() : b.height()).toAlignedRect());
            kit::ui::setFrame(pagingScrollView_, frameForPagingScrollView().toAlignedRect());
        },
        kit::guard(this, [this, leaving, appeared](bool) {
            if (appeared) leaving->endAppearanceTransition();
            if (QWidget *v = leaving->viewIfLoaded()) v->hide();
            leaving->removeFromParentPage();
            setControlsHidden(false, true, false);
        }));
}

// ---- done and back ----

void PVPhotoBrowser::doneButtonPressed()
{
    if (!doneButton_) return;
    if (enableGrid_) {
        if (startOnGrid_ && !gridController_) {
            showGrid(true);
            return;
        }
        if (!startOnGrid_ && gridController_) {
            hideGrid();
            return;
        }
    }
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserDidFinishModalPresentation))
        d->photoBrowserDidFinishModalPresentation(this);
    else
        dismissPage(true);
}

void PVPhotoBrowser::backButtonClicked(kit::BarItem *sender)
{
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::BackButtonClicked)) d->backButtonClicked(sender);
}

// ---- selection ----

QString PVPhotoBrowser::doneTitleWithCount() const
{
    // Signed: a counter below the photos selected elsewhere never wraps round.
    const qint64 held = qint64(photoMaxNum_) - qint64(photoMaxSelectedNum_) + qint64(photoSelectedNum_);
    return QStringLiteral("完成(%1/%2)").arg(held).arg(qint64(photoMaxNum_));
}

void PVPhotoBrowser::setPhotoSelectedNum(quint64 n)
{
    photoSelectedNum_ = n;
    if (doneCustomerButton_) doneCustomerButton_->setTitle(doneTitleWithCount());
}

bool PVPhotoBrowser::photoIsSelectedAtIndex(quint64 index)
{
    auto *d = delegate_.get();
    if (!displaySelectionButtons_ || !d || !d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserIsPhotoSelectedAtIndex))
        return false;
    return d->photoBrowserIsPhotoSelectedAtIndex(this, index);
}

bool PVPhotoBrowser::canPressAtIndex(qint64 index, bool selected)
{
    auto *d = delegate_.get();
    if (!d || !d->respondsTo(PVPhotoBrowserDelegateMethod::GridCanPressAtIndex)) return false;
    return d->gridCanPressAtIndex(index, selected);
}

void PVPhotoBrowser::setPhotoSelected(bool selected, quint64 index)
{
    auto *d = delegate_.get();
    if (!displaySelectionButtons_ || !d || !d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndexSelectedChanged))
        return;
    if (selected && photoSelectedNum_ >= photoMaxSelectedNum_) {
        if (d->respondsTo(PVPhotoBrowserDelegateMethod::ShowAlertMessage)) d->showAlertMessage(QString());
        return;
    }
    // The counter never goes below 0 (a deselection it did not count leaves it there).
    if (selected)
        setPhotoSelectedNum(photoSelectedNum_ + 1);
    else
        setPhotoSelectedNum(photoSelectedNum_ > 0 ? photoSelectedNum_ - 1 : 0);
    if (auto *still = delegate_.get()) still->photoBrowserPhotoAtIndexSelectedChanged(this, index, selected);
}

void PVPhotoBrowser::selectedButtonTapped(kit::Button *button)
{
    PVZoomingScrollView *page = nullptr;
    for (auto *p : std::as_const(visiblePages_))
        if (p->selectedButton() == button) page = p;
    if (!page || page->index() == PVZoomingScrollView::kNoIndex) return;
    const bool allowed = photoSelectedNum_ < photoMaxSelectedNum_ ||
                         (photoSelectedNum_ == photoMaxSelectedNum_ && button->isSelected());
    if (!allowed) {
        auto *d = delegate_.get();
        if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::ShowAlertMessage)) d->showAlertMessage(QString());
        return;
    }
    button->setSelected(!button->isSelected());
    setPhotoSelected(button->isSelected(), page->index());
}

// ---- controls ----

bool PVPhotoBrowser::areControlsHidden() const { return toolbar_ && kit::ui::alpha(toolbar_) == 0; }

void PVPhotoBrowser::setControlsHidden(bool hidden, bool animated, bool permanent)
{
    if (!toolbar_) return;
    if (numberOfPhotos() == 0 || gridController_ || alwaysShowControls_) hidden = false;
    cancelControlHiding();
    const double duration = animated ? kControlsFade : 0;

    if (!leaveStatusBarAlone_) {
        statusBarShouldBeHidden_ = hidden;
        kit::StatusBar::shared().setHidden(hidden);
    }

    const QRectF toolbarFrame = frameForToolbar();
    if (areControlsHidden() && !hidden && animated) {
        // They slide up into place.
        toolbar_->setFrame(toolbarFrame.translated(0, kControlsSlide));
        for (PVZoomingScrollView *page : std::as_const(visiblePages_))
            if (auto *caption = qobject_cast<PVCaptionView *>(page->captionView())) {
                QRectF f = frameForCaptionView(caption, page->index());
                f.moveLeft(caption->frame().x());
                caption->setFrame(f.translated(0, kControlsSlide));
            }
    }
    // The selection buttons take the place of the controls they are shown with.
    const bool wasHidden = areControlsHidden();
    const double alpha = hidden ? 0 : 1;
    kit::Animation::animate(duration, [&] {
        if (auto *nav = navigationController()) kit::ui::setAlpha(nav->navigationBar(), alpha);
        kit::ui::setFrame(toolbar_, toolbarFrame.translated(0, hidden ? kControlsSlide : 0).toAlignedRect());
        kit::ui::setAlpha(toolbar_, alpha);
        for (PVZoomingScrollView *page : std::as_const(visiblePages_)) {
            if (auto *caption = qobject_cast<PVCaptionView *>(page->captionView())) {
                QRectF f = frameForCaptionView(caption, page->index());
                f.moveLeft(caption->frame().x());
                kit::ui::setFrame(caption, f.translated(0, hidden ? kControlsSlide : 0).toAlignedRect());
                kit::ui::setAlpha(caption, alpha);
            }
        }
    });
    Q_UNUSED(wasHidden);
    for (PVZoomingScrollView *page : std::as_const(visiblePages_)) {
        if (QWidget *button = page->selectedButton()) {
            QRectF f = frameForSelectedButton(button, page->index());
            f.moveLeft(button->x());
            kit::ui::setFrame(button, f.toAlignedRect());
        }
    }
    if (!permanent) hideControlsAfterDelay();
}

void PVPhotoBrowser::hideControlsAfterDelay()
{
    if (areControlsHidden()) return;
    cancelControlHiding();
    controlVisibilityTimer_.start(double(delayToHideElements_), [this] { hideControls(); });
}

void PVPhotoBrowser::cancelControlHiding() { controlVisibilityTimer_.stop(); }

void PVPhotoBrowser::performAfterDelay(double seconds, std::function<void()> action)
{
    // Timers that ran are dropped here, never inside their own callback.
    delayedActions_.erase(std::remove_if(delayedActions_.begin(), delayedActions_.end(),
                                         [](const std::shared_ptr<kit::Timer> &t) { return !t->isActive(); }),
                          delayedActions_.end());
    auto timer = std::make_shared<kit::Timer>();
    timer->start(seconds, std::move(action));
    delayedActions_.append(timer);
}

void PVPhotoBrowser::cancelPreviousPerformRequests()
{
    for (const auto &timer : std::as_const(delayedActions_)) timer->stop();
}

// ---- appearance ----

bool PVPhotoBrowser::isFirstInNavigationStack() const
{
    auto *nav = navigationController();
    return !nav || nav->pages().isEmpty() || nav->pages().first().get() == this;
}

bool PVPhotoBrowser::isLeavingNavigationStack() const
{
    auto *nav = navigationController();
    if (!nav) return false;
    return std::none_of(nav->pages().cbegin(), nav->pages().cend(), [this](const kit::PagePtr &p) { return p.get() == this; });
}

void PVPhotoBrowser::viewWillAppear(bool animated)
{
    kit::Page::viewWillAppear(animated);
    // Status bar: decided once; a bar already hidden (or a page that hides it) is left alone.
    if (!statusBarDecided_) {
        leaveStatusBarAlone_ = kit::StatusBar::shared().isHidden();
        statusBarDecided_ = true;
    }
    if (!leaveStatusBarAlone_) {
        previousStatusBarStyle_ = int(kit::StatusBar::shared().style());
        kit::StatusBar::shared().setStyle(kit::StatusBarStyle::LightContent);
    }
    if (!viewIsActive_ && !isFirstInNavigationStack()) storePreviousNavBarAppearance();
    setNavBarAppearance(animated);
    hideControlsAfterDelay();

    if (startOnGrid_ && !viewHasAppearedInitially_) showGrid(false);
    if (currentPageIndex_ != pageIndexBeforeRotation_) jumpToPageAtIndex(pageIndexBeforeRotation_, false);
}

void PVPhotoBrowser::viewDidAppear(bool animated)
{
    kit::Page::viewDidAppear(animated);
    viewIsActive_ = true;
    if (!viewHasAppearedInitially_ && autoPlayOnAppear_) {
        if (const PVPhotoPtr photo = photoAtIndex(currentPageIndex_); photo && photo->isVideo())
            playVideoAtIndex(currentPageIndex_);
    }
    viewHasAppearedInitially_ = true;
}

void PVPhotoBrowser::viewWillDisappear(bool animated)
{
    pageIndexBeforeRotation_ = currentPageIndex_;
    if (isLeavingNavigationStack()) {
        viewIsActive_ = false;
        restorePreviousNavBarAppearance(animated);
    }
    cancelPreviousPerformRequests();
    setControlsHidden(false, false, true);
    if (!leaveStatusBarAlone_) kit::StatusBar::shared().setStyle(kit::StatusBarStyle(previousStatusBarStyle_));
    kit::Page::viewWillDisappear(animated);
}

void PVPhotoBrowser::storePreviousNavBarAppearance()
{
    auto *nav = navigationController();
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    didSavePreviousStateOfNavBar_ = true;
    previousNavBar_.barTint = bar->backgroundColor();
    previousNavBar_.tint = bar->tintColor();
    previousNavBar_.translucent = bar->isTranslucent();
    previousNavBar_.hidden = nav->isNavigationBarHidden();
}

void PVPhotoBrowser::setNavBarAppearance(bool animated)
{
    auto *nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(false, animated);
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setTintColor(Qt::black);
    bar->setBackgroundColor(Qt::white);
}

void PVPhotoBrowser::restorePreviousNavBarAppearance(bool animated)
{
    if (!didSavePreviousStateOfNavBar_) return;
    auto *nav = navigationController();
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    nav->setNavigationBarHidden(previousNavBar_.hidden, animated);
    bar->setTintColor(previousNavBar_.tint);
    bar->setTranslucent(previousNavBar_.translucent);
    bar->setBackgroundColor(previousNavBar_.barTint);
    kit::ui::setAlpha(bar, 1);
}

// ---- captions, sharing, video ----

PVCaptionView *PVPhotoBrowser::captionViewForPhotoAtIndex(quint64 index)
{
    PVCaptionView *caption = nullptr;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserCaptionViewForPhotoAtIndex)) {
        caption = d->photoBrowserCaptionViewForPhotoAtIndex(this, index);
    } else if (const PVPhotoPtr photo = photoAtIndex(index); photo && !photo->caption().isNull()) {
        caption = new PVCaptionView(photo);
    }
    if (caption) kit::ui::setAlpha(caption, areControlsHidden() ? 0 : 1);
    return caption;
}

void PVPhotoBrowser::actionButtonPressed()
{
    const PVPhotoPtr photo = photoAtIndex(currentPageIndex_);
    if (numberOfPhotos() == 0 || !photo || photo->underlyingImage().isNull()) return;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserActionButtonPressedForPhotoAtIndex)) {
        d->photoBrowserActionButtonPressedForPhotoAtIndex(this, currentPageIndex_);
    } else {
        kit::Window *window = qobject_cast<kit::Window *>(view_->window());
        if (!window) window = kit::Window::keyWindow();
        activityViewController_ = kit::ShareSheet::show(window, photo->underlyingImage(), photo->caption(),
                                                        kit::guard(this, [this](bool) {
                                                            activityViewController_ = nullptr;
                                                            shareOverlayTimer_.stop();
                                                            hideControlsAfterDelay();
                                                            hideProgressHUD(true);
                                                        }));
        // A sheet that is slow to come gets the overlay.
        shareOverlayTimer_.start(kShareOverlayDelay, [this] {
            if (activityViewController_) showProgressHUDWithMessage(QString());
        });
    }
    setControlsHidden(false, true, true);
}

void PVPhotoBrowser::showProgressHUDWithMessage(const QString &message)
{
    if (!view_) return;
    if (progressHUD_) progressHUD_->dismiss(false);
    progressHUD_ = kit::Hud::showSpinner(view_, message);
    progressHUDShownAt_ = kit::Clock::shared()->monotonicSeconds();
    if (auto *nav = navigationController()) nav->navigationBar()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void PVPhotoBrowser::hideProgressHUD(bool animated)
{
    if (progressHUD_) {
        // Shown for at least a second, so that it never flashes.
        const double shown = kit::Clock::shared()->monotonicSeconds() - progressHUDShownAt_;
        if (shown < kProgressHUDMinimumShow)
            progressHUD_->dismissAfter(kProgressHUDMinimumShow - shown, animated);
        else
            progressHUD_->dismiss(animated);
        progressHUD_ = nullptr;
    }
    if (auto *nav = navigationController()) nav->navigationBar()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void PVPhotoBrowser::showProgressHUDCompleteMessage(const QString &message)
{
    if (!message.isEmpty()) {
        if (progressHUD_) progressHUD_->dismiss(false);
        progressHUD_ = kit::Hud::showImage(view_, kit::Image(), message, kCompleteMessageHide);
        progressHUD_ = nullptr;
    } else {
        hideProgressHUD(true);
    }
    if (auto *nav = navigationController()) nav->navigationBar()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void PVPhotoBrowser::playButtonTapped(kit::Button *button)
{
    PVZoomingScrollView *page = nullptr;
    for (auto *p : std::as_const(visiblePages_))
        if (p->playButton() == button) page = p;
    if (!page || page->index() == PVZoomingScrollView::kNoIndex || currentVideoPlayer_) return;
    playVideoAtIndex(page->index());
}

void PVPhotoBrowser::playVideoAtIndex(quint64 index)
{
    const PVPhotoPtr photo = photoAtIndex(index);
    if (!photo || !photo->canGetVideoURL()) return;
    currentVideoIndex_ = index;
    clearCurrentVideo();
    setVideoLoadingIndicatorVisible(true, index);
    const QPointer<PVPhotoBrowser> self(this);
    photo->getVideoURL([self, index](const QUrl &url) {
        kit::dispatchMain([self, index, url] {
            if (!self) return;
            if (url.isValid() && !url.isEmpty())
                self->playVideo(url, index);
            else
                self->setVideoLoadingIndicatorVisible(false, index);
        });
    });
}

void PVPhotoBrowser::playVideo(const QUrl &url, quint64 index)
{
    Q_UNUSED(index);
    auto player = std::make_shared<kit::MoviePlayerPage>(url);
    currentVideoPlayer_ = player;
    disconnect(videoFinishedConnection_);
    videoFinishedConnection_ = connect(player.get(), &kit::MoviePlayerPage::playbackDidFinish, this,
                                       [this](kit::MoviePlayerPage::FinishReason reason) { videoFinishedCallback(int(reason)); });
    presentPage(player, true);
}

void PVPhotoBrowser::videoFinishedCallback(int reason)
{
    disconnect(videoFinishedConnection_);
    clearCurrentVideo();
    if (reason == int(kit::MoviePlayerPage::FinishReason::PlaybackError)) {
        videoDismissTimer_.start(kVideoErrorDismissDelay, [this] { dismissPage(true); });
    } else {
        dismissPage(true);
    }
}

void PVPhotoBrowser::clearCurrentVideo()
{
    if (!currentVideoPlayer_) return;
    if (currentVideoLoadingIndicator_) {
        currentVideoLoadingIndicator_->hide();
        currentVideoLoadingIndicator_->deleteLater();
    }
    currentVideoPlayer_ = nullptr;
    currentVideoLoadingIndicator_ = nullptr;
    currentVideoIndex_ = kNoIndex;
}

void PVPhotoBrowser::setVideoLoadingIndicatorVisible(bool visible, quint64 index)
{
    Q_UNUSED(index);
    if (!visible) {
        if (currentVideoLoadingIndicator_) {
            currentVideoLoadingIndicator_->hide();
            currentVideoLoadingIndicator_->deleteLater();
            currentVideoLoadingIndicator_ = nullptr;
        }
        return;
    }
    if (currentVideoLoadingIndicator_ || !pagingScrollView_) return;
    auto *spinner = new kit::ActivityIndicator;
    spinner->sizeToFit();
    spinner->startAnimating();
    pagingScrollView_->addSubview(spinner);
    currentVideoLoadingIndicator_ = spinner;
    positionVideoLoadingIndicator();
}

void PVPhotoBrowser::positionVideoLoadingIndicator()
{
    if (!currentVideoLoadingIndicator_ || currentVideoIndex_ == kNoIndex) return;
    const QRectF page = frameForPageAtIndex(currentVideoIndex_);
    const QSizeF size = kit::frameOf(currentVideoLoadingIndicator_).size();
    kit::setFrame(currentVideoLoadingIndicator_,
                  QRectF(page.center().x() - size.width() / 2, page.center().y() - size.height() / 2, size.width(), size.height()));
}
