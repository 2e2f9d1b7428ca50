#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Text with runs of their own colour, size, strike-through or underline, and a line spacing
// for the whole paragraph. Always plain text: nothing in it is read as markup.
//
//   kit::AttributedText fee;
//   fee.append("¥30 ", kit::TextAttributes().setColor(kit::rgb(225, 47, 55)).setFontSize(18));
//   fee.append("¥50", kit::TextAttributes().setColor(kit::rgb(128, 128, 128)).setStrikeThrough());
//   label->setAttributedText(fee);
namespace kit {

struct TextAttributes {
    std::optional<QColor> color;
    // The system font at this size (ignored when `font` is set).
    std::optional<double> fontSize;
    std::optional<QFont> font;
    bool strikeThrough = false;
    bool underline = false;

    TextAttributes &setColor(const QColor &c) { color = c; return *this; }
    TextAttributes &setFontSize(double size) { fontSize = size; return *this; }
    TextAttributes &setFont(const QFont &f) { font = f; return *this; }
    TextAttributes &setStrikeThrough(bool on = true) { strikeThrough = on; return *this; }
    TextAttributes &setUnderline(bool on = true) { underline = on; return *this; }

    bool operator==(const TextAttributes &) const = default;
};

struct TextRun {
    int start = 0;
    int length = 0;
    TextAttributes attributes;

    bool operator==(const TextRun &) const = default;
};

class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(const QString &text, const TextAttributes &attributes = {});

    AttributedText &append(const QString &text, const TextAttributes &attributes = {});
    // Adds a run over [start, start + length), clipped to the text. Later runs win where they
    // set the same attribute.
    AttributedText &addAttributes(int start, int length, const TextAttributes &attributes);
    AttributedText &setLineSpacing(double spacing);

    const QString &text() const { return text_; }
    const QList<TextRun> &runs() const { return runs_; }
    double lineSpacing() const { return lineSpacing_; }
    bool isEmpty() const { return text_.isEmpty(); }

    bool operator==(const AttributedText &) const = default;

private:
    QString text_;
    QList<TextRun> runs_;
    double lineSpacing_ = 0;
};

} // namespace kit
