/*
 * Wires the shared card into a row cell: the constructor builds its head, finishCard() adds its
 * tail with the call button, and updateCell() applies a row only when its model is a ZQOrderModel.
 */
#include "myorders/rows/OrderRowCell.h"

#include "myorders/call/OrderCustomerCall.h"
#include "myorders/rows/ZQOrderModel.h"

OrderRowCell::OrderRowCell(const OrderCard::Options &options, QWidget *parent) : ZQBaseCell(parent)
{
    card_.build(this, options);
}

OrderRowCell::~OrderRowCell() = default;

void OrderRowCell::finishCard(QWidget *above)
{
    card_.finish(above, [this] { callNumber(); });
}

void OrderRowCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    fillRow(*model);
}

void OrderRowCell::callNumber() { OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel())); }
