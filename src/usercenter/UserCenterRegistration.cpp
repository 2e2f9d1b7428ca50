/*
 * Registers the user-center and wallet table components and three pages that PageFactory can build
 * by class name. Each component pairs a model type with its cell type under a string key.
 * Registration only fills the two registries; nothing is built until a key or a name is looked up.
 */
#include "usercenter/UserCenterRegistration.h"

#include "usercenter/center/ZQBidUserBalanceCell.h"
#include "usercenter/center/ZQBidUserBalanceModel.h"
#include "usercenter/center/ZQBidUserHelpAboutCell.h"
#include "usercenter/center/ZQBidUserHelpAboutModel.h"
#include "usercenter/center/ZQBidUserMessageCell.h"
#include "usercenter/center/ZQBidUserMessageModel.h"
#include "usercenter/center/ZQUserCenterViewController.h"
#include "usercenter/wallet/ZQBidConsumeRecordCell.h"
#include "usercenter/wallet/ZQBidConsumeRecordModel.h"
#include "usercenter/wallet/ZQBidConsumeRecordViewController.h"
#include "usercenter/wallet/ZQBidMyWalletViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

#include "kit/core/Registry.h"

namespace {
namespace usercenterpages {
// Wraps PageFactory::add for one page type. The factory closure ignores the context argument and
// returns a new Page from kit::make, so the type is fixed at compile time and only the name is a
// string.
template <class Page>
void add(const char *className)
{
    PageFactory::add(QLatin1String(className), [](const std::shared_ptr<ZQContext> &) { return kit::make<Page>(); });
}
} // namespace usercenterpages
} // namespace

void registerUserCenter()
{
    ComponentRegistry &components = ComponentRegistry::shared();
    components.add<ZQBidUserBalanceModel, ZQBidUserBalanceCell>(QStringLiteral("ZQBidUserBalance"));
    components.add<ZQBidUserMessageModel, ZQBidUserMessageCell>(QStringLiteral("ZQBidUserMessage"));
    components.add<ZQBidUserHelpAboutModel, ZQBidUserHelpAboutCell>(QStringLiteral("ZQBidUserHelpAbout"));
    components.add<ZQBidConsumeRecordModel, ZQBidConsumeRecordCell>(QStringLiteral("ZQBidConsumeRecord"));

    usercenterpages::add<ZQUserCenterViewController>("ZQUserCenterViewController");
    usercenterpages::add<ZQBidMyWalletViewController>("ZQBidMyWalletViewController");
    usercenterpages::add<ZQBidConsumeRecordViewController>("ZQBidConsumeRecordViewController");
}
