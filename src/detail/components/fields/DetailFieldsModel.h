#pragma once

#include "detail/components/fields/DetailComponentSpec.h"
#include "detail/framework/ZQDetailModel.h"

// A detail component model whose key map comes from its component's table
// (DetailComponentSpec). Each component's model class names its table:
//
//   class ZQBiddingICRCommonInfoModel : public DetailFieldsModel {
//   public:
//       ZQBiddingICRCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named("ZQBiddingICRCommonInfo")) {}
//   };
//
// Main thread only.
class DetailFieldsModel : public ZQDetailModel {
public:
    explicit DetailFieldsModel(const DetailComponentSpec &spec) : spec_(spec) {}

    const DetailComponentSpec &spec() const { return spec_; }
    KeyMap transferDic() const override { return spec_.keyMap; }
    QString title() const { return text(QStringLiteral("title")); }

private:
    const DetailComponentSpec &spec_;
};
