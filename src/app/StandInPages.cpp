#include "app/StandInPages.h"

#include "app/StandInPage.h"

#include "ui/pages/PageFactory.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"

namespace {

QString comingLater(const QString &what) { return QStringLiteral("%1即将推出，敬请期待").arg(what); }

// A return page's stand-in names the order it was opened for.
void addReturnPage(const char *className, const QString &title, const QString &what)
{
    PageFactory::add(QLatin1String(className), [=](const std::shared_ptr<ZQContext> &context) {
        const QString orderId = context ? context->contextDic().value(QStringLiteral("orderId")).toString() : QString();
        const QString notice = orderId.isEmpty() ? comingLater(what) : QStringLiteral("订单%1\n").arg(orderId) + comingLater(what);
        return kit::make<StandInPage>(title, notice);
    });
}

} // namespace

void registerStandInPages()
{
    // The return pages, opened from the order detail with the order (and, for the status
    // page, whether evidence may be added).
    addReturnPage("ZQBidCancelNotStartViewController", QStringLiteral("申请退单"), QStringLiteral("退单申请页面"));
    addReturnPage("ZQBidCancelOrderViewController", QStringLiteral("申请退单"), QStringLiteral("退单申请页面"));
    addReturnPage("ZQBidCancelStatusViewController", QStringLiteral("退单状态"), QStringLiteral("退单状态页面"));
}
