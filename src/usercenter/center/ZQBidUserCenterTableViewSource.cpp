/*
 * Supplies the user center's two-section static table and drives its balance request.
 * getModelArray builds one model per row from a component key and a dictionary, using the current
 * balance_ and the unread total from the user settings. numberOfRows caps each section at the
 * counts in rowsOfSection. refreshBalance replaces any running ZQUserinfoDataSource with a new one
 * that reports back here. The data-source callbacks keep only user-info tagged reports, store the
 * balance and rebuild the rows on success, and pass each outcome to the refresh-balance delegate
 * if one is still set.
 */
#include "usercenter/center/ZQBidUserCenterTableViewSource.h"

#include "usercenter/center/ZQUserinfoDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
namespace usercentersource {
const QString balanceRow = QStringLiteral("userBalance");
const QString messageRow = QStringLiteral("userMessage");
const QString pageRow = QStringLiteral("userHelpAbout");
// Row caps per section, 2 then 4, matching the two lists getModelArray builds; a longer list would
// be cut to these counts.
const int rowsOfSection[] = {2, 4};
} // namespace usercentersource
} // namespace

ZQBidUserCenterTableViewSource::~ZQBidUserCenterTableViewSource()
{
    // A request still running reports to nobody.
    if (dataSource_) dataSource_->setDelegate({});
}

void ZQBidUserCenterTableViewSource::initSubObject()
{
    // The balance shown until the first successful answer; it is set again here before the base
    // initialisation runs.
    balance_ = QStringLiteral("0.00");
    ZQBaseStaticTableViewSource::initSubObject();
}

ComponentTableSource::Components ZQBidUserCenterTableViewSource::registerComponents()
{
    // Maps the row keys used in getModelArray to component names; getModelArray then asks
    // detailModelWithName for a model by each key.
    return {{usercentersource::balanceRow, QStringLiteral("ZQBidUserBalance")},
            {usercentersource::messageRow, QStringLiteral("ZQBidUserMessage")},
            {usercentersource::pageRow, QStringLiteral("ZQBidUserHelpAbout")}};
}

void ZQBidUserCenterTableViewSource::getModelArray()
{
    // A key that yields no model gives a null entry, which is dropped below, so its section just
    // gets shorter.
    auto row = [this](const QString &component, const QVariantMap &dic) {
        ModelPtr model = detailModelWithName(component);
        if (model) model->setDic(dic);
        return model;
    };
    const auto settings = ZQBiddingSettingManager::sharedManager()->userSetting();
    // With no settings object the unread total is 0, which reaches the message cell as the text
    // "0".
    const qint64 unread = settings ? settings->getUserNewMessageTotalCount() : 0;
    ModelList first{row(usercentersource::balanceRow, {{"image", "userCenter_balance_icon"},
                                                       {"name", QStringLiteral("Orvane余额")},
                                                       {"dollarPic", "userCenter_dollar_icon"},
                                                       {"balance", balance_}}),
                    row(usercentersource::pageRow, {{"image", "userCenter_wallet_icon"}, {"name", QStringLiteral("我的钱包")}})};
    ModelList second{row(usercentersource::pageRow, {{"image", "userCenter_setting_icon"}, {"name", QStringLiteral("设置")}}),
                     row(usercentersource::messageRow, {{"image", "userCenter_message_icon"},
                                                        {"name", QStringLiteral("消息")},
                                                        {"count", QString::number(unread)}}),
                     row(usercentersource::pageRow, {{"image", "userCenter_help_icon"}, {"name", QStringLiteral("帮助")}}),
                     row(usercentersource::pageRow, {{"image", "userCenter_about_icon"}, {"name", QStringLiteral("关于")}})};
    // Dropping null rows shortens the section; for example, if the message row got no model the
    // second section has 3 rows and numberOfRows returns min(4, 3) = 3.
    first.removeAll(nullptr);
    second.removeAll(nullptr);
    setModelArray({first, second});
}

int ZQBidUserCenterTableViewSource::numberOfSections(kit::TableView *) { return 2; }

int ZQBidUserCenterTableViewSource::numberOfRows(kit::TableView *, int section)
{
    // Any section outside the table of caps (negative, or 2 and above) has no rows.
    if (section < 0 || section >= int(std::size(usercentersource::rowsOfSection))) return 0;
    // Before getModelArray has run there is no list for the section, so it counts as 0 built rows;
    // with 4 built rows in section 1 the result is min(4, 4) = 4.
    const int built = section < modelArray().size() ? int(modelArray().at(section).size()) : 0;
    return std::min(usercentersource::rowsOfSection[section], built);
}

double ZQBidUserCenterTableViewSource::heightForRow(kit::TableView *, const kit::IndexPath &) { return kRowHeight; }

void ZQBidUserCenterTableViewSource::refreshBalance()
{
    // Any report the old request still makes carries the same tag as the new one, so the handlers
    // below cannot tell the two apart.
    if (dataSource_) dataSource_->cancel();
    // shared_from_this requires this source to be owned by a shared_ptr; the data source keeps
    // only a weak reference back, so it does not keep the source alive.
    dataSource_ = kit::make<ZQUserinfoDataSource>(std::weak_ptr<OVDataSourceDelegate>(shared_from_this()));
    dataSource_->currentUserinfo();
}

void ZQBidUserCenterTableViewSource::dataSourceWillStart(OVDataSource *dataSource)
{
    // Reports from data sources with other tags are ignored.
    if (dataSource->networkTag() != ZQUserinfoDataSource::kTag) return;
    if (auto *d = refreshBalanceDelegate()) d->refreshBalanceWillStart(this);
}

void ZQBidUserCenterTableViewSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    if (dataSource->networkTag() != ZQUserinfoDataSource::kTag) return;
    // The balance is read from the answer's "data" then "balance" path.
    const QVariant balance = kit::lookupPath(dataSource->data(), {QStringLiteral("data"), QStringLiteral("balance")});
    // A number gives its decimal text; a missing or null balance none.
    balance_ = kit::isAbsent(balance) || kit::isNull(balance) ? QString() : kit::describe(balance);
    // The rows are rebuilt so the balance row's dictionary carries the new balance_; redrawing is
    // left to the delegate.
    getModelArray();
    if (auto *d = refreshBalanceDelegate()) d->refreshBalanceDidFinish(this);
}

void ZQBidUserCenterTableViewSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    if (dataSource->networkTag() != ZQUserinfoDataSource::kTag) return;
    if (auto *d = refreshBalanceDelegate()) d->refreshBalanceFailed(this, error);
}

void ZQBidUserCenterTableViewSource::dataSourceCancelled(OVDataSource *dataSource)
{
    if (dataSource->networkTag() != ZQUserinfoDataSource::kTag) return;
    if (auto *d = refreshBalanceDelegate()) d->refreshBalanceCancelled(this);
}

// Progress is not filtered by tag, so progress from any data source reporting here is passed on.
void ZQBidUserCenterTableViewSource::dataSourceProgress(OVDataSource *, double fraction)
{
    if (auto *d = refreshBalanceDelegate()) d->refreshBalanceProgress(this, fraction);
}
