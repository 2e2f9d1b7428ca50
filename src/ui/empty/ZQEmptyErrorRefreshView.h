#pragma once

#include "kit/ui/views/View.h"

namespace kit {
class Label;
}

// The one-line placeholder a list page shows after a refresh failed with nothing on screen:
// "正在接收新订单..." in a 280 × 44 box. It keeps that size whatever frame it is given (the
// origin is kept). Main thread only.
class ZQEmptyErrorRefreshView : public kit::View {
    Q_OBJECT
public:
    explicit ZQEmptyErrorRefreshView(QWidget *parent = nullptr);

    kit::Label *label() const { return label_; }

    static constexpr double kWidth = 280;
    static constexpr double kHeight = 44;

private:
    kit::Label *label_;
};
