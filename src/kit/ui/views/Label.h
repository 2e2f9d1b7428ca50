#pragma once

#include "kit/ui/views/AttributedText.h"
#include "kit/ui/views/View.h"

#include <memory>
#include <optional>

// A label: plain or attributed text on one or more lines, truncated or wrapped.
//
//   auto *title = new kit::Label(card);
//   title->setFontSize(18);
//   title->setTextColor(Qt::black);
//   title->setText(serverTitle);          // shown as it is: never read as markup
//   value->setNumberOfLines(0);           // wraps at its laid-out width, as many lines as needed
//
// The text is centred vertically in the bounds. With a line count of 1 the text stays on one
// line and is cut by the line-break mode; otherwise it wraps at word boundaries (anywhere in a
// word too long for a line; between any two Chinese characters) and the last line that fits
// (the line count, or the bounds' height) is cut by the mode.
//
// Its intrinsic size is the text's: one line, or wrapped at preferredMaxLayoutWidth (0: not
// wrapped). Under constraints a wrapping label adopts the width a layout pass gives it as its
// preferred wrapping width, so it is measured at its real width. Main thread only.
namespace kit {

enum class TextAlignment { Natural, Left, Center, Right, Justified };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

class Label : public View {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);
    ~Label() override;

    QString text() const { return text_.text(); }
    void setText(const QString &text);
    AttributedText attributedText() const { return text_; }
    void setAttributedText(const AttributedText &text);

    // The label's font is the widget font (setFont()); this sets the system font of a size.
    void setFontSize(double size);
    QColor textColor() const { return color_; }
    void setTextColor(const QColor &color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return mode_; }
    void setLineBreakMode(LineBreakMode mode);
    double preferredMaxLayoutWidth() const { return preferredWidth_; }
    void setPreferredMaxLayoutWidth(double width);
    // Extra space between lines (also settable on the attributed text).
    void setLineSpacing(double spacing);

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;
    bool adoptLayoutWidth(double width) override;

    // What is drawn at the current bounds: the text after truncation, and its line count.
    QString displayedText() const;
    int displayedLineCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout;
    Layout layoutFor(double width, double maxHeight) const;
    // The layout at the current bounds, kept between paints: shaping the text again on every
    // repaint is what a list or a pop-up over it would pay for each frame.
    const Layout &shownLayout() const;
    void textChanged();

    AttributedText text_;
    QColor color_ = Qt::black;
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
    LineBreakMode mode_ = LineBreakMode::TruncateTail;
    double preferredWidth_ = 0;
    mutable std::optional<QSizeF> intrinsic_;
    mutable std::shared_ptr<Layout> shown_; // for shownFor_, dropped by any change to the text or its form
    mutable QSizeF shownFor_;
};

} // namespace kit
