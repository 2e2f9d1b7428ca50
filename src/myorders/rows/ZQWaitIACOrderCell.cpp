#include "myorders/rows/ZQWaitIACOrderCell.h"

#include "myorders/rows/ZQWaitIACOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace iacCellStyle {
constexpr double timeHeight = 14;
constexpr double sideGap = 10;    // between bookkeeping and agency address
constexpr double rightInset = 10; // the business line ends 10 inside the card
constexpr double leastAddressWidth = 60; // the agency address beside a long bookkeeping
// The business right under the bookkeeping's line when the address is no lower: stronger than
// the labels' hugging, so that a row's slack goes where it always went, weaker than the
// bookkeeping's own (raised to High), which is never stretched to meet a wrapped address.
constexpr double belowPriority = kit::Priority::Low + 10;
} // namespace iacCellStyle

} // namespace

ZQWaitIACOrderCell::ZQWaitIACOrderCell(QWidget *parent) : OrderRowCell({.timeHeight = iacCellStyle::timeHeight}, parent)
{
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    registerTimeLabel_ = card().addLabel(QStringLiteral("registerTimeLabel"));
    agencyTime_ = card().addLabel(QStringLiteral("agencyTime"));
    agencyLocation_ = card().addLabel(QStringLiteral("agencyLocation"));
    businessLabel_ = card().addLabel(QStringLiteral("businessLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    const auto line = [&](kit::ConstraintMaker &make, QWidget *above) {
        make.left().equalTo(kit::leftOf(contentLabel_));
        make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    };
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card().timeLabel()));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) { line(make, contentLabel_); });
    kit::makeConstraints(registerTimeLabel_, [&](kit::ConstraintMaker &make) { line(make, locationLabel_); });
    // Bookkeeping and agency address share a line, the address taking the rest of it inside the
    // card; where that is too narrow for the address ("代理记账:需要代理记账" beside
    // "代理地址:不需要代理地址" at 375 points), it wraps rather than being cut or cutting the
    // bookkeeping, and the business follows the lower of the two.
    agencyLocation_->setNumberOfLines(0);
    // Its width is what the bookkeeping leaves: it neither pushes nor pulls the line between them.
    agencyLocation_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::Low - 10);
    agencyLocation_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::Low - 10);
    agencyTime_->setContentHuggingPriority(kit::Axis::Vertical, kit::Priority::High);
    kit::makeConstraints(agencyTime_, [&](kit::ConstraintMaker &make) {
        line(make, registerTimeLabel_);
        make.right().equalTo(kit::leftOf(agencyLocation_)).offset(-iacCellStyle::sideGap);
    });
    kit::makeConstraints(agencyLocation_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(agencyTime_)).offset(iacCellStyle::sideGap);
        make.top().equalTo(kit::topOf(agencyTime_));
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
        make.width().greaterThanOrEqualTo(iacCellStyle::leastAddressWidth);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(businessLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(contentLabel_));
        for (kit::Label *half : {agencyTime_, agencyLocation_})
            make.top().greaterThanOrEqualTo(kit::bottomOf(half)).offset(OrderCard::kRowGap);
        make.top().equalTo(kit::bottomOf(agencyTime_)).offset(OrderCard::kRowGap).priority(iacCellStyle::belowPriority);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
        make.right().equalTo(kit::rightOf(frame)).offset(-iacCellStyle::rightInset);
    });
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) { line(make, businessLabel_); });
    finishCard(customerNameLabel_);
}

ZQWaitIACOrderCell::~ZQWaitIACOrderCell() = default;

void ZQWaitIACOrderCell::fillRow(const ZQOrderModel &row)
{
    const auto *model = dynamic_cast<const ZQWaitIACOrderModel *>(&row);
    if (!model) return;
    contentLabel_->setText(model->title());
    locationLabel_->setText(model->location());
    registerTimeLabel_->setText(model->registerTime());
    agencyTime_->setText(model->agencyTime());
    agencyLocation_->setText(model->agentcyLocation());
    businessLabel_->setText(model->business());
    customerNameLabel_->setText(model->customerName());
}
