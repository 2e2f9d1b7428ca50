#pragma once

#include "ui/cells/ZQBaseCell.h"

namespace kit {
class ImageView;
class Label;
class View;
} // namespace kit

// A notice row: the kind's icon and name ("活动消息", "系统通知") with the time on the right
// and the notice's title below; a notice of another kind shows only its time.
// Main thread only.
class ZQBidSystemInfoCell : public ZQBaseCell {
    Q_OBJECT
public:
    ZQBidSystemInfoCell();
    ~ZQBidSystemInfoCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::ImageView *iconImageView() const { return iconImageView_; }
    kit::Label *titleLabel() const { return titleLabel_; }
    kit::Label *contentLabel() const { return contentLabel_; }
    kit::Label *timeLabel() const { return timeLabel_; }
    kit::View *bottomSpLine() const { return bottomSpLine_; }

private:
    kit::ImageView *iconImageView_;
    kit::Label *titleLabel_;
    kit::Label *contentLabel_;
    kit::Label *timeLabel_;
    kit::View *bottomSpLine_;
};
