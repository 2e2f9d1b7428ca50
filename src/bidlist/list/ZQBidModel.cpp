/*
 * Reads a bid row's identity and state after the base update, keeping a missing key apart from an
 * empty value.
 */
#include "bidlist/list/ZQBidModel.h"

#include "kit/core/Values.h"

void ZQBidModel::update()
{
    ZQBaseModel::update();
    bidId_ = textFor(QStringLiteral("bidId"));
    pushId_ = textFor(QStringLiteral("pushId"));
    bidStatus_ = kit::integerValue(dic().value(QStringLiteral("bidState")));
}

QString ZQBidModel::textFor(const QString &key) const
{
    const auto it = dic().constFind(key);
    return it == dic().constEnd() ? QString() : kit::describe(*it);
}

QString ZQBidModel::formattedFor(const QString &format, const QString &key) const
{
    const QString text = textFor(key);
    // A missing key stays null instead of leaving a bare caption such as "预算:".
    return text.isNull() ? QString() : format.arg(text);
}
