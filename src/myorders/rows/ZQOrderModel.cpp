/*
 * Turns a row dictionary into display texts lazily: update() marks the texts stale, the first
 * getter call runs ensureTexts(), and ensureTexts() calls the virtual makeTexts() once, so a
 * category override runs too. phone() and orderState() read the dictionary directly on every call.
 */
#include "myorders/rows/ZQOrderModel.h"

#include "kit/core/Values.h"
#include "kit/ui/Style.h"

namespace {

namespace orderModelStyle {
constexpr int phoneLabelLength = 5; // the label and its colon, in black
const QColor phoneLabel = Qt::black;
const QColor phoneDigits = kit::rgb(255, 47, 55);
constexpr double phoneFontSize = 15;
} // namespace orderModelStyle

const QString kNotReturned = QStringLiteral("未退单");
constexpr qint64 kOrderFinishedServed = 31;
constexpr qint64 kOrderFinishedNotServed = 32;

} // namespace

void ZQOrderModel::update()
{
    ZQBaseModel::update();
    // Clearing the flag makes the next getter rebuild every text from the new dictionary.
    textsMade_ = false;
}

void ZQOrderModel::ensureTexts() const
{
    if (textsMade_) return;
    textsMade_ = true;
    // Every model is made to be filled (kit::make), never as a const object.
    const_cast<ZQOrderModel *>(this)->makeTexts();
}

void ZQOrderModel::makeTexts()
{
    // Taken from the virtual labels() so a category can swap a colon without overriding this
    // method.
    const Labels l = labels();
    orderId_ = raw(QStringLiteral("orderId"));
    customerName_ = labelled(QStringLiteral("客户姓名:"), QStringLiteral("customerName"));
    createTime_ = labelled(l.time, QStringLiteral("time"));
    title_ = raw(QStringLiteral("title"));

    kit::AttributedText phone(
        labelled(l.phone, QStringLiteral("phone")),
        kit::TextAttributes().setFontSize(orderModelStyle::phoneFontSize).setColor(orderModelStyle::phoneDigits));
    // Only the label's span turns black; the number keeps the red set for the whole text.
    phone.addAttributes(0, orderModelStyle::phoneLabelLength,
                        kit::TextAttributes().setColor(orderModelStyle::phoneLabel));
    phoneNumber_ = phone;

    const QVariant refund = dic().value(QStringLiteral("refundText"));
    // A refund text wins unless it is empty or the not-returned marker; only then does the order
    // state choose an end line.
    if (!kit::isEmptyValue(refund) && kit::describe(refund) != kNotReturned) {
        detail_ = kit::describe(refund);
    } else {
        switch (orderState()) {
        case kOrderFinishedServed: detail_ = QStringLiteral("已结束：已服务"); break;
        case kOrderFinishedNotServed: detail_ = QStringLiteral("已结束：未服务"); break;
        default: detail_ = QString(); break;
        }
    }
}

QString ZQOrderModel::phone() const { return raw(QStringLiteral("phone")); }

// Read from the dictionary on each call, not cached with the texts.
qint64 ZQOrderModel::orderState() const { return kit::integerValue(dic().value(QStringLiteral("orderState"))); }

QString ZQOrderModel::labelled(const QString &label, const QString &key) const
{
    return label + kit::describe(dic().value(key));
}

QString ZQOrderModel::raw(const QString &key) const
{
    const QVariant value = dic().value(key);
    // A missing key gives an empty string rather than describe()'s form of an invalid value.
    return value.isValid() ? kit::describe(value) : QString();
}
