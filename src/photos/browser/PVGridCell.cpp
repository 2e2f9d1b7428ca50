/*
 * Implements one grid thumbnail: the picture, a video mark, a progress ring, an error icon and a
 * selection button. The cell follows load state through notifications from the default center,
 * filtered to its own item as sender. setPhoto picks failure, ready or loading, and the
 * loading-end notification then calls displayImage or showImageFailure. A press on the selection
 * button first asks the browser's canPressAtIndex, then calls setPhotoSelected. prepareForReuse
 * clears the item and the browser, but the observations stay for the cell's lifetime.
 */
#include "photos/browser/PVGridCell.h"

#include "photos/browser/PVPhotoBrowserImages.h"

#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ProgressRing.h"

#include <QPainter>

#include <cmath>

namespace {

// Loads a png from the browser's bundle by file name.
kit::Image gridIcon(const char *name)
{
    return PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/") + QLatin1String(name),
                                                      QStringLiteral("png"));
}

// The thumbnail: aspect fill, drawn from a copy scaled to the cell once (a grid scrolls many
// cells a frame; scaling the picture down anew on every paint would cost a frame's time).
class PVGridThumbnailView : public kit::ImageView {
public:
    explicit PVGridThumbnailView(QWidget *parent) : kit::ImageView(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBackground(painter);
        if (image().isNull()) return;
        const qreal dpr = devicePixelRatioF();
        const QRectF target = imageRect();
        const QSize pixels = (target.size() * dpr).toSize();
        if (pixels.isEmpty()) return;
        // The copy is rescaled only when the target's pixel size or the image changes; otherwise
        // the cached copy is drawn.
        if (scaled_.size() != pixels || !(source_ == image())) {
            // A picture many times the cell's size is first halved down cheaply (to twice the
            // cell), then smoothed: the same look at a fraction of the cost.
            QImage source = image().image();
            // Example: a 4000×3000 picture for a 200×150-pixel target exceeds four times on both
            // sides, so it is first cut fast to 400×300 and then smoothed to 200×150.
            if (source.width() > 4 * pixels.width() && source.height() > 4 * pixels.height())
                source = source.scaled(pixels * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The copy is scaled to exactly the pixel size of imageRect(); the clip below trims
            // whatever spills past the cell.
            scaled_ = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled_.setDevicePixelRatio(dpr);
            source_ = image();
        }
        // With aspect fill the target can be larger than the cell, and this clip keeps the drawing
        // inside it.
        painter.setClipRect(rect());
        painter.drawImage(target.topLeft(), scaled_);
    }

private:
    kit::Image source_;
    QImage scaled_;
};

// Floors through float, so the value is first rounded to single precision.
double gridCellFloor(double v) { return double(std::floor(float(v))); }

} // namespace

PVGridCell::PVGridCell(QWidget *parent) : kit::GridViewCell(parent)
{
    setBackgroundColor(QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f));

    imageView_ = new PVGridThumbnailView(this);
    imageView_->setContentMode(kit::ContentMode::AspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->show();

    videoIndicator_ = new kit::ImageView(gridIcon("VideoOverlay"), this);
    // The mark is sized to its icon here and positioned in layoutSubviews.
    videoIndicator_->setFrame(QRectF(QPointF(0, 0), videoIndicator_->image().size()));
    videoIndicator_->hide();

    selectedButton_ = new kit::Button(this);
    selectedButton_->setContentHorizontalAlignment(kit::HorizontalAlignment::Right);
    selectedButton_->setContentVerticalAlignment(kit::VerticalAlignment::Top);
    selectedButton_->setAdjustsImageWhenHighlighted(false);
    selectedButton_->setImage(gridIcon("PhotoSelectedOff"), kit::ControlState::Normal);
    selectedButton_->setImage(gridIcon("PhotoSelectedOn"), kit::ControlState::Selected);
    selectedButton_->setFrame(QRectF(0, 0, kSelectionButtonSide, kSelectionButtonSide));
    // The button acts on touch-down, so the selection changes at the press rather than the
    // release.
    connect(selectedButton_, &kit::Control::touchDown, this, &PVGridCell::selectionButtonPressed);
    selectedButton_->hide();

    loadingIndicator_ = new kit::ProgressRing(this);
    loadingIndicator_->setUserInteractionEnabled(false);
    loadingIndicator_->setThicknessRatio(0.1);
    loadingIndicator_->setRoundedEnds(false);
    loadingIndicator_->setFrame(QRectF(0, 0, kRingSide, kRingSide));
    loadingIndicator_->show();

    auto &center = kit::NotificationCenter::defaultCenter();
    // Every cell hears every item's notifications; both handlers compare the sender with photo_.
    progressObservation_ = center.observe(PVPHOTO_PROGRESS_NOTIFICATION,
                                          [this](const kit::Notification &n) { setProgressFromNotification(n); });
    loadingObservation_ = center.observe(PVPHOTO_LOADING_DID_END_NOTIFICATION,
                                         [this](const kit::Notification &n) { handlePhotoLoadingDidEnd(n); });
}

PVGridCell::~PVGridCell() = default;

void PVGridCell::setBrowser(PVGridOwner *browser)
{
    browser_ = browser;
    // An empty custom name leaves the button's current selected image as it is.
    if (browser && !browser->customImageSelectedSmallIconName().isEmpty())
        selectedButton_->setImage(kit::Image::named(browser->customImageSelectedSmallIconName()), kit::ControlState::Selected);
}

void PVGridCell::setPhoto(const PVPhotoPtr &photo)
{
    photo_ = photo;
    videoIndicator_->setVisible(photo && photo->isVideo());
    // A null item shows the failure state, an item already loaded hides the ring, and any other
    // item shows the ring from zero. The picture itself appears only through displayImage.
    if (!photo) {
        showImageFailure();
    } else if (!photo->underlyingImage().isNull()) {
        hideLoadingIndicator();
    } else {
        showLoadingIndicator();
    }
}

void PVGridCell::setIsSelected(bool selected)
{
    isSelected_ = selected;
    selectedButton_->setSelected(selected);
}

void PVGridCell::displayImage()
{
    imageView_->setImage(photo_ ? kit::Image(photo_->underlyingImage(), photo_->underlyingImage().devicePixelRatio())
                                : kit::Image());
    // The selection button is shown only here, so setSelectionMode takes effect at the next
    // displayImage.
    selectedButton_->setVisible(selectionMode_);
    hideImageFailure();
}

void PVGridCell::showLoadingIndicator()
{
    loadingIndicator_->setProgress(0);
    loadingIndicator_->show();
    hideImageFailure();
}

void PVGridCell::hideLoadingIndicator() { loadingIndicator_->hide(); }

void PVGridCell::showImageFailure()
{
    // An item flagged emptyImage gets no error icon but still loses its ring and picture. The icon
    // is created once and recentred on each call.
    if (!(photo_ && photo_->emptyImage())) {
        if (!loadingError_) {
            loadingError_ = new kit::ImageView(gridIcon("ImageError"), this);
            loadingError_->setUserInteractionEnabled(false);
            loadingError_->setFrame(QRectF(QPointF(0, 0), loadingError_->image().size()));
            loadingError_->show();
        }
        const QRectF b = bounds();
        const QSizeF s = loadingError_->frame().size();
        loadingError_->setFrame(QRectF(std::floor((b.width() - s.width()) / 2), std::floor((b.height() - s.height()) / 2),
                                       s.width(), s.height()));
    }
    hideLoadingIndicator();
    imageView_->setImage(kit::Image());
}

void PVGridCell::hideImageFailure()
{
    if (!loadingError_) return;
    // The icon is deleted rather than hidden and is created again at the next failure.
    delete loadingError_;
    loadingError_ = nullptr;
}

void PVGridCell::selectionButtonPressed()
{
    PVGridOwner *browser = browser_.get();
    if (!browser) return;
    // The wanted state is the opposite of the button's current one; the browser may refuse it, and
    // the default owner refuses every press.
    const bool wanted = !selectedButton_->isSelected();
    if (!browser->canPressAtIndex(qint64(index_), wanted)) return;
    selectedButton_->setSelected(wanted);
    isSelected_ = wanted;
    // The button and isSelected_ change before the browser hears of the change.
    browser->setPhotoSelected(wanted, index_);
}

void PVGridCell::prepareForReuse()
{
    // Clearing the item makes the notification handlers ignore the old item's loading until
    // setPhoto gives a new one.
    photo_ = nullptr;
    browser_ = nullptr;
    imageView_->setImage(kit::Image());
    loadingIndicator_->setProgress(0);
    selectedButton_->hide();
    hideImageFailure();
    kit::GridViewCell::prepareForReuse();
}

void PVGridCell::setHighlighted(bool highlighted)
{
    kit::GridViewCell::setHighlighted(highlighted);
    // The picture dims to 0.6 alpha while pressed and returns to full when released.
    kit::ui::setAlpha(imageView_, highlighted ? 0.6 : 1.0);
}

void PVGridCell::layoutSubviews()
{
    kit::GridViewCell::layoutSubviews();
    const QRectF b = bounds();
    imageView_->setFrame(b);
    const QSizeF ring = loadingIndicator_->frame().size();
    // The ring is centred and floored to whole points.
    loadingIndicator_->setFrame(QRectF(gridCellFloor((b.width() - ring.width()) / 2),
                                       gridCellFloor((b.height() - ring.height()) / 2), ring.width(), ring.height()));
    selectedButton_->setFrame(QRectF(b.width() - kSelectionButtonSide, 0, kSelectionButtonSide, kSelectionButtonSide));
    const QSizeF mark = videoIndicator_->frame().size();
    // The video mark sits 10 points in from the bottom-right corner.
    videoIndicator_->setFrame(QRectF(b.width() - mark.width() - 10, b.height() - mark.height() - 10, mark.width(), mark.height()));
    if (loadingError_) {
        const QSizeF s = loadingError_->frame().size();
        loadingError_->setFrame(QRectF(std::floor((b.width() - s.width()) / 2), std::floor((b.height() - s.height()) / 2),
                                       s.width(), s.height()));
    }
}

void PVGridCell::setProgressFromNotification(const kit::Notification &notification)
{
    // Notifications from other items are ignored.
    if (!photo_ || notification.sender != photo_.get()) return;
    const float progress = notification.userInfo.value(QStringLiteral("progress")).toFloat();
    // Progress is clamped to 0…1, with NaN treated as 0; a missing "progress" key converts to 0,
    // and 1.3 becomes 1.
    loadingIndicator_->setProgress(std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 1.0f));
}

void PVGridCell::handlePhotoLoadingDidEnd(const kit::Notification &notification)
{
    if (!photo_ || notification.sender != photo_.get()) return;
    // A loaded picture is displayed and anything else is shown as a failure; the ring is hidden in
    // both cases.
    if (!photo_->underlyingImage().isNull())
        displayImage();
    else
        showImageFailure();
    hideLoadingIndicator();
}
