#pragma once

#include "bidlist/list/ZQBidModel.h"

#include <QVariantList>

// The row model of a grabbable bid of category 7, whose fields the server describes as
// attribute items (the row's "attriArray") laid out by per-line counts (its "perLineNum"); both
// are kept as received, for the row's attribute grid. No fee. Main thread only.
class ZQBidServiceCommonOrderModel : public ZQBidModel {
public:
    QString time() const { return time_; }   // "time"
    QString title() const { return title_; } // "title"
    // The attribute items; empty when the row has none (or no list).
    QVariantList attriArray() const { return attriArray_; }
    // The pairs per line; empty when the row has none: every item then gets a line of its own.
    QVariantList attriPerLineArray() const { return attriPerLineArray_; }

    void update() override;

private:
    QString time_;
    QString title_;
    QVariantList attriArray_;
    QVariantList attriPerLineArray_;
};
