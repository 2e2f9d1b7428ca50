/*
 * Refreshes the babysitter row: ZQBidModel::update runs first, then each of the eight texts is
 * read from the row key of the same name, with "fee" going into activeFee_.
 */
#include "bidlist/models/ZQBidServiceBabySitterModel.h"

void ZQBidServiceBabySitterModel::update()
{
    ZQBidModel::update();
    activeFee_ = textFor(QStringLiteral("fee"));
    originFee_ = textFor(QStringLiteral("originFee"));
    time_ = textFor(QStringLiteral("time"));
    title_ = textFor(QStringLiteral("title"));
    employTime_ = textFor(QStringLiteral("employTime"));
    location_ = textFor(QStringLiteral("location"));
    budget_ = textFor(QStringLiteral("budget"));
    startTime_ = textFor(QStringLiteral("startTime"));
}
