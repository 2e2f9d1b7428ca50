#pragma once

#include "ui/cells/ZQBaseCell.h"

namespace kit {
class Label;
class View;
} // namespace kit

// A consumption record row: its title and time on the left, the amount on the right, a line
// below. No selection highlight. Main thread only.
class ZQBidConsumeRecordCell : public ZQBaseCell {
    Q_OBJECT
public:
    ZQBidConsumeRecordCell();
    ~ZQBidConsumeRecordCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::Label *titleLabel() const { return titleLabel_; }
    kit::Label *timeLabel() const { return timeLabel_; }
    kit::Label *costLabel() const { return costLabel_; }

private:
    kit::Label *titleLabel_;
    kit::Label *timeLabel_;
    kit::Label *costLabel_;
    kit::View *bottomLine_;
};
