/*
 * Refreshes the category-7 row: the base update runs first, then time and title as text, then the
 * attribute items and the per-line counts as lists.
 */
#include "bidlist/models/ZQBidServiceCommonOrderModel.h"

#include "kit/core/Values.h"

void ZQBidServiceCommonOrderModel::update()
{
    ZQBidModel::update();
    time_ = textFor(QStringLiteral("time"));
    title_ = textFor(QStringLiteral("title"));
    attriArray_ = kit::toList(dic().value(QStringLiteral("attriArray")));
    attriPerLineArray_ = kit::toList(dic().value(QStringLiteral("perLineNum")));
}
