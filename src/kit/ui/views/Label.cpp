/*
 * Lays out and draws the label's text with QTextLayout. layoutFor turns the attributed runs into
 * format ranges, lays out every line, decides how many lines are kept from the line count and an
 * optional height, and, when the line-break mode truncates and the text overflows, rebuilds the
 * text with an ellipsis and lays it out again. Two caches sit on top of it: intrinsic_, measured
 * at the preferred wrapping width, and shown_, the layout at the current bounds keyed by
 * shownFor_. textChanged drops both, then asks for a new intrinsic size and a repaint. paintEvent
 * centres the kept lines vertically and shifts each line sideways for the alignment.
 */
#include "kit/ui/views/Label.h"

#include "kit/ui/Style.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace kit {

namespace {

// Line width used when there is no width bound, so a line never wraps in practice.
constexpr double kUnbounded = 1e7;
// The single ellipsis character appended where text is cut.
const QString kEllipsis = QStringLiteral("\u2026");

// One format range per run. An explicit font wins over a font size; a size alone copies the base
// font and sets its pixel size, clamped to 1–512 and rounded, so 13.6 becomes 14.
QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &base)
{
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun &run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        const TextAttributes &a = run.attributes;
        if (a.font)
            range.format.setFont(*a.font);
        else if (a.fontSize) {
            QFont f = base;
            f.setPixelSize(std::max(1, int(std::lround(std::clamp(*a.fontSize, 1.0, 512.0)))));
            range.format.setFont(f);
        }
        if (a.color) range.format.setForeground(*a.color);
        if (a.strikeThrough) range.format.setFontStrikeOut(true);
        if (a.underline) range.format.setFontUnderline(true);
        formats.append(range);
    }
    return formats;
}

// The formats that still apply to the first `length` characters, and to an ellipsis after them.
QList<QTextLayout::FormatRange> clipFormats(const QList<QTextLayout::FormatRange> &formats, int length, bool ellipsis)
{
    // Ranges starting at or past the cut are dropped and the rest are shortened to end at it. With
    // an ellipsis, a range reaching the last kept character grows by one to style the ellipsis
    // too. For example, a range at 3 of length 10 cut at 8 becomes length 6 (characters 3–7 plus
    // the ellipsis), while a range at 2 of length 3 stays length 3.
    QList<QTextLayout::FormatRange> out;
    for (QTextLayout::FormatRange f : formats) {
        const int end = std::min(f.start + f.length, length);
        if (f.start >= length) continue;
        const bool coversLast = ellipsis && length > 0 && f.start <= length - 1 && f.start + f.length >= length;
        f.length = end - f.start + (coversLast ? 1 : 0);
        if (f.length > 0) out.append(f);
    }
    return out;
}

// Natural width of the text on one unwrapped line with the given formats; the truncation search
// uses it to test candidates. Returns 0 when no line can be made.
double singleLineWidth(const QString &text, const QFont &font, const QList<QTextLayout::FormatRange> &formats)
{
    QTextLayout layout(text, font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double w = 0;
    if (line.isValid()) {
        line.setLineWidth(kUnbounded);
        w = line.naturalTextWidth();
    }
    layout.endLayout();
    return w;
}

} // namespace

// The laid-out text, the number of its lines that are kept and drawn (possibly fewer than it
// holds), the size of those lines, and the width the lines were set at.
struct Label::Layout {
    std::unique_ptr<QTextLayout> text;
    int lines = 0;
    QSizeF size{0, 0};
    double width = 0; // the width lines were set at (for alignment)
};

// A width of 0 or less means unbounded, and a maxHeight of 0 means no height limit.
Label::Layout Label::layoutFor(double width, double maxHeight) const
{
    Layout out;
    const QFont base = font();
    // Empty text gives an empty layout with 0 lines and zero size.
    if (text_.isEmpty()) {
        out.text = std::make_unique<QTextLayout>();
        return out;
    }
    const bool bounded = width > 0;
    const double lineWidth = bounded ? width : kUnbounded;
    // Every line count but 1 wraps, including 0 (unlimited).
    const bool wraps = lines_ != 1;
    const double spacing = text_.lineSpacing();

    QString display = text_.text();
    // Newlines become line separators so QTextLayout breaks lines inside a single paragraph;
    // displayedText turns them back.
    display.replace(u'\n', QChar::LineSeparator);
    QList<QTextLayout::FormatRange> formats = formatsFor(text_, base);

    // Lays out all lines of s, stacking them downwards with the extra spacing. It is used once for
    // the full text and again after truncation.
    auto lay = [&](const QString &s, const QList<QTextLayout::FormatRange> &f) {
        auto layout = std::make_unique<QTextLayout>(s, base);
        layout->setFormats(f);
        QTextOption option;
        option.setWrapMode(!wraps ? QTextOption::NoWrap
                                  : mode_ == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                                      : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Justification needs a bounded width. The other alignments are applied at paint time as
        // an offset per line.
        option.setAlignment(alignment_ == TextAlignment::Justified && bounded ? Qt::AlignJustify : Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(wraps ? lineWidth : kUnbounded);
            line.setPosition(QPointF(0, y));
            // Spacing is added after every line, but the measured height ends at the last line's
            // bottom, so trailing spacing is not counted.
            y += line.height() + spacing;
        }
        layout->endLayout();
        return layout;
    };

    std::unique_ptr<QTextLayout> layout = lay(display, formats);
    const int total = layout->lineCount();
    // A line count of 0 means no limit from the count.
    int allowed = lines_ > 0 ? lines_ : std::numeric_limits<int>::max();
    if (maxHeight > 0 && total > 0) {
        int fit = 0;
        for (int i = 0; i < total; ++i) {
            const QTextLine line = layout->lineAt(i);
            // The first line is always kept, even when taller than maxHeight, and there is half a
            // point of tolerance. For example, 20-point lines with no spacing and maxHeight 50 end
            // at 20, 40 and 60; 60 exceeds 50.5, so fit is 2.
            if (i > 0 && line.y() + line.height() > maxHeight + 0.5) break;
            fit = i + 1;
        }
        allowed = std::min(allowed, std::max(1, fit));
    }
    const int kept = std::min(total, allowed);
    const bool overflowLines = total > kept;
    // Width overflow counts only when the text does not wrap or a single line is kept: the last
    // kept line is wider than the width by more than 0.01.
    const bool overflowWidth =
        bounded && kept > 0 && layout->lineAt(kept - 1).naturalTextWidth() > width + 0.01 && (!wraps || kept == 1);
    const bool truncates = mode_ == LineBreakMode::TruncateTail || mode_ == LineBreakMode::TruncateHead ||
                           mode_ == LineBreakMode::TruncateMiddle;

    // WordWrap, CharWrap and Clip never add an ellipsis; lines past the kept count are simply not
    // drawn.
    if (truncates && bounded && kept > 0 && (overflowLines || overflowWidth)) {
        if (mode_ != LineBreakMode::TruncateTail && kept == 1) {
            // Head and middle truncation of a single kept line elide the whole text with the base
            // font, and the run formats are dropped.
            const Qt::TextElideMode m = mode_ == LineBreakMode::TruncateHead ? Qt::ElideLeft : Qt::ElideMiddle;
            display = QFontMetricsF(base).elidedText(display, m, width);
            formats.clear();
        } else {
            // Keep the longest start of the last line that fits with the ellipsis.
            const int start = layout->lineAt(kept - 1).textStart();
            // Binary search for how many characters from the last kept line's start still fit
            // together with the ellipsis. lo is always a count known to fit, and mid rounds up so
            // the loop ends. For example, with 10 characters: mid 5 fits so lo becomes 5; mid 8
            // fails so hi becomes 7; then mid 6 is tried, and so on.
            const QString rest = display.mid(start);
            int lo = 0, hi = int(rest.size());
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                const QString candidate = rest.left(mid) + kEllipsis;
                QList<QTextLayout::FormatRange> f;
                // The clipped ranges are in whole-text positions; they are shifted to the
                // candidate's positions, and a range starting before the line is trimmed at its
                // start.
                for (QTextLayout::FormatRange r : clipFormats(formats, start + mid, true)) {
                    r.start -= start;
                    if (r.start < 0) {
                        r.length += r.start;
                        r.start = 0;
                    }
                    if (r.length > 0) f.append(r);
                }
                // The same 0.01 tolerance as the overflow test, so text judged to overflow is cut
                // consistently.
                if (singleLineWidth(candidate, base, f) <= width + 0.01)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // lo 0 leaves only the ellipsis on that line; everything after the cut, later lines
            // included, is dropped.
            int cut = start + lo;
            // Do not split a surrogate pair.
            if (cut > 0 && cut < display.size() && display.at(cut).isLowSurrogate()) --cut;
            formats = clipFormats(formats, cut, true);
            display = display.left(cut) + kEllipsis;
        }
        layout = lay(display, formats);
    }

    // Without truncation, the layout can still hold lines past the kept count; only kept lines are
    // measured and drawn.
    out.lines = std::min(layout->lineCount(), kept);
    double w = 0, h = 0;
    for (int i = 0; i < out.lines; ++i) {
        const QTextLine line = layout->lineAt(i);
        w = std::max(w, line.naturalTextWidth());
        h = line.y() + line.height();
    }
    out.size = QSizeF(w, h);
    // Alignment offsets are measured against the bounded width, or against the widest kept line
    // when unbounded.
    out.width = bounded ? width : w;
    out.text = std::move(layout);
    return out;
}

Label::Label(QWidget *parent) : View(parent)
{
    QWidget::setFont(systemFont(17));
}

Label::Label(const QString &text, QWidget *parent) : Label(parent)
{
    setText(text);
}

Label::~Label() = default;

// Called by every change that alters what is laid out. A change of colour alone does not call it,
// because the pen is applied at paint time.
void Label::textChanged()
{
    intrinsic_.reset();
    shown_.reset();
    invalidateIntrinsicContentSize();
    update();
}

void Label::setText(const QString &text)
{
    // The current line spacing is carried over, so setLineSpacing survives a new plain text. Any
    // runs of an earlier attributed text are dropped.
    AttributedText plain(text);
    plain.setLineSpacing(text_.lineSpacing());
    if (plain == text_) return;
    text_ = plain;
    textChanged();
}

void Label::setAttributedText(const AttributedText &text)
{
    if (text == text_) return;
    text_ = text;
    textChanged();
}

// The new widget font reaches the caches through the FontChange event handled in changeEvent.
void Label::setFontSize(double size) { QWidget::setFont(systemFont(size)); }

void Label::setTextColor(const QColor &color)
{
    color_ = color;
    update();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    // Only the shown layout depends on alignment, through justification; the intrinsic size does
    // not.
    shown_.reset(); // justified text is laid out differently
    update();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count is treated as 0, meaning unlimited.
    lines = std::max(0, lines);
    if (lines_ == lines) return;
    lines_ = lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode_ == mode) return;
    mode_ = mode;
    textChanged();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    width = std::max(0.0, width);
    if (preferredWidth_ == width) return;
    preferredWidth_ = width;
    // A single-line label's intrinsic size ignores the preferred width, so only wrapping labels
    // are invalidated.
    if (lines_ != 1) textChanged();
}

void Label::setLineSpacing(double spacing)
{
    AttributedText t = text_;
    t.setLineSpacing(spacing);
    // Goes through setAttributedText so an unchanged spacing does nothing.
    setAttributedText(t);
}

QSizeF Label::intrinsicContentSize() const
{
    if (!intrinsic_) {
        // A single line is measured unbounded; other labels wrap at preferredWidth_, where 0 means
        // not wrapped. Sizes are rounded up to whole points.
        const Layout l = layoutFor(lines_ == 1 ? 0 : preferredWidth_, 0);
        intrinsic_ = QSizeF(std::ceil(l.size.width()), std::ceil(l.size.height()));
    }
    return *intrinsic_;
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    // Not cached: a wrapping label is measured at the offered width, with no height limit.
    const Layout l = layoutFor(lines_ == 1 ? 0 : size.width(), 0);
    return QSizeF(std::ceil(l.size.width()), std::ceil(l.size.height()));
}

bool Label::adoptLayoutWidth(double width)
{
    // The 0.01 tolerance stops layout from repeating for an unchanged width. Returning true tells
    // the caller the label must be measured again.
    if (lines_ == 1 || std::abs(preferredWidth_ - width) < 0.01) return false;
    preferredWidth_ = width;
    textChanged();
    return true;
}

const Label::Layout &Label::shownLayout() const
{
    const QSizeF size = bounds().size();
    // Rebuilt when the bounds size changed or the cache was dropped. The returned reference stays
    // valid until the next rebuild.
    if (!shown_ || shownFor_ != size) {
        shown_ = std::make_shared<Layout>(layoutFor(size.width(), size.height()));
        shownFor_ = size;
    }
    return *shown_;
}

QString Label::displayedText() const
{
    const Layout &l = shownLayout();
    QString s;
    for (int i = 0; i < l.lines; ++i) {
        const QTextLine line = l.text->lineAt(i);
        // The kept lines' text after any truncation, ellipsis included.
        s += l.text->text().mid(line.textStart(), line.textLength());
    }
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

int Label::displayedLineCount() const { return shownLayout().lines; }

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    if (text_.isEmpty()) return;
    const QRectF b = bounds();
    const Layout &l = shownLayout();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_);
    // Centred also when the text is taller than the bounds: the line's room above and below
    // its glyphs is what gets cut, evenly, not the bottom of the glyphs.
    const double top = (b.height() - l.size.height()) / 2;
    for (int i = 0; i < l.lines; ++i) {
        const QTextLine line = l.text->lineAt(i);
        double dx = 0;
        // free is negative when a line is wider than the bounds; dx is clamped to 0 so such a line
        // starts at the left edge. Natural, Left and Justified all use 0.
        const double free = b.width() - line.naturalTextWidth();
        if (alignment_ == TextAlignment::Center)
            dx = free / 2;
        else if (alignment_ == TextAlignment::Right)
            dx = free;
        line.draw(&painter, QPointF(std::max(0.0, dx), top));
    }
}

void Label::changeEvent(QEvent *event)
{
    // A font change affects both caches, just as a text change does.
    if (event->type() == QEvent::FontChange) textChanged();
    View::changeEvent(event);
}

} // namespace kit
