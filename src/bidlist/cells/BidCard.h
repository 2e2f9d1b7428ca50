#pragma once

#include "kit/ui/constraints/Constraint.h"

#include <QString>

#include <functional>

class QWidget;

namespace kit {
class Button;
class ImageView;
class Label;
class View;
} // namespace kit

// What the seven grabbable-bid rows share, built into a cell's content view: the grey bands
// above and below, the white card (frameView) whose top and bottom constraints move with the
// row's position, the header (title, time, hairline), and either the fee row (hairline, the
// caption "费用", the fee, the struck-through fee and the grab button) or the state column (a
// hairline down the card and the state icon). The cells add their detail lines between the two.
//
//   ZQBidServiceWashCleanCell::ZQBidServiceWashCleanCell()
//       : card_(contentView(), options, [this] { buttonClick(); })
//   {
//       cleanSpace_ = card_.detailLabel();       // views in the order the row stacks them
//       …
//       card_.buildFeeRow();
//       card_.layoutHeader();
//       kit::makeConstraints(cleanSpace_, …);     // the detail lines, under card_.upLine()
//       card_.layoutFeeRow(serveTime_, card_.frameView());
//   }
//   void updateCell()
//   {
//       card_.setRowPosition(bgType());
//       …texts…
//       card_.setFee(model->activeFee(), model->originFee());
//       card_.setGrabState(model->bidStatus());
//   }
//
// Everything is built and constrained once; the updates change texts, pictures, visibility and
// the card's two offsets only. Colours, fonts and sizes are BidCellStyle's. Main thread only.
class BidCard {
public:
    enum class Kind {
        FeeRow,     // the fee and a grab button under the details
        StateColumn // no fee: a column with the state icon beside the details
    };
    struct Options {
        Kind kind = Kind::FeeRow;
        bool fixedTitleHeight = false; // a 19-point title line (the state-column cards)
        double timeRight;              // the time's right edge inside the card
        double timeWidth;
        bool lastRowGap = false; // the last and only rows end their card 10 above the row's bottom
    };

    // Builds the bands, the card, the button or icon, the header's hairline (and the column's),
    // the time and the title, in that order. `onTap` runs on a tap of the button or icon.
    BidCard(kit::View *contentView, const Options &options, std::function<void()> onTap);
    BidCard(const BidCard &) = delete;
    BidCard &operator=(const BidCard &) = delete;

    // A detail line: 14 points, grey, one line, cut with an ellipsis, in the content view.
    kit::Label *detailLabel();
    // The fee row's views (fee-row cards only): caption, fee, struck fee, hairline.
    void buildFeeRow();

    // The bands, the card, the header and (state column) the column and its icon.
    void layoutHeader();
    // The fee row under `lastDetail`; the caption's bottom ends feeBottom above `bottomAnchor`'s
    // bottom (the content view or the card).
    void layoutFeeRow(QWidget *lastDetail, QWidget *bottomAnchor);

    // Bands and card offsets by the row's ZQCellBgType: first and middle rows hide the bottom
    // band, last and only rows show it; the card starts 10 below the row's top. Other values
    // change nothing.
    void setRowPosition(qint64 bgType);
    // "¥" and the fee; the fee before the discount struck through after it, hidden when both
    // are the same text (a missing fee is never the same).
    void setFee(const QString &activeFee, const QString &originFee);
    // Open (0): the grab picture (the red button "抢单", or the can-grab icon) taking taps;
    // taken (any other value): the taken picture ("已抢完" or the finished icon), no taps.
    void setGrabState(qint64 bidStatus);

    kit::View *upCellSeparateline() const { return upBand_; }
    kit::View *downCellSeparateLine() const { return downBand_; }
    kit::ImageView *frameView() const { return frameView_; }
    kit::Button *grabIcon() const { return grabIcon_; }
    kit::View *upLine() const { return upLine_; }
    kit::View *middleLine() const { return middleLine_; } // state column only
    kit::Label *timeLabel() const { return timeLabel_; }
    kit::Label *titleLabel() const { return titleLabel_; }
    kit::View *thirdLine() const { return thirdLine_; } // fee row only
    kit::Label *priceLabel() const { return priceLabel_; }
    kit::Label *activeFeeLabel() const { return activeFeeLabel_; }
    kit::Label *originFeelable() const { return originFeelable_; }
    kit::ConstraintRef frameViewTop() const { return frameViewTop_; }
    kit::ConstraintRef frameViewDown() const { return frameViewDown_; }

private:
    kit::View *line();
    kit::Label *label(double fontSize, const QColor &color);

    const Options options_;
    kit::View *content_;
    kit::View *upBand_ = nullptr;
    kit::View *downBand_ = nullptr;
    kit::ImageView *frameView_ = nullptr;
    kit::Button *grabIcon_ = nullptr;
    kit::View *upLine_ = nullptr;
    kit::View *middleLine_ = nullptr;
    kit::Label *timeLabel_ = nullptr;
    kit::Label *titleLabel_ = nullptr;
    kit::View *thirdLine_ = nullptr;
    kit::Label *priceLabel_ = nullptr;
    kit::Label *activeFeeLabel_ = nullptr;
    kit::Label *originFeelable_ = nullptr;
    kit::ConstraintRef frameViewTop_;
    kit::ConstraintRef frameViewDown_;
};
