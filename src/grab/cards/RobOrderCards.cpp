/*
 * Maps display types to card and model class names, with the generic type 7 handled here and types
 * 1 to 6 looked up in the category table. It also keeps a mutex-guarded registry from names to
 * builders, which createCard reads.
 */
#include "grab/cards/RobOrderCards.h"

#include "grab/cards/RobOrderCategory.h"

#include <QHash>
#include <QMutex>

namespace {

constexpr qint64 kCommonType = 7;

struct Builders {
    QMutex mutex;
    QHash<QString, RobOrderCards::Builder> byName;
};

Builders &builders()
{
    static Builders b;
    return b;
}

} // namespace

QString RobOrderCards::cardClassName(qint64 displayType)
{
    if (displayType == kCommonType) return QStringLiteral("ZQBidCommonRobOrderView");
    const RobOrderCategory *category = RobOrderCategory::forDisplayType(displayType);
    return category ? category->cardClass : QString();
}

QString RobOrderCards::modelClassName(qint64 displayType)
{
    if (displayType == kCommonType) return QStringLiteral("ZQBidCommonRobOrderModel");
    const RobOrderCategory *category = RobOrderCategory::forDisplayType(displayType);
    return category ? category->modelClass : QString();
}

void RobOrderCards::add(const QString &cardClass, Builder builder)
{
    QMutexLocker lock(&builders().mutex);
    builders().byName.insert(cardClass, std::move(builder));
}

ZQBiddingRobOrderView *RobOrderCards::createCard(const QString &cardClass)
{
    // The builder is copied out under the lock and called after the lock is released, so a builder
    // that itself calls add or createCard does not block on the same mutex.
    Builder builder;
    {
        QMutexLocker lock(&builders().mutex);
        builder = builders().byName.value(cardClass);
    }
    return builder ? builder() : nullptr;
}
