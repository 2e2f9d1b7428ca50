#pragma once

#include "kit/ui/constraints/Constraint.h"

#include <QString>

#include <functional>

class QWidget;
class ZQBaseCell;
class ZQOrderModel;

namespace kit {
class Button;
class ConstraintMaker;
class ImageView;
class Label;
class View;
} // namespace kit

// How a row's card differs from the others'.
struct OrderCardOptions {
    // The time label's height; 0: its text's.
    double timeHeight = 0;
    // The time label's name ("createTimeLabel" in the investment row).
    QString timeName = QStringLiteral("timeLabel");
};

// The card that every row of the my-orders tabs draws, shared by the seven row cells: a white
// card on the list's grey with a 10-point band above it, the grab time, a hairline, the
// category's own rows (the cell's), the customer's phone with a call button and, when the row
// has one, a detail line (the return or end state) under a second hairline.
//
//   ZQWaitOrderCell::ZQWaitOrderCell()
//   {
//       card_.build(this);                                   // bands, card, hairlines, time
//       location_ = card_.addLabel("locationLabel");         // the category's rows …
//       …
//       card_.finish(customerName_, [this] { callNumber(); }); // phone row 27 below the name
//   }
//   void ZQWaitOrderCell::updateCell()
//   {
//       ZQBaseCell::updateCell();
//       auto m = std::static_pointer_cast<ZQWaitOrderModel>(cellModel());
//       card_.update(bgType(), *m);                          // position, shared texts, detail rule
//       location_->setText(m->location());
//   }
//
// Position (bgType): the first and middle rows show the band above the card and reach the
// cell's bottom; the last and only rows show both bands and end 10 above it; other values
// change nothing. Detail rule: without a detail text (null, "" or "<null>") the hairline and
// the detail line hide and the phone row is pinned 15 above the card's bottom; with one they
// show and the pin goes. The phone label's constraints change only when the line's visibility
// flips, so rows of one kind scroll without relayout. The views and constraints are made once.
// Main thread.
class OrderCard {
public:
    using Options = OrderCardOptions;

    OrderCard() = default;
    OrderCard(const OrderCard &) = delete;
    OrderCard &operator=(const OrderCard &) = delete;

    // Makes the cell's look (grey, no highlight) and the head of the card: both bands, the
    // card, both hairlines and the time label, in this order, in the cell's content view.
    void build(ZQBaseCell *cell, const Options &options = Options());
    // A label of the category rows' look (system 15, grey 128, one line, cut at the end),
    // added to the content view.
    kit::Label *addLabel(const QString &name, const QColor &color = QColor());
    // The customer-name label (system 15, black, one line).
    kit::Label *addNameLabel();
    // Makes the phone label, the call button and the detail label, and lays out the shared
    // views: the phone row hangs 27 below `above`; the button runs `call`.
    void finish(QWidget *above, std::function<void()> call);

    // Applies the row: position by `bgType`, the time, phone and detail texts, the detail rule.
    void update(qint64 bgType, const ZQOrderModel &model);

    kit::View *upCellSeparateline() const { return upStrip_; }
    kit::View *downCellSeparateLine() const { return downStrip_; }
    kit::ImageView *frameView() const { return frame_; }
    kit::View *upLine() const { return upLine_; }
    kit::View *downLine() const { return downLine_; }
    kit::Label *timeLabel() const { return time_; }
    kit::Label *phoneLabel() const { return phone_; }
    kit::Button *phoneIcon() const { return phoneIcon_; }
    kit::Label *detailLabel() const { return detail_; }
    // The card's top and bottom constraints, whose offsets follow the row's position.
    const kit::ConstraintRef &frameViewTop() const { return frameViewTop_; }
    const kit::ConstraintRef &frameViewDown() const { return frameViewDown_; }

    // The look, shared with the category rows of the cells.
    static constexpr double kCardInset = 10;   // card to the cell's sides; the bands' height
    static constexpr double kPadding = 12;     // inside the card: time label, right edges
    static constexpr double kRowGap = 10;      // between category rows
    static constexpr double kFirstRowGap = 15; // hairline to the first category row
    static constexpr double kRowHeight = 15;   // a fixed category or name row

    // A text row's fixed height, yielding to its font's line where that is taller (the app's
    // font has a taller line than 15 points): a label is never cut off at top or bottom.
    static void holdTextHeight(kit::ConstraintMaker &make, double height);

private:
    void applyDetailRule();

    ZQBaseCell *cell_ = nullptr;
    kit::View *content_ = nullptr;
    kit::View *upStrip_ = nullptr;
    kit::View *downStrip_ = nullptr;
    kit::ImageView *frame_ = nullptr;
    kit::View *upLine_ = nullptr;
    kit::View *downLine_ = nullptr;
    kit::Label *time_ = nullptr;
    kit::Label *phone_ = nullptr;
    kit::Button *phoneIcon_ = nullptr;
    kit::Label *detail_ = nullptr;
    QWidget *above_ = nullptr;
    kit::ConstraintRef frameViewTop_;
    kit::ConstraintRef frameViewDown_;
};
