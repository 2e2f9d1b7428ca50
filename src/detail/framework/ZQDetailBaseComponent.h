#pragma once

#include "ui/cells/ZQBaseCommonOrderCell.h"

#include <QColor>

namespace kit {
class Label;
class View;
} // namespace kit

class ZQDetailModel;

// The base of every detail component (a row of a detail page) and the look they share: the
// row on RGB 250/250/250, a white container card 10 points in from the row's sides and top
// with a 0.5-point border of RGB 223/223/223, a heading, a hairline under it and captions in
// RGB 128/128/128.
//
//   class ZQBiddingTimeAndFeeCell : public ZQDetailBaseComponent {
//   public:
//       ZQBiddingTimeAndFeeCell() { auto *card = makeContainer(); titleLabel_ = makeTitle(card); … }
//       void updateCell() override { ZQDetailBaseComponent::updateCell(); if (auto m = detailModel()) … }
//   };
//
// Main thread only.
class ZQDetailBaseComponent : public ZQBaseCommonOrderCell {
    Q_OBJECT
public:
    explicit ZQDetailBaseComponent(QWidget *parent = nullptr);
    ~ZQDetailBaseComponent() override;

    // The inherited update; a component adds its own.
    void updateCell() override;

    // The shared look.
    static QColor rowColor();       // 250/250/250
    static QColor borderColor();    // 223/223/223 (border, hairlines)
    static QColor captionColor();   // 128/128/128
    static QColor valueColor();     // 51/51/51
    static constexpr double kCardInset = 10;   // card to the row's left, right and top
    static constexpr double kPadding = 15;     // inside the card
    static constexpr double kTitleTop = 14;    // card top to heading, heading to hairline
    static constexpr double kHairline = 0.5;
    static constexpr double kTitleFontSize = 16;
    static constexpr double kTextFontSize = 14;
    static constexpr double kRowGap = 10;      // between two caption rows

protected:
    // cellModel() as a detail model (null without one).
    std::shared_ptr<ZQDetailModel> detailModel() const;

    // The row's colour, and the white bordered card `containerView` in the content view: 10
    // points in from its left, right and top, its bottom on the content view's bottom.
    kit::View *makeContainer();
    // The heading `titleLabel` at the card's top (15 in from the sides, 14 down).
    kit::Label *makeTitle(kit::View *card);
    // The hairline `separateView` across the card, `below` + 14 points.
    kit::View *makeSeparator(kit::View *card, QWidget *below);
    // A caption label in the caption colour (its text set by the caller).
    static kit::Label *makeCaption(QWidget *parent, const QString &name, const QString &text);
    // A value label: plain text, left aligned, one line until the caller says more.
    static kit::Label *makeValue(QWidget *parent, const QString &name);
};
