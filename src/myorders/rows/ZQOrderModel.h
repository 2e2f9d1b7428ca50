#pragma once

#include "foundation/tools/ZQBaseModel.h"
#include "kit/ui/views/AttributedText.h"

#include <QString>

// The base of the seven row models of the my-orders tabs: what every order row shows, made
// into display texts from the row dictionary the list source hands over (setDic(), which has
// replaced the server's nulls), when a text is first read: a tab of a thousand orders makes
// the texts of the rows it shows only. The cells show the texts as they stand.
//
//   auto model = ComponentRegistry::shared().createModel("ZQWaitOrder");   // a ZQWaitOrderModel
//   model->setDic(row);
//   std::static_pointer_cast<ZQOrderModel>(model)->createTime();           // "抢单时间：2026-…"
//
// A formatted value takes its "%@" text form after its label, so a number shows in decimal and
// a missing key as "(null)"; "unchanged" values show a missing key as nothing. Each category
// model adds its own fields in its makeTexts() after this one's. Main thread.
class ZQOrderModel : public ZQBaseModel {
public:
    // The new row's texts are made when one of them is first read (makeTexts()).
    void update() final;

    // "orderId", unchanged.
    QString orderId() const
    {
        ensureTexts();
        return orderId_;
    }
    // "客户姓名:" + "customerName".
    QString customerName() const
    {
        ensureTexts();
        return customerName_;
    }
    // The grab time after its label ("抢单时间：", the individual registration's "抢单时间:").
    QString createTime() const
    {
        ensureTexts();
        return createTime_;
    }
    // "title", unchanged.
    QString title() const
    {
        ensureTexts();
        return title_;
    }
    // The phone line: its label ("客户电话:", the company registration's and the investment's
    // "客户电话：") and "phone"; the label's five characters black, the number red, all in the
    // system font of 15 points.
    const kit::AttributedText &phoneNumber() const
    {
        ensureTexts();
        return phoneNumber_;
    }
    // The return or end line: "refundText" unless it is empty or "未退单", else "已结束：已服务"
    // for state 31 and "已结束：未服务" for 32; null (no line) otherwise.
    QString detail() const
    {
        ensureTexts();
        return detail_;
    }

    // For the customer call: the row's "phone" as the server sent it, and the integer value of
    // its "orderState".
    QString phone() const;
    qint64 orderState() const;

protected:
    // Makes the display texts from dic(); a category makes its own after calling this one.
    // Runs once after each setDic(), at the first read of a text.
    virtual void makeTexts();
    void ensureTexts() const;

    // The two labels that some categories write with another colon.
    struct Labels {
        QString time = QStringLiteral("抢单时间：");
        QString phone = QStringLiteral("客户电话:");
    };
    virtual Labels labels() const { return {}; }

    // `label` followed by the "%@" text of the row's value under `key`.
    QString labelled(const QString &label, const QString &key) const;
    // The row's value under `key` as text; empty when the key is missing.
    QString raw(const QString &key) const;

private:
    mutable bool textsMade_ = false;
    QString orderId_;
    QString customerName_;
    QString createTime_;
    QString title_;
    kit::AttributedText phoneNumber_;
    QString detail_;
};
