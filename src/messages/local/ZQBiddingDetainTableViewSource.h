#pragma once

#include "messages/local/LocalMessageTableViewSource.h"

// The stored grab results: a successful grab ("success" 1) as a row with the link to its
// order, a failed one (0) as a plain row, any other value as no row.
class ZQBiddingDetainTableViewSource : public LocalMessageTableViewSource {
public:
    using LocalMessageTableViewSource::LocalMessageTableViewSource;

    Components registerComponents() override;
    qint64 kind() const override;
    QString componentOf(const QVariantMap &message) const override;
};
