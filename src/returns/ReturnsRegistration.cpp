#include "returns/ReturnsRegistration.h"

#include "returns/pages/ZQBidCancelNotStartViewController.h"
#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/pages/ZQBidCancelStatusViewController.h"
#include "returns/photos/EvidencePhotoFiles.h"

#include "ui/pages/PageFactory.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <QCoreApplication>

namespace {
namespace returnsregistration {

QVariant contextValue(const std::shared_ptr<ZQContext> &context, const char *key)
{
    return context ? context->contextDic().value(QLatin1String(key)) : QVariant();
}

QString orderIdOf(const std::shared_ptr<ZQContext> &context) { return contextValue(context, "orderId").toString(); }

} // namespace returnsregistration
} // namespace

void registerReturns()
{
    using namespace returnsregistration;
    PageFactory::add(QStringLiteral("ZQBidCancelNotStartViewController"), [](const std::shared_ptr<ZQContext> &context) {
        return kit::make<ZQBidCancelNotStartViewController>(orderIdOf(context));
    });
    PageFactory::add(QStringLiteral("ZQBidCancelOrderViewController"), [](const std::shared_ptr<ZQContext> &context) {
        return kit::make<ZQBidCancelOrderViewController>(orderIdOf(context));
    });
    PageFactory::add(QStringLiteral("ZQBidCancelStatusViewController"), [](const std::shared_ptr<ZQContext> &context) {
        return kit::make<ZQBidCancelStatusViewController>(orderIdOf(context), kit::boolValue(contextValue(context, "addEvidence")));
    });

    static bool once = false;
    if (once) return;
    once = true;
    // The pictures of a merchant who signed out are nobody's any more.
    // For the whole run: the application object owns the observation (it ends with it, before
    // the notification centre, and is never lost from sight as a leak).
    kit::NotificationCenter::defaultCenter().observe(QCoreApplication::instance(), QStringLiteral("userDidLogout"),
                                                     [](const kit::Notification &) { EvidencePhotoFiles::purge(); });
}
