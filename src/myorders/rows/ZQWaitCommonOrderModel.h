#pragma once

#include "myorders/rows/ZQOrderModel.h"

#include <QVariantList>

// An order of the generic category (displayType 7): the attribute items ("attriArray") and the
// items per line ("perLineNum") as the server sent them, for the row's attribute grid. The
// same model serves the generic rows of all three tabs.
class ZQWaitCommonOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    const QVariantList &attriArray() const
    {
        ensureTexts();
        return attriArray_;
    }
    const QVariantList &attriPerLineArray() const
    {
        ensureTexts();
        return attriPerLineArray_;
    }

private:
    QVariantList attriArray_;
    QVariantList attriPerLineArray_;
};
