#include "messages/MessagesRegistration.h"

#include "messages/center/ZQBiddingMessageCell.h"
#include "messages/center/ZQBiddingMessageModel.h"
#include "messages/center/ZQBiddingMessageViewController.h"
#include "messages/local/ZQBiddingCountDownViewController.h"
#include "messages/local/ZQBiddingDetainViewController.h"
#include "messages/local/ZQMessagePlainCell.h"
#include "messages/local/ZQMessagePlainModel.h"
#include "messages/local/ZQMessageSkipDetailCell.h"
#include "messages/local/ZQMessageSkipDetailModel.h"
#include "messages/notices/ZQBidSystemInfoCell.h"
#include "messages/notices/ZQBidSystemInfoModel.h"
#include "messages/notices/ZQBidSystemInfoViewController.h"
#include "messages/notices/ZQBidTextDetailViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"

namespace {
namespace messagepages {
template <class Page>
void add(const char *className)
{
    PageFactory::add(QLatin1String(className), [](const std::shared_ptr<ZQContext> &) { return kit::make<Page>(); });
}
} // namespace messagepages
} // namespace

void registerMessages()
{
    ComponentRegistry &components = ComponentRegistry::shared();
    components.add<ZQBiddingMessageModel, ZQBiddingMessageCell>(QStringLiteral("ZQBiddingMessage"));
    components.add<ZQMessagePlainModel, ZQMessagePlainCell>(QStringLiteral("ZQMessagePlain"));
    components.add<ZQMessageSkipDetailModel, ZQMessageSkipDetailCell>(QStringLiteral("ZQMessageSkipDetail"));
    components.add<ZQBidSystemInfoModel, ZQBidSystemInfoCell>(QStringLiteral("ZQBidSystemInfo"));

    messagepages::add<ZQBiddingMessageViewController>("ZQBiddingMessageViewController");
    messagepages::add<ZQBiddingDetainViewController>("ZQBiddingDetainViewController");
    messagepages::add<ZQBiddingCountDownViewController>("ZQBiddingCountDownViewController");
    messagepages::add<ZQBidSystemInfoViewController>("ZQBidSystemInfoViewController");
    PageFactory::add(QStringLiteral("ZQBidTextDetailViewController"), [](const std::shared_ptr<ZQContext> &context) {
        const QVariantMap values = context ? context->contextDic() : QVariantMap();
        auto notice = kit::make<ZQBidSystemInfoModel>();
        notice->setDic(values.value(QStringLiteral("sysModel")).toMap());
        auto page = kit::make<ZQBidTextDetailViewController>(notice);
        page->setTextTitle(values.value(QStringLiteral("textTitle")).toString());
        return page;
    });
}
