#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's supplement: the heading ("name") and the special request ("special").
class ZQBiddingSummplymentInfoModel : public DetailFieldsModel {
public:
    ZQBiddingSummplymentInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingSummplymentInfo"))) {}

    QString specialRequest() const { return text(QStringLiteral("specialRequest")); }
};
