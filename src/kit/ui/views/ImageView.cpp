/*
 * Shows an Image according to a content mode, or a picture fetched by URL through an ImageFetcher
 * that replaces a placeholder when it arrives. At most one fetch is outstanding: ticket_ names it,
 * and ticketOwner_ weakly holds the fetcher that issued it so it can be cancelled. Painting tries,
 * in order, redrawing the SVG source at the target size, a cached smooth-scaled copy, and a cached
 * bounds-sized composed picture, and otherwise draws the image directly. The caches are keyed by
 * the source's cacheKey and pixel size, and setImage() clears the composed one.
 */
#include "kit/ui/views/ImageView.h"

#include "kit/core/Guard.h"
#include "kit/ui/Bands.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kit {

ImageView::ImageView(QWidget *parent) : View(parent) {}

ImageView::ImageView(const Image &image, QWidget *parent) : View(parent), image_(image) {}

ImageView::~ImageView() { cancelImageLoad(); }

// The view's own fetcher when set, otherwise the shared service.
std::shared_ptr<ImageFetcher> ImageView::fetcher() const { return fetcher_ ? fetcher_ : ImageFetcher::shared(); }

void ImageView::setImage(const Image &image)
{
    // Any fetch in flight is cancelled, so a late picture cannot overwrite the image set here.
    cancelImageLoad();
    url_ = QUrl();
    // The intrinsic size is invalidated only when the point size or the nullness changes.
    const bool sizeChanged = image.size() != image_.size() || image.isNull() != image_.isNull();
    image_ = image;
    composed_ = QImage(); // the same pixels may come with other cap insets
    if (sizeChanged) invalidateIntrinsicContentSize();
    update();
}

void ImageView::setImageNamed(const QString &name) { setImage(Image::named(name)); }

void ImageView::setContentMode(ContentMode mode)
{
    if (mode_ == mode) return;
    mode_ = mode;
    update();
}

void ImageView::cancelImageLoad()
{
    if (!ticket_) return;
    // The cancel goes to the fetcher that issued the ticket; if that fetcher is gone, the ticket
    // is simply forgotten.
    if (auto f = ticketOwner_.lock()) f->cancel(ticket_);
    ticket_ = 0;
}

void ImageView::setImageUrl(const QUrl &url, const Image &placeholder, LoadCompletion done)
{
    setImage(placeholder);
    url_ = url;
    auto f = fetcher();
    // An empty URL leaves the placeholder with no callback; an invalid URL or a missing fetcher
    // reports an error to done.
    if (url.isEmpty() || !url.isValid() || !f) {
        if (done && !url.isEmpty())
            done(Image(), Error{QStringLiteral("kit.ui"), -1, QStringLiteral("no image loader"), {}});
        return;
    }
    // The ticket is known only after fetch() returns, which the fetcher contract guarantees is
    // before the completion runs; comparing the box to ticket_ drops the result of a fetch since
    // replaced.
    auto ticketBox = std::make_shared<ImageFetcher::Ticket>(0);
    const ImageFetcher::Ticket ticket = f->fetch(url, guard(this, [this, ticketBox, done](const QImage &picture, const Error &error) {
        if (ticket_ != *ticketBox) return; // replaced meanwhile
        ticket_ = 0;
        Image result;
        if (!picture.isNull() && !error) {
            // Fetched pictures are taken at scale 1, one pixel per point.
            result = Image(picture, 1.0);
            const bool sizeChanged = result.size() != image_.size();
            image_ = result;
            composed_ = QImage();
            if (sizeChanged) invalidateIntrinsicContentSize();
            update();
        }
        // done is called on success and on failure; on failure the placeholder stays.
        if (done) done(result, error);
    }));
    *ticketBox = ticket;
    ticket_ = ticket;
    ticketOwner_ = f;
}

QSizeF ImageView::intrinsicContentSize() const
{
    if (image_.isNull()) return QSizeF(NoIntrinsicMetric, NoIntrinsicMetric);
    return image_.size();
}

QRectF ImageView::imageRect() const
{
    const QRectF b = bounds();
    const QSizeF s = image_.size();
    if (s.isEmpty() || b.isEmpty()) return b;
    switch (mode_) {
    case ContentMode::ScaleToFill:
        return b;
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        // With bounds of 200×100 and an image of 50×50, kx = 4 and ky = 2; AspectFit uses 2 for a
        // centred 100×100, and AspectFill uses 4 for 200×200, overflowing 50 above and below.
        const double kx = b.width() / s.width();
        const double ky = b.height() / s.height();
        const double k = mode_ == ContentMode::AspectFit ? std::min(kx, ky) : std::max(kx, ky);
        const QSizeF size(s.width() * k, s.height() * k);
        return QRectF(b.center().x() - size.width() / 2, b.center().y() - size.height() / 2, size.width(), size.height());
    }
    case ContentMode::Center:
        // Center uses the natural size, which may exceed the bounds.
        return QRectF(b.center().x() - s.width() / 2, b.center().y() - s.height() / 2, s.width(), s.height());
    }
    return b;
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    if (image_.isNull()) return;
    if (cornerRadius() > 0 && clipsToBounds()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(outlinePath());
    }
    // Stretchable images fill the bounds whatever the mode, as they are made to.
    const QRectF target = image_.isResizable() ? bounds() : imageRect();
    if (!image_.isResizable()) {
        // A picture with SVG source is redrawn crisply at the target size rather than scaled.
        if (drawSvg(painter, target)) return;
        if (const QImage &scaled = scaledFor(target, devicePixelRatioF()); !scaled.isNull()) {
            copyPicture(painter, target.topLeft(), scaled);
            return;
        }
    }
    if (const QImage &composed = composedFor(target, devicePixelRatioF()); !composed.isNull())
        copyPicture(painter, bounds().topLeft(), composed);
    else
        image_.draw(painter, target);
}

void ImageView::copyPicture(QPainter &painter, const QPointF &at, const QImage &picture) const
{
    // Through a clip that is no rectangle (the rounded corners, or a repaint of a few places
    // such as where a scroll bar was and is) the picture is blended row by row, one span for
    // each piece of the clip on the row; a rounded corner's row has many. Only the rows within
    // the bounds show.
    const QRectF shown = QRectF(at, picture.deviceIndependentSize()) & bounds();
    const RowSpans spans = cornerRadius() > 0 && clipsToBounds() ? RowSpans(4, cornerRadius(), 12) : RowSpans(3);
    paintInBands(painter, shown, spans, [&](const QRectF &) { painter.drawImage(at, picture); });
}

const QImage &ImageView::composedFor(const QRectF &target, double pixelRatio)
{
    static const QImage none;
    // A full screen at three pixels a point; a zoomed photo beyond that is drawn directly.
    constexpr qint64 kMostPixels = 1125 * 2001;
    const QRectF b = bounds();
    const QSize pixels = (b.size() * pixelRatio).toSize();
    // Empty or oversized views keep no composed picture and are drawn directly on every paint.
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMostPixels) {
        composed_ = QImage();
        return none;
    }
    // The target is moved into the composed picture's coordinates, whose origin is the bounds'
    // top-left.
    const QRectF placed = target.translated(-b.topLeft());
    const QImage &source = image_.image();
    // The picture is rebuilt only when the source pixels, the size or the placement change; new
    // cap insets on the same pixels are handled by setImage() clearing composed_.
    if (composed_.isNull() || composedKey_ != source.cacheKey() || composed_.size() != pixels || composedTarget_ != placed) {
        composed_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        composed_.setDevicePixelRatio(pixelRatio);
        composed_.fill(Qt::transparent);
        QPainter p(&composed_);
        image_.draw(p, placed);
        composedKey_ = source.cacheKey();
        composedTarget_ = placed;
    }
    return composed_;
}

bool ImageView::drawSvg(QPainter &painter, const QRectF &target)
{
    const QByteArray &svg = image_.svgSource();
    // When the target already matches the rendered pixel size, the bitmap path is used instead.
    if (svg.isEmpty() || (target.size() * devicePixelRatioF()).toSize() == image_.image().size()) return false;
    // The renderer is parsed again only for a different picture.
    if (!svg_ || svgKey_ != image_.image().cacheKey()) {
        svg_ = std::make_unique<QSvgRenderer>(svg);
        svgKey_ = image_.image().cacheKey();
    }
    if (!svg_->isValid()) return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    svg_->render(&painter, target);
    painter.restore();
    return true;
}

const QImage &ImageView::scaledFor(const QRectF &target, double pixelRatio)
{
    static const QImage none;
    const QImage &source = image_.image();
    const QSize pixels = (target.size() * pixelRatio).toSize();
    // At its own size a picture is copied as it is; one far larger than the view (an aspect
    // fill of a long picture) is not worth its memory.
    const QSize shown = (bounds().size() * pixelRatio).toSize();
    // A view shown at 100×100 pixels refuses a scaled copy over 40,000 pixels, such as 201×200.
    if (pixels.isEmpty() || pixels == source.size()
        || qint64(pixels.width()) * pixels.height() > 4 * qint64(qMax(shown.width(), 1)) * qMax(shown.height(), 1)) {
        scaled_ = QImage();
        return none;
    }
    if (scaled_.isNull() || scaledKey_ != source.cacheKey() || scaled_.size() != pixels) {
        // The aspect ratio is ignored because imageRect() already gave the target its proportions.
        scaled_ = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(pixelRatio);
        scaledKey_ = source.cacheKey();
    }
    return scaled_;
}

} // namespace kit
