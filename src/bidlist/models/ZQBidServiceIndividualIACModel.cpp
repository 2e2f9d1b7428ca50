/*
 * Refreshes the individual-registration row after the base update. The row's "title" key fills
 * content_, "fee" fills activeFee_, and the rest match their keys.
 */
#include "bidlist/models/ZQBidServiceIndividualIACModel.h"

void ZQBidServiceIndividualIACModel::update()
{
    ZQBidModel::update();
    activeFee_ = textFor(QStringLiteral("fee"));
    originFee_ = textFor(QStringLiteral("originFee"));
    time_ = textFor(QStringLiteral("time"));
    location_ = textFor(QStringLiteral("location"));
    content_ = textFor(QStringLiteral("title"));
    business_ = textFor(QStringLiteral("business"));
}
