/*
 * Lays out a table row made of one content view, plus an accessory glyph on the right and a
 * separator line along the bottom. Title, detail and image parts are made inside the content view
 * on first use. Each setter stores its state, then calls layoutSubviews when the geometry depends
 * on it, or update when only the drawing does. layoutSubviews sizes the content view first, then
 * places image, title and detail inside it, then the separator. paintEvent paints the selection
 * fill and the accessory directly on the cell.
 */
#include "kit/ui/table/TableViewCell.h"

#include "kit/ui/Style.h"

#include <QPainter>
#include <QPainterPath>

namespace kit {

namespace {
// The strip on the right kept free of the content view whenever an accessory is set; paintEvent
// centres the glyph 20 points from the right edge, inside this strip.
constexpr double kAccessoryWidth = 33;
const QColor kSelectedColor(217, 217, 217);
} // namespace

// content_ is made here, so contentView() is never null; it starts at the full bounds and
// layoutSubviews shrinks it for the accessory and separator.
TableViewCell::TableViewCell(QWidget *parent) : View(parent), content_(new View(this))
{
    setBackgroundColor(Qt::white);
    content_->show();
    kit::setFrame(content_, bounds());
}

TableViewCell::~TableViewCell() = default;

Label *TableViewCell::textLabel()
{
    // Made on the first call only; layoutSubviews runs at once so the new label gets a frame even
    // when no resize follows.
    if (!textLabel_) {
        textLabel_ = new Label(content_);
        textLabel_->setFontSize(17);
        textLabel_->show();
        layoutSubviews();
    }
    return textLabel_;
}

Label *TableViewCell::detailTextLabel()
{
    // Right-aligned and grey; layoutSubviews pins it to the right edge of the content view and
    // gives the title what is left.
    if (!detailLabel_) {
        detailLabel_ = new Label(content_);
        detailLabel_->setFontSize(15);
        detailLabel_->setTextColor(QColor(142, 142, 147));
        detailLabel_->setTextAlignment(TextAlignment::Right);
        detailLabel_->show();
        layoutSubviews();
    }
    return detailLabel_;
}

ImageView *TableViewCell::imageView()
{
    // While its image is null, layoutSubviews gives it no frame and the title starts at the
    // 15-point margin.
    if (!imageView_) {
        imageView_ = new ImageView(content_);
        imageView_->setContentMode(ContentMode::Center);
        imageView_->show();
        layoutSubviews();
    }
    return imageView_;
}

void TableViewCell::setAccessory(CellAccessory accessory)
{
    // An unchanged accessory returns early, with no relayout or repaint.
    if (accessory_ == accessory) return;
    accessory_ = accessory;
    // Relayout is needed because the content view's width depends on whether an accessory is
    // shown.
    layoutSubviews();
    update();
}

void TableViewCell::setSelectionStyle(CellSelectionStyle style)
{
    selectionStyle_ = style;
    update();
}

// The animated flag is ignored and the change shows at once; an unchanged value skips the repaint.
void TableViewCell::setSelected(bool selected, bool)
{
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    update();
}

// Hiding only hides the existing line view, so it is kept for later calls; hasSeparator then
// reports false.
void TableViewCell::setSeparator(bool visible, const QColor &color, const EdgeInsets &insets)
{
    if (!visible) {
        if (separatorView_) separatorView_->hide();
        return;
    }
    if (!separatorView_) {
        // Made once, as a child of the cell rather than of content_, and it takes no mouse input,
        // so presses reach the views underneath.
        separatorView_ = new View(this);
        separatorView_->setUserInteractionEnabled(false);
    }
    separatorView_->setBackgroundColor(color);
    separatorInsets_ = insets;
    separatorView_->show();
    // Raised so the line draws above the content view and the other children.
    separatorView_->raise();
    // The content view's height and the line's frame both depend on the separator, so the layout
    // is redone.
    layoutSubviews();
}

bool TableViewCell::hasSeparator() const { return separatorView_ && !separatorView_->isHidden(); }

// Only the contents are cleared: the labels and image view stay allocated, and the accessory,
// selection style and separator are kept.
void TableViewCell::prepareForReuse()
{
    selected_ = false;
    highlighted_ = false;
    if (textLabel_) textLabel_->setText(QString());
    if (detailLabel_) detailLabel_->setText(QString());
    if (imageView_) imageView_->setImage(Image());
    update();
}

// Example: a 320x44 cell with a disclosure and a separator gets a 287x43 content view. A 24x24
// image goes at (15, 9.5) and x becomes 54. A detail 80 wide is placed at x 192. The title is 287
// - 54 - 15 - 80 = 138 wide.
void TableViewCell::layoutSubviews()
{
    const QRectF b = bounds();
    const double right = accessory_ == CellAccessory::None ? 0 : kAccessoryWidth;
    // The separator line has the bottom pixel to itself.
    const double bottom = hasSeparator() ? 1 : 0;
    kit::setFrame(content_, QRectF(0, 0, std::max(0.0, b.width() - right), std::max(0.0, b.height() - bottom)));
    // The plain row parts, when there are any: image, title, detail from left to right.
    const QRectF c = content_->bounds();
    double x = 15;
    if (imageView_ && !imageView_->image().isNull()) {
        const QSizeF s = imageView_->image().size();
        imageView_->setFrame(QRectF(x, (c.height() - s.height()) / 2, s.width(), s.height()));
        x += s.width() + 15;
    }
    double detailWidth = 0;
    if (detailLabel_ && !detailLabel_->text().isEmpty()) {
        // The detail is capped at half the content width, so a long detail cannot squeeze the
        // title out entirely.
        detailWidth = std::min(detailLabel_->intrinsicContentSize().width(), c.width() / 2);
        detailLabel_->setFrame(QRectF(c.width() - 15 - detailWidth, 0, detailWidth, c.height()));
    }
    // The title fills the space between x and the detail, keeping a 15-point right margin; the
    // width is clamped at zero.
    if (textLabel_) textLabel_->setFrame(QRectF(x, 0, std::max(0.0, c.width() - x - 15 - detailWidth), c.height()));
    // One pixel, the finest line the window draws, along the bottom.
    if (separatorView_)
        separatorView_->setFrame(QRectF(separatorInsets_.left, b.height() - 1,
                                        std::max(0.0, b.width() - separatorInsets_.horizontal()), 1));
}

// The order matters: the background comes first, then the grey fill when selected or highlighted
// (unless the style is None), then the accessory on top.
void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const QRectF b = bounds();
    if ((selected_ || highlighted_) && selectionStyle_ != CellSelectionStyle::None) painter.fillRect(b, kSelectedColor);
    if (accessory_ != CellAccessory::None) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The glyph centre sits 20 points in from the right edge, at the vertical middle.
        const QPointF c(b.right() - 20, b.center().y());
        // A grey chevron 6 wide and 13 tall; any other accessory, that is Checkmark, draws as a
        // blue tick.
        if (accessory_ == CellAccessory::DisclosureIndicator) {
            painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            QPainterPath path;
            path.moveTo(c + QPointF(-3, -6.5));
            path.lineTo(c + QPointF(3, 0));
            path.lineTo(c + QPointF(-3, 6.5));
            painter.drawPath(path);
        } else {
            painter.setPen(QPen(QColor(0, 122, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath path;
            path.moveTo(c + QPointF(-6, 0));
            path.lineTo(c + QPointF(-2, 4.5));
            path.lineTo(c + QPointF(6, -5));
            painter.drawPath(path);
        }
    }
}

} // namespace kit
