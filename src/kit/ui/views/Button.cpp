/*
 * Keeps per-state tables for the title, title colour, image and background image, keyed by the int
 * value of ControlState, and resolves each for the current state through pick. Setters change a
 * table or an inset, then call changed, which invalidates the intrinsic size only when the change
 * can alter it, and repaints. layoutContent is the one layout routine, shared by painting and by
 * imageRect and titleRect. paintEvent draws the background, image and title, darkening or fading
 * pictures that have no entry for the current state. focusRingShape caches an outline traced from
 * the background picture.
 */
#include "kit/ui/views/Button.h"

#include "kit/ui/Focus.h"
#include "kit/ui/Style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kit {

Button::Button(QWidget *parent) : Control(parent), titleFont_(systemFont(15)) {}

// Resolution order: the exact state value first, then each single flag it carries in the order
// Disabled, Highlighted, Selected, then Normal, then the fallback. Example: Highlighted plus
// Selected, with entries only for Selected and Normal, gives the Selected entry.
template <class T>
T Button::pick(const QHash<int, T> &values, ControlState state, const T &fallback)
{
    auto it = values.constFind(int(state));
    if (it != values.constEnd()) return *it;
    for (ControlState s : {ControlState::Disabled, ControlState::Highlighted, ControlState::Selected}) {
        if (!hasState(state, s)) continue;
        it = values.constFind(int(s));
        if (it != values.constEnd()) return *it;
    }
    return values.value(int(ControlState::Normal), fallback);
}

void Button::changed(bool sizeMayChange)
{
    if (sizeMayChange) invalidateIntrinsicContentSize();
    update();
}

void Button::setTitle(const QString &title, ControlState state)
{
    titles_.insert(int(state), title);
    changed(true);
}

QString Button::title(ControlState state) const { return titles_.value(int(state)); }
// title(state) returns only the exact entry; the current* getters go through pick and its
// fallbacks.
QString Button::currentTitle() const { return pick(titles_, this->state(), QString()); }

void Button::setTitleColor(const QColor &color, ControlState state)
{
    titleColors_.insert(int(state), color);
    changed(false);
}

QColor Button::titleColor(ControlState state) const { return titleColors_.value(int(state)); }
// Falls back to white when no matching state, nor Normal, has a colour.
QColor Button::currentTitleColor() const { return pick(titleColors_, state(), QColor(Qt::white)); }

void Button::setImage(const Image &image, ControlState state)
{
    images_.insert(int(state), image);
    changed(true);
}

Image Button::image(ControlState state) const { return images_.value(int(state)); }
Image Button::currentImage() const { return pick(images_, state(), Image()); }

void Button::setBackgroundImage(const Image &image, ControlState state)
{
    backgrounds_.insert(int(state), image);
    changed(true);
}

Image Button::backgroundImage(ControlState state) const { return backgrounds_.value(int(state)); }
Image Button::currentBackgroundImage() const { return pick(backgrounds_, state(), Image()); }

void Button::setTitleFont(const QFont &font)
{
    titleFont_ = font;
    changed(true);
}

void Button::setTitleFontSize(double size) { setTitleFont(systemFont(size)); }

void Button::setContentHorizontalAlignment(HorizontalAlignment alignment)
{
    hAlign_ = alignment;
    update();
}

void Button::setContentVerticalAlignment(VerticalAlignment alignment)
{
    vAlign_ = alignment;
    update();
}

void Button::setContentEdgeInsets(const EdgeInsets &insets)
{
    contentInsets_ = insets;
    changed(true);
}

// Image and title insets only shift drawing and do not enter intrinsicContentSize, so a repaint is
// enough.
void Button::setImageEdgeInsets(const EdgeInsets &insets)
{
    imageInsets_ = insets;
    update();
}

void Button::setTitleEdgeInsets(const EdgeInsets &insets)
{
    titleInsets_ = insets;
    update();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    dimHighlighted_ = adjusts;
    update();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    dimDisabled_ = adjusts;
    update();
}

QSizeF Button::titleSize() const
{
    const QString t = currentTitle();
    if (t.isEmpty()) return QSizeF(0, 0);
    const QFontMetricsF fm(titleFont_);
    return QSizeF(std::ceil(fm.horizontalAdvance(t)), std::ceil(fm.height()));
}

QSizeF Button::intrinsicContentSize() const
{
    const QSizeF img = currentImage().size();
    const QSizeF txt = titleSize();
    // Image and title sit side by side with no gap; the height is the taller of the two. The
    // background image's size acts as a minimum.
    QSizeF s(img.width() + txt.width() + contentInsets_.horizontal(),
             std::max(img.height(), txt.height()) + contentInsets_.vertical());
    const QSizeF bg = currentBackgroundImage().size();
    return QSizeF(std::max(s.width(), bg.width()), std::max(s.height(), bg.height()));
}

void Button::layoutContent(QRectF *imageRect, QRectF *titleRect) const
{
    const QRectF area = insetRect(bounds(), contentInsets_);
    QSizeF img = currentImage().size();
    QSizeF txt = titleSize();
    // The title gives way when both do not fit.
    txt.setWidth(std::max(0.0, std::min(txt.width(), area.width() - img.width())));
    const double groupWidth = img.width() + txt.width();
    double x = area.left();
    if (hAlign_ == HorizontalAlignment::Center)
        x = area.left() + (area.width() - groupWidth) / 2;
    else if (hAlign_ == HorizontalAlignment::Right)
        x = area.right() - groupWidth;
    // Each piece is aligned vertically on its own, so an image and a title of different heights
    // are both centred.
    auto yFor = [&](double h) {
        if (vAlign_ == VerticalAlignment::Top) return area.top();
        if (vAlign_ == VerticalAlignment::Bottom) return area.bottom() - h;
        return area.top() + (area.height() - h) / 2;
    };
    const QRectF i(x, yFor(img.height()), img.width(), img.height());
    const QRectF t(x + img.width(), yFor(txt.height()), txt.width(), txt.height());
    // The insets only translate the rectangle, by left minus right and top minus bottom; left 5
    // and right 0 move the image 5 points right without resizing it.
    if (imageRect) *imageRect = i.translated(imageInsets_.left - imageInsets_.right, imageInsets_.top - imageInsets_.bottom);
    if (titleRect) *titleRect = t.translated(titleInsets_.left - titleInsets_.right, titleInsets_.top - titleInsets_.bottom);
}

QRectF Button::imageRect() const
{
    QRectF r;
    layoutContent(&r, nullptr);
    return r;
}

QRectF Button::titleRect() const
{
    QRectF r;
    layoutContent(nullptr, &r);
    return r;
}

namespace {

// The image with its opaque pixels darkened (amount > 0) or made fainter (amount < 0).
void drawAdjusted(QPainter &painter, const Image &image, const QRectF &target, double amount)
{
    // Zero draws the image plainly; a negative amount scales the opacity, so -0.5 halves it.
    if (amount == 0) {
        image.draw(painter, target);
        return;
    }
    if (amount < 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * (1 + amount));
        image.draw(painter, target);
        painter.restore();
        return;
    }
    // Darkening is drawn offscreen at the image's pixel density. SourceAtop then fills black at
    // alpha 255 * amount only where the image has pixels, so transparent areas stay clear; 0.3
    // gives alpha 76.
    const QSize px(int(std::ceil(target.width() * image.scale())), int(std::ceil(target.height() * image.scale())));
    if (px.isEmpty()) return;
    QImage tmp(px, QImage::Format_ARGB32_Premultiplied);
    tmp.fill(Qt::transparent);
    {
        QPainter p(&tmp);
        image.draw(p, QRectF(QPointF(0, 0), QSizeF(px)));
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(tmp.rect(), QColor(0, 0, 0, int(255 * amount)));
    }
    painter.drawImage(target, tmp);
}

} // namespace

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const ControlState s = state();
    const bool highlighted = hasState(s, ControlState::Highlighted);
    const bool disabled = hasState(s, ControlState::Disabled);
    // Darker or fainter only when the state has no picture of its own.
    auto adjustment = [&](const QHash<int, Image> &values) {
        if (highlighted && dimHighlighted_ && !values.contains(int(ControlState::Highlighted)) &&
            !values.contains(int(s)))
            return 0.3;
        if (disabled && dimDisabled_ && !values.contains(int(ControlState::Disabled)) && !values.contains(int(s)))
            return -0.5;
        return 0.0;
    };
    const Image bg = currentBackgroundImage();
    if (!bg.isNull()) drawAdjusted(painter, bg, bounds(), adjustment(backgrounds_));
    QRectF imageRect, titleRect;
    layoutContent(&imageRect, &titleRect);
    const Image img = currentImage();
    if (!img.isNull()) drawAdjusted(painter, img, imageRect, adjustment(images_));
    const QString t = currentTitle();
    if (!t.isEmpty() && titleRect.width() > 0) {
        painter.setFont(titleFont_);
        painter.setPen(currentTitleColor());
        // Half a point of slack for eliding, and a point each side of the draw rectangle, keep a
        // title that just fits from being elided or clipped by rounding.
        const QString shown = QFontMetricsF(titleFont_).elidedText(t, Qt::ElideMiddle, titleRect.width() + 0.5);
        painter.drawText(titleRect.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

QPainterPath Button::focusRingShape() const
{
    const Image picture = currentBackgroundImage();
    // With a corner radius, or with no background picture, the ring comes from Control.
    if (cornerRadius() > 0 || picture.isNull() || picture.image().isNull()) return Control::focusRingShape();
    const QSizeF size = bounds().size();
    // The picture is traced again only when the image's cache key or the size changes; otherwise
    // the cached outline is returned.
    if (ringShape_.picture != picture.image().cacheKey() || ringShape_.size != size) {
        // The picture as drawn, at its own pixel density, read for what it covers.
        const double scale = std::max(1.0, picture.scale());
        QImage drawn(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Empty bounds give a null image, so painting is skipped and the outline is traced from
        // the empty image.
        if (!drawn.isNull()) {
            QPainter p(&drawn);
            picture.draw(p, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
        }
        ringShape_ = {picture.image().cacheKey(), size, focusRingPathAround(drawn, bounds())};
    }
    return ringShape_.outline;
}

} // namespace kit
