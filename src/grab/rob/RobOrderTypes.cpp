/*
 * Maps a grab result status to the text to show, a number and an outcome; any status not listed
 * gets the retry text and the Error outcome.
 */
#include "grab/rob/RobOrderTypes.h"

namespace {
const QString kRetry = QStringLiteral("抢单失败，请稍后再试!");
} // namespace

RobOrderStatusHandling RobOrderStatusHandling::forStatus(qint64 status)
{
    switch (status) {
    case ZQRobResultSoldOut: return {QString(), 6, RobOrderOutcome::SoldOut};
    case ZQRobResultNoBalance: return {QStringLiteral("您的余额不足，请充值后再抢单!"), 0, RobOrderOutcome::NoBalance};
    case ZQRobResultSuccess: return {QString(), 3, RobOrderOutcome::Grabbed};
    case ZQRobResultRepeated: return {QStringLiteral("您已抢过此单!"), 0, RobOrderOutcome::Repeated};
    case ZQRobResultFailed: return {QString(), 1, RobOrderOutcome::Failed};
    default: return {kRetry, 0, RobOrderOutcome::Error};
    }
}
