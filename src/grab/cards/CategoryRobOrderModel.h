#pragma once

#include "grab/cards/RobOrderCategory.h"
#include "grab/cards/ZQBiddingRoborderModel.h"

// The model of a category with fixed fields: its fields and key map come from the category's
// table (RobOrderCategory), on top of the base model's.
//
//   class ZQBidBabySitterRobOrderModel : public CategoryRobOrderModel {
//   public:
//       ZQBidBabySitterRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::babySitter()) {}
//       QString age() const { return textForKey("age"); }
//   };
//
// Main thread only.
class CategoryRobOrderModel : public ZQBiddingRoborderModel {
public:
    const RobOrderCategory &category() const { return category_; }
    QMap<QString, QString> transferDic() const override;

protected:
    explicit CategoryRobOrderModel(const RobOrderCategory &category) : category_(category) {}
    QStringList fieldNames() const override;

private:
    const RobOrderCategory &category_;
};
