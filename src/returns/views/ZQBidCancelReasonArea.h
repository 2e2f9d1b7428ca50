#pragma once

#include "returns/models/ZQBidCancelReasonModel.h"

#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QList>
#include <QPointer>

#include <memory>

// The reasons of a return as rounded buttons, two to a row, of which at most one is selected:
// a tap selects a button (red, white title) and deselects the others; a tap on the selected
// one deselects it. The choice lives in the buttons only; a new list starts with none.
//
//   auto *area = new ZQBidCancelReasonArea(kit::make<ZQBidCancelReasonModel>());
//   area->setReasonModel(reasons);                    // rebuilds the buttons
//   for (qint64 i = 0; i < reasons->source().size(); ++i)
//       if (area->reasonButtonAtIndex(i)->isSelected()) … reasons->source().at(i) …
//
// Buttons are `width` × 32 points (two and a 24-point gap fill the area, at first as wide as
// the screen less 30 points; the buttons follow the area's width when it is laid out at another),
// rows 10 points apart; the area is as high as its rows and has no height of its own without
// buttons. A reason without a name reads "其他". Main thread only.
class ZQBidCancelReasonArea : public kit::View {
    Q_OBJECT
public:
    explicit ZQBidCancelReasonArea(QWidget *parent = nullptr);
    explicit ZQBidCancelReasonArea(std::shared_ptr<ZQBidCancelReasonModel> reasonModel, QWidget *parent = nullptr);
    ~ZQBidCancelReasonArea() override;

    std::shared_ptr<ZQBidCancelReasonModel> reasonModel() const { return reasonModel_; }
    void setReasonModel(std::shared_ptr<ZQBidCancelReasonModel> reasonModel);
    // Null for a position outside the buttons.
    kit::Button *reasonButtonAtIndex(qint64 index) const;
    const QList<QPointer<kit::Button>> &viewArrays() const { return viewArrays_; }

    quint64 maxLineCount() const { return maxLineCount_; }
    double widthPadding() const { return widthPadding_; }
    double hightPadding() const { return hightPadding_; }
    // A button's width, in points (hides QWidget::width(); the area's own is bounds().width()).
    quint64 width() const { return width_; }
    quint64 hight() const { return hight_; }

    void clickSelect(kit::Button *sender);
    void createLayout();

protected:
    void layoutSubviews() override;

private:
    void createConfigImageView();
    void removeAllSubviews();
    void placeButtons();
    quint64 buttonWidthFor(double areaWidth) const;

    std::shared_ptr<ZQBidCancelReasonModel> reasonModel_;
    QList<QPointer<kit::Button>> viewArrays_;
    quint64 maxLineCount_ = 2;
    double widthPadding_ = 24;
    double hightPadding_ = 10;
    quint64 width_ = 0;
    quint64 hight_ = 32;
    qint64 countOfViews_ = 0;
};
