#pragma once

#include "messages/local/LocalMessageTableViewSource.h"

// The stored contact reminders, each as a row with the link to its order.
class ZQBiddingCountDownTableViewSource : public LocalMessageTableViewSource {
public:
    using LocalMessageTableViewSource::LocalMessageTableViewSource;

    Components registerComponents() override;
    qint64 kind() const override;
    QString componentOf(const QVariantMap &message) const override;
};
