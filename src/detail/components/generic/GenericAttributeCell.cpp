/*
 * Builds a generic attribute card from a heading, a hairline and a grid view, which is handed to
 * the base class through setAttriView. updateCell reads the title and item lists from a
 * GenericAttributeModel and passes them to the base's updateAttributes, which fills that grid.
 */
#include "detail/components/generic/GenericAttributeCell.h"

#include "detail/components/generic/GenericAttributeModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

GenericAttributeCell::GenericAttributeCell()
{
    containterView_ = makeContainer();
    containterView_->setObjectName(QStringLiteral("containterView"));
    titleLabel_ = makeTitle(containterView_);
    seperateLine_ = makeSeparator(containterView_, titleLabel_);
    seperateLine_->setObjectName(QStringLiteral("seperateLine"));
    auto *grid = new kit::View(containterView_);
    grid->setObjectName(QStringLiteral("attriView"));
    // The grid takes the space between the hairline and the card's bottom, kGridGap from each,
    // aligned with the heading's left edge.
    kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(seperateLine_)).offset(kGridGap);
        make.left().equalTo(kit::leftOf(titleLabel_));
        make.right().equalTo(kit::rightOf(containterView_)).offset(-kPadding);
        make.bottom().equalTo(kit::bottomOf(containterView_)).offset(-kGridGap);
    });
    setAttriView(grid);
}

GenericAttributeCell::~GenericAttributeCell() = default;

void GenericAttributeCell::updateCell()
{
    ZQDetailBaseComponent::updateCell();
    const auto model = std::dynamic_pointer_cast<GenericAttributeModel>(cellModel());
    // A model of any other type leaves the card unchanged.
    if (!model) return;
    titleLabel_->setText(model->title());
    updateAttributes(model->attriArray(), model->attriPerLineArray());
}
