#pragma once

#include "kit/core/Error.h"
#include "kit/ui/views/Image.h"
#include "kit/ui/views/ImageFetcher.h"
#include "kit/ui/views/View.h"

#include <QUrl>

#include <functional>
#include <memory>

class QSvgRenderer;

// Shows an image: stretched, fitted or filled into its bounds, by name or from a URL.
//
//   auto *photo = new kit::ImageView(cell);
//   photo->setContentMode(kit::ContentMode::AspectFill);
//   photo->setImageUrl(url, kit::Image::named("photo_placeholder"));   // placeholder until it arrives
//
// Its intrinsic size is the image's size. A URL load replaces the image only if no other image
// or URL was set meanwhile; a failed load keeps the placeholder. Main thread only.
namespace kit {

enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const Image &image, QWidget *parent = nullptr);
    ~ImageView() override;

    Image image() const { return image_; }
    // Also cancels a URL load in flight.
    void setImage(const Image &image);
    void setImageNamed(const QString &name);

    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    // Shows `placeholder`, fetches the URL, then shows the picture and calls `done` with it (or
    // with a null image and the error). An empty URL shows the placeholder and fetches nothing.
    using LoadCompletion = std::function<void(const Image &image, const Error &error)>;
    void setImageUrl(const QUrl &url, const Image &placeholder = Image(), LoadCompletion done = {});
    void cancelImageLoad();
    QUrl imageUrl() const { return url_; }
    bool isLoadingImage() const { return ticket_ != 0; }
    // The fetcher this view uses (default: ImageFetcher::shared()).
    void setImageFetcher(std::shared_ptr<ImageFetcher> fetcher) { fetcher_ = std::move(fetcher); }

    QSizeF intrinsicContentSize() const override;
    // Where the image is drawn inside the bounds for the content mode.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<ImageFetcher> fetcher() const;
    // An SVG shown at another size than its pixels is drawn again from its source, straight
    // onto the view: sharper than its pixels scaled, and nothing of the view's size is made
    // (a screen-sized copy of the login page's background took longer to make than to draw).
    // False when the picture is no SVG or is shown at its own size.
    bool drawSvg(QPainter &painter, const QRectF &target);
    // The picture at the pixel size it is drawn, made once per picture and size, so a repaint
    // copies pixels instead of scaling them again; null when it is not worth keeping.
    const QImage &scaledFor(const QRectF &target, double pixelRatio);
    // The picture as drawn into the bounds, for what cannot be copied as it is (a stretchable
    // picture's slices, a picture at a position between pixels): made once per picture, bounds
    // and placement, so a repaint copies pixels instead of blending the slices again; null for
    // bounds too large to be worth keeping.
    const QImage &composedFor(const QRectF &target, double pixelRatio);
    // Draws a picture made by the two above as it is, at `at`.
    void copyPicture(QPainter &painter, const QPointF &at, const QImage &picture) const;

    Image image_;
    std::unique_ptr<QSvgRenderer> svg_;
    qint64 svgKey_ = 0;
    QImage scaled_;
    qint64 scaledKey_ = 0;
    QImage composed_;
    QRectF composedTarget_;
    qint64 composedKey_ = 0;
    ContentMode mode_ = ContentMode::ScaleToFill;
    QUrl url_;
    ImageFetcher::Ticket ticket_ = 0;
    std::weak_ptr<ImageFetcher> ticketOwner_;
    std::shared_ptr<ImageFetcher> fetcher_;
};

} // namespace kit
