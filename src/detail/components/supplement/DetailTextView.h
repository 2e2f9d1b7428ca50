#pragma once

#include "kit/ui/views/ScrollView.h"

#include <QString>

namespace kit {
class Label;
}

// A read-only text that scrolls inside a box of fixed size: the special request of the bid
// detail. The text wraps at the view's width, in the system font of 14 points, with no inset;
// the content is as tall as the wrapped text. Drags reach the scroll view's delegate.
//
//   auto *text = new DetailTextView(card);
//   text->setText(request);
//   double h = text->sizeThatFits({280, QWIDGETSIZE_MAX}).height();   // the text's height at 280
//
// Main thread only.
class DetailTextView : public kit::ScrollView {
    Q_OBJECT
public:
    explicit DetailTextView(QWidget *parent = nullptr);
    ~DetailTextView() override;

    QString text() const;
    void setText(const QString &text);
    kit::Label *textLabel() const { return label_; }

    // The wrapped text's size at the given width (the height is not limited).
    QSizeF sizeThatFits(const QSizeF &size) const override;

    static constexpr double kFontSize = 14;

protected:
    void layoutSubviews() override;

private:
    kit::Label *label_;
};
