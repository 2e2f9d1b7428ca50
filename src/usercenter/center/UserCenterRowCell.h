#pragma once

#include "ui/cells/ZQBaseCell.h"

namespace kit {
class ImageView;
class Label;
class View;
} // namespace kit

// What the user-center rows share: a 44-point white row with an icon, a name and a bottom line,
// filled from the row model's dictionary ("image", an image name, and "name"). Disclosure rows
// show an arrow on the right.
class UserCenterRowCell : public ZQBaseCell {
    Q_OBJECT
public:
    ~UserCenterRowCell() override;

    void updateCell() override;
    void resetCell() override;

    kit::ImageView *iconView() const { return icon_; }
    kit::Label *nameLabel() const { return name_; }
    kit::View *separateBottomView() const { return bottomLine_; }
    // The arrow of a row that opens a page (hidden until updateCell()).
    kit::ImageView *disclosureView() const { return disclosure_; }

protected:
    explicit UserCenterRowCell(bool disclosure);

private:
    const bool hasDisclosure_;
    kit::ImageView *icon_;
    kit::Label *name_;
    kit::View *bottomLine_;
    kit::ImageView *disclosure_;
};
