#pragma once

#include "kit/ui/views/ImageView.h"

// The view a page shows in place of an empty list: by default a bare image view, which the page
// gives its empty image and sizes to it (ZQBaseViewController::showEmptyIndicatorView). Pages
// usually install a ZQEmptyActionIndicatorView instead. Main thread only.
class ZQEmptyIndicatorView : public kit::ImageView {
    Q_OBJECT
public:
    explicit ZQEmptyIndicatorView(QWidget *parent = nullptr);
};
