/*
 * Loads named pictures from the bundle's resources, either an SVG rendered at the display scale or
 * a PNG or JPEG in plain, @2x or @3x form, and caches them by name in a process-wide hash.
 * prepare() starts one worker load per name into a shared Image slot kept in pending(); named()
 * looks in the cache, then in pending() (waiting for that load), and otherwise loads on the spot,
 * caching any non-null result. cache() and pending() are plain statics with no lock, while load()
 * touches neither. Drawing goes through paintInBands, splitting the picture into nine slices when
 * it is resizable with non-zero caps.
 */
#include "kit/ui/views/Image.h"

#include "kit/core/Bundle.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/ui/Bands.h"
#include "kit/ui/Display.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kit {

namespace {

QHash<QString, Image> &cache()
{
    static QHash<QString, Image> c;
    return c;
}

// A picture being drawn on a worker (prepare()), until named() takes it.
// The worker leaves the picture in `image` itself rather than in the future's result: Qt
// stores a result after the task has ended, out of the thread sanitizer's sight.
struct PendingImage {
    QFuture<void> future;
    ThreadHandOff handOff;
    std::shared_ptr<Image> image;
};

QHash<QString, PendingImage> &pending()
{
    static QHash<QString, PendingImage> p;
    return p;
}

QImage renderSvg(const QByteArray &data, double scale)
{
    QSvgRenderer renderer(data);
    if (!renderer.isValid()) return {};
    // Points come from the viewBox, else the default size; a width of 10.3 at scale 2 becomes
    // ceil(20.6) = 21 pixels.
    const QSizeF points = renderer.viewBoxF().isEmpty() ? QSizeF(renderer.defaultSize()) : renderer.viewBoxF().size();
    if (points.isEmpty()) return {};
    const QSize pixels(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

bool looksLikeSvg(const QByteArray &data)
{
    // "<svg" must appear in the first 512 bytes, unless an XML prolog there lets the tag appear
    // anywhere later.
    const QByteArray head = data.left(512);
    return head.contains("<svg") || (head.contains("<?xml") && data.contains("<svg"));
}

} // namespace

// A scale of zero or below falls back to 1, so size() never divides by zero or flips sign.
Image::Image(const QImage &image, double scale) : image_(image), scale_(scale > 0 ? scale : 1.0) {}

// The picture of that name drawn at `scale`; callable from any thread.
Image Image::load(const QString &name, double scale)
{
    Image result;
    // An SVG resource takes precedence; the bitmaps are tried only when no SVG path is found.
    if (QString path = Bundle::resourcePath(name, QStringLiteral("svg")); !path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray svg = f.readAll();
            result = Image(renderSvg(svg, scale), scale);
            if (!result.isNull()) result.svg_ = svg;
        }
    } else {
        const struct {
            const char *suffix;
            double scale;
        } variants[] = {{"", 1.0}, {"@2x", 2.0}, {"@3x", 3.0}};
        for (const auto &v : variants) {
            for (const char *type : {"png", "jpg"}) {
                const QString p = Bundle::resourcePath(name + QLatin1String(v.suffix), QLatin1String(type));
                if (p.isEmpty()) continue;
                QImageReader reader(p);
                reader.setAutoTransform(true);
                const QImage img = reader.read();
                if (!img.isNull()) {
                    result = Image(img, v.scale);
                    break;
                }
            }
            if (!result.isNull()) break;
        }
    }
    if (!result.isNull()) result.name_ = name;
    return result;
}

void Image::prepare(const QStringList &names)
{
    const double scale = Display::scale();
    for (const QString &name : names) {
        // Names already cached or already loading are skipped, so calling prepare() twice starts
        // one load.
        if (name.isEmpty() || cache().contains(name) || pending().contains(name)) continue;
        const ThreadHandOff handOff;
        // The worker writes its result into this shared slot, which named() reads only after
        // waiting for the future.
        auto image = std::make_shared<Image>();
        QFuture<void> future = handOff.send([](auto task) { return QtConcurrent::run(std::move(task)); },
                                            [name, scale, image] { *image = load(name, scale); });
        pending().insert(name, PendingImage{std::move(future), handOff, std::move(image)});
    }
}

Image Image::named(const QString &name)
{
    if (name.isEmpty()) return {};
    auto it = cache().constFind(name);
    if (it != cache().constEnd()) return *it;
    Image result;
    if (auto ready = pending().find(name); ready != pending().end()) {
        ready->future.waitForFinished(); // drawn on a worker, or waited for
        ready->handOff.joined();
        // The result is copied out before the entry is erased, since erasing drops pending()'s
        // share of the slot.
        result = *ready->image;
        pending().erase(ready);
    } else {
        result = load(name, Display::scale());
    }
    // Failed loads are not cached, so a later call for the same name tries again.
    if (result.isNull()) return {};
    cache().insert(name, result);
    return result;
}

Image Image::fromData(const QByteArray &data, double scale)
{
    if (data.isEmpty()) return {};
    if (looksLikeSvg(data)) {
        // SVG data is always drawn at the display scale; the scale argument only applies to
        // bitmaps.
        const double s = Display::scale();
        Image result(renderSvg(data, s), s);
        if (!result.isNull()) result.svg_ = data;
        return result;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Undecodable data makes a null QImage and so a null Image.
    return Image(reader.read(), scale);
}

void Image::clearCache()
{
    // Each in-flight load is waited for before its entry is dropped.
    for (PendingImage &drawing : pending()) {
        drawing.future.waitForFinished();
        drawing.handOff.joined();
    }
    pending().clear();
    cache().clear();
}

QSizeF Image::size() const
{
    if (image_.isNull()) return QSizeF(0, 0);
    // For example, 200×100 pixels at scale 2 give 100×50 points.
    return QSizeF(image_.width() / scale_, image_.height() / scale_);
}

Image Image::resizable(const EdgeInsets &capInsets) const
{
    Image copy = *this;
    const QSizeF s = size();
    EdgeInsets c = capInsets;
    c.left = std::clamp(c.left, 0.0, s.width());
    // Clamping keeps left + right within the width and top + bottom within the height; for a width
    // of 30 with left 20 and right 20, right becomes 10.
    c.right = std::clamp(c.right, 0.0, s.width() - c.left);
    c.top = std::clamp(c.top, 0.0, s.height());
    c.bottom = std::clamp(c.bottom, 0.0, s.height() - c.top);
    copy.caps_ = c;
    copy.resizable_ = true;
    return copy;
}

Image Image::stretchable(int leftCap, int topCap) const
{
    const QSizeF s = size();
    EdgeInsets c;
    c.left = std::max(0, leftCap);
    c.top = std::max(0, topCap);
    // For a width of 21 and a left cap of 10, the right cap is 10, leaving one stretchable column;
    // a left cap of 0 gives no horizontal caps at all.
    c.right = leftCap > 0 ? std::max(0.0, s.width() - c.left - 1) : 0;
    c.bottom = topCap > 0 ? std::max(0.0, s.height() - c.top - 1) : 0;
    return resizable(c);
}

void Image::draw(QPainter &painter, const QRectF &target) const
{
    if (image_.isNull() || target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A scaled picture is blended a row at a time, a span for each piece of the clip on the row.
    paintInBands(painter, target, 3, [&](const QRectF &) { drawSlices(painter, target); });
    painter.restore();
}

void Image::drawSlices(QPainter &painter, const QRectF &target) const
{
    // A picture that is not resizable, or has zero caps, is scaled whole into the target.
    if (!resizable_ || caps_.isZero()) {
        painter.drawImage(target, image_, QRectF(image_.rect()));
        return;
    }
    // Columns and rows of the nine slices, in target points and source pixels.
    const double s = scale_;
    const QSizeF size = this->size();
    double l = caps_.left, r = caps_.right, t = caps_.top, b = caps_.bottom;
    // A target smaller than the caps squeezes them in proportion.
    if (l + r > target.width() && l + r > 0) {
        const double k = target.width() / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > target.height() && t + b > 0) {
        const double k = target.height() / (t + b);
        t *= k;
        b *= k;
    }
    const double tx[4] = {target.left(), target.left() + l, target.right() - r, target.right()};
    const double ty[4] = {target.top(), target.top() + t, target.bottom() - b, target.bottom()};
    // Source edges are in pixels: the caps in points times the scale, so a left cap of 10 at scale
    // 2 ends at pixel 20.
    const double sx[4] = {0, caps_.left * s, (size.width() - caps_.right) * s, size.width() * s};
    const double sy[4] = {0, caps_.top * s, (size.height() - caps_.bottom) * s, size.height() * s};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF dst(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]));
            const QRectF src(QPointF(sx[col], sy[row]), QPointF(sx[col + 1], sy[row + 1]));
            // Empty slices are skipped: zero caps, or a middle squeezed to nothing.
            if (dst.width() <= 0 || dst.height() <= 0 || src.width() <= 0 || src.height() <= 0) continue;
            painter.drawImage(dst, image_, src);
        }
    }
}

bool Image::operator==(const Image &other) const
{
    // cacheKey() matches the same QImage data and its shared copies, not equal pixels from
    // separate loads; name_ and svg_ are not compared.
    return image_.cacheKey() == other.image_.cacheKey() && scale_ == other.scale_ && resizable_ == other.resizable_ &&
           caps_ == other.caps_;
}

} // namespace kit
