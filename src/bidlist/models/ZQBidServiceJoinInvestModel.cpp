/*
 * Refreshes the franchise row after the base update, reading its four texts with no fee.
 */
#include "bidlist/models/ZQBidServiceJoinInvestModel.h"

void ZQBidServiceJoinInvestModel::update()
{
    ZQBidModel::update();
    title_ = textFor(QStringLiteral("title"));
    time_ = textFor(QStringLiteral("time"));
    budget_ = textFor(QStringLiteral("budget"));
    investKeywords_ = textFor(QStringLiteral("investKeywords"));
}
