/*
 * Refreshes the cleaning row after the base update. Each of its seven texts comes from the key of
 * the same name, with "fee" going into activeFee_.
 */
#include "bidlist/models/ZQBidServiceWashCleanModel.h"

void ZQBidServiceWashCleanModel::update()
{
    ZQBidModel::update();
    activeFee_ = textFor(QStringLiteral("fee"));
    originFee_ = textFor(QStringLiteral("originFee"));
    time_ = textFor(QStringLiteral("time"));
    title_ = textFor(QStringLiteral("title"));
    cleanSpace_ = textFor(QStringLiteral("cleanSpace"));
    location_ = textFor(QStringLiteral("location"));
    serveTime_ = textFor(QStringLiteral("serveTime"));
}
