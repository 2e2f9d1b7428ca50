#pragma once

#include "kit/ui/views/View.h"

namespace kit {
class ActivityIndicator;
}

// The loading placeholder of an empty list: a grey spinner that turns from creation on. The
// view is exactly as large as its spinner, so centring the view on a point turns the spinner
// on that point (the page base centres it at its refresh position). Hiding the view hides the
// spinner. Main thread only.
class ZQEmptyRefreshView : public kit::View {
    Q_OBJECT
public:
    explicit ZQEmptyRefreshView(QWidget *parent = nullptr);

    kit::ActivityIndicator *indicator() const { return indicator_; }

private:
    kit::ActivityIndicator *indicator_;
};
