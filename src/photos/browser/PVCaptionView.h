#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/ui/views/View.h"

namespace kit {
class Label;
}

// The caption bar under a page of the photo browser: the item's caption in white on a dark
// translucent bar, wrapped on as many lines as it needs, 10 points from the sides.
//
//   auto *caption = new PVCaptionView(photo);
//   caption->setFrame({0, 0, width, caption->sizeThatFits({width, 0}).height()});
//
// Takes no touches. Main thread.
class PVCaptionView : public kit::View {
    Q_OBJECT
public:
    explicit PVCaptionView(const PVPhotoPtr &photo, QWidget *parent = nullptr);

    PVPhotoPtr photo() const { return photo_; }
    kit::Label *label() const { return label_; }
    // (width, height of the wrapped text in width − 20, plus 20).
    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void layoutSubviews() override;

private:
    PVPhotoPtr photo_;
    kit::Label *label_ = nullptr;
};
