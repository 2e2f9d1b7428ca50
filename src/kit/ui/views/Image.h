#pragma once

#include "kit/ui/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// An image with a size in points, loaded by name from the app's resources, optionally
// stretchable (nine-slice: the corners keep their size, the edges and middle stretch).
//
//   kit::Image frame = kit::Image::named("card_frame");
//   frame = frame.stretchable(int(frame.size().width() / 2), int(frame.size().height() / 2));
//   imageView->setImage(frame);
//
// Names are looked up in resources/images/ (NAME.svg, NAME.png, NAME@2x.png, NAME@3x.png);
// SVGs are drawn at the display's scale. Images are values, cheap to copy. Loading by name
// caches; main thread only (the rest is thread-safe as QImage is).
namespace kit {

class Image {
public:
    Image() = default;
    // `scale` is pixels per point (2 for an @2x picture).
    explicit Image(const QImage &image, double scale = 1.0);

    // Null when there is no such resource.
    static Image named(const QString &name);
    // Starts drawing the named pictures on a worker, for a page about to be built while the main
    // thread does other work: named() then takes each one as drawn (waiting for it if need be).
    static void prepare(const QStringList &names);
    // Decodes PNG, JPEG, SVG … data.
    static Image fromData(const QByteArray &data, double scale = 1.0);
    static void clearCache();

    bool isNull() const { return image_.isNull(); }
    QSizeF size() const;
    double scale() const { return scale_; }
    const QImage &image() const { return image_; }
    QString name() const { return name_; }

    // Nine-slice: the insets (in points) mark the corners that keep their size.
    Image resizable(const EdgeInsets &capInsets) const;
    // The classic form: left and top caps; the right and bottom caps are what remains after one
    // stretching point.
    Image stretchable(int leftCap, int topCap) const;
    bool isResizable() const { return resizable_; }
    EdgeInsets capInsets() const { return caps_; }

    // The SVG the picture was drawn from, so that it can be drawn again at another size; empty
    // for any other picture, which can only be scaled.
    const QByteArray &svgSource() const { return svg_; }
    // Draws the image into `target` (stretching by its caps when resizable).
    void draw(QPainter &painter, const QRectF &target) const;

    // Same pixels and caps.
    bool operator==(const Image &other) const;

private:
    static Image load(const QString &name, double scale);
    // draw() with the painter set up: the picture, or its nine slices.
    void drawSlices(QPainter &painter, const QRectF &target) const;

    QImage image_;
    QByteArray svg_;
    double scale_ = 1.0;
    QString name_;
    bool resizable_ = false;
    EdgeInsets caps_;
};

} // namespace kit
