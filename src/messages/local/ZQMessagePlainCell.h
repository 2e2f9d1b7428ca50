#pragma once

#include "ui/cells/ZQBaseCell.h"

namespace kit {
class ImageView;
class Label;
class View;
} // namespace kit

// A stored message as a row: its time in a grey pill centred on top, its text (any number of
// lines) in a white bubble below. No selection highlight.
//
//   cell->setCellModel(model);   // a ZQMessagePlainModel
//   cell->updateCell();
//
// Main thread only.
class ZQMessagePlainCell : public ZQBaseCell {
    Q_OBJECT
public:
    ZQMessagePlainCell() : ZQMessagePlainCell(0) {}
    ~ZQMessagePlainCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::Label *messageLabel() const { return messageLabel_; }
    kit::View *timeBackgroundView() const { return timeBackgroundView_; }
    kit::Label *timeLabel() const { return timeLabel_; }
    kit::ImageView *messageView() const { return messageView_; }

protected:
    // A cell whose bubble keeps `linkAreaHeight` points below the text for a link.
    explicit ZQMessagePlainCell(double linkAreaHeight);
    // That area, full width of the bubble, at its bottom.
    kit::View *linkArea() const { return bubbleContent_; }

private:
    kit::Label *messageLabel_;
    kit::View *timeBackgroundView_;
    kit::Label *timeLabel_;
    kit::ImageView *messageView_;
    kit::View *bubbleContent_;
};
