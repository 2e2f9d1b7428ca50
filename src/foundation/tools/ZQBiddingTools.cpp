#include "foundation/tools/ZQBiddingTools.h"

#include "foundation/tools/OVCommonTools.h"

qint64 ZQBiddingTools::colorValueOfHexString(const QString &text)
{
    return OVCommonTools::hexNumberOfString(QStringLiteral("0x") + text).value_or(0);
}
