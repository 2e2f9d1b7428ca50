/*
 * Refreshes the company-registration row after the base update. Each text comes from the row key
 * of the same name, except that "title" fills content_ and "fee" fills activeFee_.
 */
#include "bidlist/models/ZQBidServiceIACModel.h"

void ZQBidServiceIACModel::update()
{
    ZQBidModel::update();
    activeFee_ = textFor(QStringLiteral("fee"));
    originFee_ = textFor(QStringLiteral("originFee"));
    time_ = textFor(QStringLiteral("time"));
    location_ = textFor(QStringLiteral("location"));
    agencyLocation_ = textFor(QStringLiteral("agencyLocation"));
    agencyTime_ = textFor(QStringLiteral("agencyTime"));
    content_ = textFor(QStringLiteral("title"));
    business_ = textFor(QStringLiteral("business"));
}
