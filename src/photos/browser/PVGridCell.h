#pragma once

#include "photos/browser/PVGridOwner.h"
#include "photos/browser/PVPhotoProtocol.h"

#include "kit/core/NotificationCenter.h"
#include "kit/core/WeakRef.h"
#include "kit/ui/table/GridView.h"

namespace kit {
class Button;
class ImageView;
class ProgressRing;
} // namespace kit

// One thumbnail of the photo browser's grid: the item's picture (aspect fill on dark grey), a
// video mark for videos, a progress ring while it loads, an error icon when it fails and, in
// selection mode, a selection button in the top-right corner that asks the browser before it
// changes (on touch-down).
//
// The cell follows its item's loading notifications from creation until it is destroyed; other
// items' notifications leave it untouched. Main thread.
class PVGridCell : public kit::GridViewCell {
    Q_OBJECT
public:
    static constexpr double kSelectionButtonSide = 44;
    static constexpr double kRingSide = 40;

    explicit PVGridCell(QWidget *parent = nullptr);
    ~PVGridCell() override;

    // The browser of the grid the cell is in, which the cell asks before its selection changes
    // (held weakly). Its custom selected image, when it names one, replaces the cell's own.
    PVGridOwner *browser() const { return browser_.get(); }
    void setBrowser(PVGridOwner *browser);
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    PVPhotoPtr photo() const { return photo_; }
    void setPhoto(const PVPhotoPtr &photo);
    bool selectionMode() const { return selectionMode_; }
    // Stored only; displayImage() shows the button.
    void setSelectionMode(bool on) { selectionMode_ = on; }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);

    void displayImage();
    void showLoadingIndicator();
    void hideLoadingIndicator();
    void showImageFailure();
    void hideImageFailure();
    void selectionButtonPressed();
    void prepareForReuse() override;
    // Touch feedback: the picture dims while pressed.
    void setHighlighted(bool highlighted) override;

    kit::ImageView *imageView() const { return imageView_; }
    kit::ImageView *videoIndicator() const { return videoIndicator_; }
    kit::Button *selectedButton() const { return selectedButton_; }
    kit::ProgressRing *loadingIndicator() const { return loadingIndicator_; }
    kit::ImageView *loadingError() const { return loadingError_; }

protected:
    void layoutSubviews() override;

private:
    void setProgressFromNotification(const kit::Notification &notification);
    void handlePhotoLoadingDidEnd(const kit::Notification &notification);

    kit::WeakRef<PVGridOwner> browser_;
    quint64 index_ = 0;
    PVPhotoPtr photo_;
    bool selectionMode_ = false;
    bool isSelected_ = false;

    kit::ImageView *imageView_ = nullptr;
    kit::ImageView *videoIndicator_ = nullptr;
    kit::Button *selectedButton_ = nullptr;
    kit::ProgressRing *loadingIndicator_ = nullptr;
    kit::ImageView *loadingError_ = nullptr;
    kit::Observation progressObservation_;
    kit::Observation loadingObservation_;
};
