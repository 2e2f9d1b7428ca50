/*
 * Builds the service-state card: a red state heading, a hairline, and three caption/value rows
 * (time left, customer name, phone) with a phone button beside the phone row. updateCell maps the
 * model's numeric state to a heading. When no time is left, it hides the time row and moves the
 * name row up by changing one stored constraint's constant. makePhoneCall checks the number shown
 * in the phone label and asks for confirmation before dialling. After a successful dial it reports
 * to the action delegate, logs an event and records the call through ZQBidCallPhoneDataSource.
 */
#include "detail/components/service/ZQBiddingServiceTypeCell.h"

#include "detail/components/service/ZQBiddingServiceTypeModel.h"
#include "detail/pages/CustomerCallDialer.h"
#include "detail/pages/ZQBidCallPhoneDataSource.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/system/TelephoneDialer.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

namespace {
namespace servicetype {
const QColor red = kit::rgb(225, 47, 55);
constexpr double buttonSize = 32;
constexpr double captionGap = 10;
constexpr double timeRowTop = 15; // hairline to the time-left row
const QString phoneEvent = QStringLiteral("ZQBidMODetailPagePhoneBtn");
} // namespace servicetype
} // namespace

ZQBiddingServiceTypeCell::ZQBiddingServiceTypeCell()
{
    containerView_ = makeContainer();
    stateLabel_ = makeTitle(containerView_);
    stateLabel_->setObjectName(QStringLiteral("stateLabel"));
    stateLabel_->setTextColor(servicetype::red);
    separateView_ = makeSeparator(containerView_, stateLabel_);

    leftTimeFrontLabel_ = makeCaption(containerView_, QStringLiteral("leftTimeFrontLabel"), QStringLiteral("剩余时间"));
    leftTimeLabel_ = makeValue(containerView_, QStringLiteral("leftTimeLabel"));
    leftTimeLabel_->setTextColor(captionColor());
    customerNameFrontLabel_ = makeCaption(containerView_, QStringLiteral("customerNameFrontLabel"), QStringLiteral("客户姓名"));
    customerNameLabel_ = makeValue(containerView_, QStringLiteral("customerNameLabel"));
    clientPhoneFrontLabel_ = makeCaption(containerView_, QStringLiteral("clientPhoneFrontLabel"), QStringLiteral("联系电话"));
    clientPhoneLabel_ = makeValue(containerView_, QStringLiteral("clientPhoneLabel"));
    clientPhoneLabel_->setTextColor(servicetype::red);

    phoneButton_ = new kit::Button(containerView_);
    phoneButton_->setObjectName(QStringLiteral("phoneButton"));
    phoneButton_->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("orderPhone_icon")), kit::ControlState::Normal);
    phoneButton_->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("orderPhone_clicked_icon")),
                                     kit::ControlState::Highlighted);
    connect(phoneButton_, &kit::Control::touchUpInside, this, &ZQBiddingServiceTypeCell::makePhoneCall);

    // Every value stops at least captionGap before the phone button's column, even in rows that
    // are not beside the button, so all rows share one right edge.
    auto row = [&](kit::Label *caption, kit::Label *value) {
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
            make.centerY().equalTo(kit::centerYOf(value));
        });
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::rightOf(caption)).offset(servicetype::captionGap);
            make.right().lessThanOrEqualTo(kit::leftOf(phoneButton_)).offset(-servicetype::captionGap);
        });
    };
    row(leftTimeFrontLabel_, leftTimeLabel_);
    row(customerNameFrontLabel_, customerNameLabel_);
    row(clientPhoneFrontLabel_, clientPhoneLabel_);
    // The name row also hangs from the hairline rather than from the time row. Hiding the time row
    // then needs only a new constant on customerNameTop_.
    kit::makeConstraints(leftTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(separateView_)).offset(servicetype::timeRowTop);
    });
    customerNameTop_ = kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) {
                           make.top().equalTo(kit::bottomOf(separateView_)).offset(kCustomerTopWithTime);
                       }).first();
    kit::makeConstraints(clientPhoneLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(customerNameLabel_)).offset(kRowGap);
        // The phone row's bottom sets the card's bottom, kTitleTop above it.
        make.bottom().equalTo(kit::bottomOf(containerView_)).offset(-kTitleTop);
    });
    kit::makeConstraints(phoneButton_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(containerView_)).offset(-kPadding);
        make.centerY().equalTo(kit::centerYOf(clientPhoneLabel_));
        make.size().equalTo(QSizeF(servicetype::buttonSize, servicetype::buttonSize));
    });
}

ZQBiddingServiceTypeCell::~ZQBiddingServiceTypeCell() = default;

QString ZQBiddingServiceTypeCell::stateText(qint64 orderState)
{
    // Any code not listed returns a null string, which updateCell uses to keep the previous
    // heading.
    switch (orderState) {
    case 1: return QStringLiteral("待服务");
    case 2: return QStringLiteral("服务中");
    case 31: return QStringLiteral("已结束：已服务");
    case 32: return QStringLiteral("已结束：未服务");
    default: return {};
    }
}

void ZQBiddingServiceTypeCell::updateCell()
{
    ZQDetailBaseComponent::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBiddingServiceTypeModel>(cellModel());
    if (!model) return;
    const QString state = stateText(kit::integerValue(model->title()));
    // isNull rather than isEmpty tells an unknown state apart from a real text.
    if (!state.isNull()) stateLabel_->setText(state);

    const QString left = model->leftTime();
    // An empty time hides both the caption and the value. The name row then moves to
    // kCustomerTopWithoutTime below the hairline.
    const bool noTime = left.isEmpty();
    leftTimeLabel_->setText(noTime ? QString() : left);
    leftTimeLabel_->setHidden(noTime);
    leftTimeFrontLabel_->setHidden(noTime);
    customerNameTop_->setConstant(noTime ? kCustomerTopWithoutTime : kCustomerTopWithTime);
    // The new constant is applied at once, before the texts below are set.
    kit::layoutIfNeeded(contentView());

    customerNameLabel_->setText(model->customerName());
    clientPhoneLabel_->setText(model->phoneNum());
}

void ZQBiddingServiceTypeCell::resetCell()
{
    ZQDetailBaseComponent::resetCell();
    for (kit::Label *label : {stateLabel_, clientPhoneLabel_, customerNameLabel_, leftTimeLabel_}) label->setText(QString());
}

void ZQBiddingServiceTypeCell::makePhoneCall()
{
    const auto model = std::dynamic_pointer_cast<ZQBiddingServiceTypeModel>(cellModel());
    // The number comes from the label, so it is whatever the last updateCell showed.
    const QString number = clientPhoneLabel_->text();
    // For an undialable number, other HUD messages are cleared and an error toast is shown;
    // nothing is reported. Without a key window the call returns silently.
    if (!kit::TelephoneDialer::isDialable(number)) {
        if (QWidget *window = kit::Hud::keyWindowView()) {
            kit::Hud::hideAll(window);
            kit::Hud::showText(window, QStringLiteral("电话号码有误，无法拨打"));
        }
        return;
    }
    // What the phone offers before a call: the number, to call or not. A call not made leaves
    // no trace.
    const QPointer<ZQBiddingServiceTypeCell> cell(this);
    kit::DialogPresenter::shared()->showPopup(
        QStringLiteral("拨打电话"), number, {QStringLiteral("取消"), QStringLiteral("呼叫")}, 1,
        [cell, model, number](int index) {
            // Only the second button (index 1) continues. Cancelling, or a dial that fails,
            // returns without any report.
            if (index != 1 || !CustomerCallDialer::dial(number)) return;
            // The action report is skipped if the cell no longer exists, but the event and the
            // call record still happen.
            if (cell) cell->reportAction(cell->phoneButton_, ZQCellActionTagCallPhone, std::shared_ptr<ZQBaseModel>(model));
            kit::Reporters::shared()->event(servicetype::phoneEvent, servicetype::phoneEvent);
            // Without a model, the call is recorded with an empty order id.
            kit::make<ZQBidCallPhoneDataSource>()->callPhone(model ? model->orderID() : QString(), kCallSource);
        });
}
