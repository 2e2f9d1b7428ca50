/*
 * Asks the merchant to confirm a call to an order's customer. Once the call is placed, it records
 * a usage event and a statistics event and sends the call report.
 */
#include "myorders/call/OrderCustomerCall.h"

#include "myorders/rows/ZQOrderModel.h"

#include "detail/pages/CustomerCallDialer.h"
#include "detail/pages/ZQBidCallPhoneDataSource.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/system/TelephoneDialer.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/dialogs/Hud.h"

namespace {

const QString kCustomerCallText = QStringLiteral("拨打电话");
const QString kCustomerCallCancelText = QStringLiteral("取消");
const QString kNoNumberText = QStringLiteral("电话号码有误，无法拨打");
const QString kCallStatistics = QStringLiteral("ZQBidMOListPagePhoneBtn");
const QString kCallEventCode = QStringLiteral("321");
constexpr qint64 kCallEventType = 31;
// Index of "拨打电话" in the button list {"取消", "拨打电话"}; the dialog's callback receives the index of
// the tapped button.
constexpr int kCustomerCallButton = 1;
constexpr qint64 kFromListRow = 0;

// The tab an order state belongs to: 31 and 32 are both finished (3).
qint64 callServiceStateOf(qint64 orderState) { return orderState == 31 || orderState == 32 ? 3 : orderState; }

void placeCustomerCall(const std::shared_ptr<ZQOrderModel> &model)
{
    if (!CustomerCallDialer::dial(model->phone())) return; // a call never made is never reported

    QVariantMap record = UsageEventRecord::withUser(kCallEventCode);
    record.insert(ZQLogKey::OrderId, model->orderId());
    // The tab's state: 1 stays "1", while 31 and 32 both become "3".
    record.insert(ZQLogKey::serviceState, QString::number(callServiceStateOf(model->orderState())));
    record.insert(ZQLogKey::callStyle, QString::number(kFromListRow));
    ZQLogEventManager::trackLogEventWithEventType(kCallEventType, record);

    // The statistics name is passed as both arguments.
    kit::Reporters::shared()->event(kCallStatistics, kCallStatistics);

    // The report object is not kept after this call.
    kit::make<ZQBidCallPhoneDataSource>()->callPhone(model->orderId(), kFromListRow);
}

} // namespace

void OrderCustomerCall::callNumber(const std::shared_ptr<ZQOrderModel> &model)
{
    // A null model does nothing: no dialog and no notice.
    if (!model) return;
    if (!kit::TelephoneDialer::isDialable(model->phone())) {
        // The notice is shown only when there is a key window, after any notices already on it are
        // hidden.
        if (QWidget *window = kit::Hud::keyWindowView()) {
            kit::Hud::hideAll(window);
            kit::Hud::showText(window, kNoNumberText);
        }
        return;
    }
    // The row the button belonged to now: a reused cell may show another row by the time the
    // merchant confirms.
    kit::DialogPresenter::shared()->showPopup(kCustomerCallText, model->phone(), {kCustomerCallCancelText, kCustomerCallText}, kCustomerCallButton,
                                              [model](int button) {
                                                  // "取消" or any other button leaves no trace.
                                                  if (button == kCustomerCallButton) placeCustomerCall(model);
                                              });
}
