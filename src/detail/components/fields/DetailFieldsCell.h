#pragma once

#include "detail/components/fields/DetailComponentSpec.h"
#include "detail/framework/ZQDetailBaseComponent.h"

#include <QList>

// A detail component with fixed fields, built from its table (DetailComponentSpec): the card,
// the heading (`titleLabel`, the model's "title"), the hairline (`separateView`) and one row
// per field, its caption (`<field>FrontLabel`, grey) in one column as wide as the longest
// caption and its value (`<field>Label`) beside it. Each component's cell class names its
// table:
//
//   class ZQBiddingICRCommonInfoCell : public DetailFieldsCell {
//       Q_OBJECT
//   public:
//       ZQBiddingICRCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named("ZQBiddingICRCommonInfo")) {}
//   };
//
// updateCell() shows each value as it came (a missing one as an empty label), "未填写" for an
// empty value of a field the table marks so; resetCell() empties the heading and the values.
// The row's height follows the values' lines. Main thread only.
class DetailFieldsCell : public ZQDetailBaseComponent {
    Q_OBJECT
public:
    explicit DetailFieldsCell(const DetailComponentSpec &spec, QWidget *parent = nullptr);
    ~DetailFieldsCell() override;

    const DetailComponentSpec &spec() const { return spec_; }
    kit::Label *titleLabel() const { return titleLabel_; }
    kit::View *containerView() const { return containerView_; }
    kit::View *separateView() const { return separateView_; }
    // A value or caption label by its outlet name; null for another name.
    kit::Label *outlet(const QString &name) const;

    void updateCell() override;
    void resetCell() override;

    static constexpr double kCaptionGap = 10; // caption column to values
    static constexpr double kFieldsTop = 14;  // hairline to the first row, last row to the card's bottom

private:
    const DetailComponentSpec &spec_;
    kit::View *containerView_ = nullptr;
    kit::Label *titleLabel_ = nullptr;
    kit::View *separateView_ = nullptr;
    QList<kit::Label *> values_; // in the table's order
};
