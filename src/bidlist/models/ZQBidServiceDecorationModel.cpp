/*
 * Refreshes the decoration row after the base update. Fee, origin fee, time and title are kept as
 * received. Budget, location, space and type go through formattedFor, which puts each value into
 * its captioned pattern. The row's "time" key fills createTime_.
 */
#include "bidlist/models/ZQBidServiceDecorationModel.h"

void ZQBidServiceDecorationModel::update()
{
    ZQBidModel::update();
    activeFee_ = textFor(QStringLiteral("fee"));
    originFee_ = textFor(QStringLiteral("originFee"));
    budget_ = formattedFor(QStringLiteral("预算:%1"), QStringLiteral("budget"));
    location_ = formattedFor(QStringLiteral("区域:%1"), QStringLiteral("location"));
    space_ = formattedFor(QStringLiteral("面积:%1"), QStringLiteral("space"));
    createTime_ = textFor(QStringLiteral("time"));
    title_ = textFor(QStringLiteral("title"));
    type_ = formattedFor(QStringLiteral("方式:%1"), QStringLiteral("type"));
}
