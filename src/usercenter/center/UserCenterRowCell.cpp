/*
 * A user-center table row with an icon and a name on the left, an optional disclosure arrow on the
 * right and a grey hairline along the bottom, all in the content view. The constructor builds and
 * constrains every subview once. updateCell fills them from the model's dictionary, and resetCell
 * clears them for reuse.
 */
#include "usercenter/center/UserCenterRowCell.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace usercenterrow {
constexpr double inset = 15;
constexpr double iconSide = 22;
constexpr double nameLeft = 12;
constexpr double arrowWidth = 8;
constexpr double arrowHeight = 13;
const QColor lineColor = kit::rgb(233, 233, 233);
const QColor nameColor = kit::rgb(51, 51, 51);
} // namespace usercenterrow
} // namespace

// hasDisclosure_ is fixed at construction, so a cell keeps or lacks the arrow for its whole life.
UserCenterRowCell::UserCenterRowCell(bool disclosure) : hasDisclosure_(disclosure)
{
    namespace c = usercenterrow;
    setBgType(ZQCellBgTypeNone);
    contentView()->setBackgroundColor(Qt::white);
    icon_ = new kit::ImageView(contentView());
    kit::makeConstraints(icon_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView()).offset(c::inset);
        make.centerY().equalTo(contentView());
        make.size().equalTo(QSizeF(c::iconSide, c::iconSide));
    });
    name_ = new kit::Label(contentView());
    name_->setFontSize(15);
    name_->setTextColor(c::nameColor);
    kit::makeConstraints(name_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(icon_)).offset(c::nameLeft);
        make.centerY().equalTo(contentView());
    });
    disclosure_ = new kit::ImageView(contentView());
    disclosure_->setImage(OVCommonTools::imageNamed(QStringLiteral("messageBar_icon_next")));
    // Stays hidden until updateCell, which shows it only for cells constructed with disclosure
    // true.
    disclosure_->hide();
    kit::makeConstraints(disclosure_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(contentView()).offset(-c::inset);
        make.centerY().equalTo(contentView());
        make.size().equalTo(QSizeF(c::arrowWidth, c::arrowHeight));
    });
    bottomLine_ = new kit::View(contentView());
    bottomLine_->setBackgroundColor(c::lineColor);
    kit::makeConstraints(bottomLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(contentView());
        make.height().equalTo(0.5);
    });
}

UserCenterRowCell::~UserCenterRowCell() = default;

void UserCenterRowCell::updateCell()
{
    ZQBaseCell::updateCell();
    // With no model the base update still runs, but the subviews keep whatever they showed before.
    if (!cellModel()) return;
    const QVariantMap &dic = cellModel()->dic();
    // Reads "image" and "name" from the model's dictionary; a missing key converts to an empty
    // string.
    icon_->setImage(OVCommonTools::imageNamed(dic.value(QStringLiteral("image")).toString()));
    name_->setText(dic.value(QStringLiteral("name")).toString());
    disclosure_->setVisible(hasDisclosure_);
}

void UserCenterRowCell::resetCell()
{
    ZQBaseCell::resetCell();
    icon_->setImage(kit::Image());
    name_->setText(QString());
    disclosure_->hide();
}
