#pragma once

#include "returns/models/ZQBidMediaModel.h"
#include "returns/views/ZQBidMediaControlDelegate.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QList>
#include <QPointer>

#include <memory>

class ZQBidTapImageView;

// The evidence grid: the list's pictures as square tiles, four to a row, each with a delete
// badge in edit mode, and an add tile behind the last picture while fewer than nine are held.
//
//   auto *grid = new ZQBidMediaControl(mediaModel);   // edit mode from the list's canEdit
//   grid->setDelegate(page);                          // held weakly
//   …
//   mediaModel->source().removeAt(i);
//   grid->setMediaModel(mediaModel);                  // rebuilds the tiles from the list
//
// It changes nothing itself: taps on the add tile (reported 0.5 s later, after event "328" and
// a short overlay), on a badge and on a tile go to the delegate. Every rebuild makes the tiles
// anew. Tiles are `width` square, 7 points apart, the first 7 points from the left edge: four to
// a row across the grid's own width, followed on every resize (at most kMaxTileSide, so that a
// wide window does not blow them up), or across the width given by setMediaWidth(); before the
// grid has a width, across the screen less 30 points. The grid is as high as its rows and has no
// height of its own without tiles. A picture held as an image shows at once; one given by
// address shows "defaultPhoto" until the image loader brings it at the tile's pixel size.
// Main thread only.
class ZQBidMediaControl : public kit::View {
    Q_OBJECT
public:
    static constexpr qint64 kAddLogType = 33;
    static constexpr double kAddReportDelay = 0.5;
    static constexpr int kDeleteTagBase = 1000;
    static constexpr quint64 kMaxTileSide = 120;

    explicit ZQBidMediaControl(QWidget *parent = nullptr);
    // Edit mode stays on, whatever the list's canEdit says.
    explicit ZQBidMediaControl(std::shared_ptr<ZQBidMediaModel> mediaModel, QWidget *parent = nullptr);
    ~ZQBidMediaControl() override;

    std::shared_ptr<ZQBidMediaModel> mediaModel() const { return mediaModel_; }
    // Keeps the list, takes its canEdit as edit mode and rebuilds.
    void setMediaModel(std::shared_ptr<ZQBidMediaModel> mediaModel);
    ZQBidMediaControlDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ZQBidMediaControlDelegate *delegate) { delegate_ = delegate; }
    bool edit() const { return edit_; }
    void setEdit(bool edit);
    quint64 maxSourceCount() const { return maxSourceCount_; }
    quint64 maxLineCount() const { return maxLineCount_; }
    double widthPadding() const { return widthPadding_; }
    // Side of a tile, in points (hides QWidget::width(); the grid's own width is bounds().width()).
    quint64 width() const { return width_; }
    quint64 mediaWidth() const { return mediaWidth_; }
    // Sets the tile side from the grid's total width and rebuilds.
    void setMediaWidth(quint64 totalWidth);
    qint64 maxRow() const { return maxRow_; }
    // The tiles of the last rebuild, then the add tile when shown.
    const QList<QPointer<QWidget>> &viewArrays() const { return viewArrays_; }
    // Null for a position outside viewArrays().
    QWidget *imageViewAtIndex(qint64 index) const;
    kit::Button *addButton() const { return addButton_; }
    // Another receiver of the add tile's release.
    template <class Receiver, class Slot>
    void addTargetAddPicAction(Receiver *target, Slot slot)
    {
        connect(addButton_, &kit::Control::touchUpInside, target, slot);
    }
    // Stops every tile's download and clears its image.
    void resetControl();

    void createLayout();
    void buttonClick();
    void deleteButtonClick(kit::Button *badge);

protected:
    // The tiles follow the grid's width (unless a width was given).
    void layoutSubviews() override;

private:
    void placeTiles();
    void createConfigImageView();
    void removeAllSubviews();
    void setTileImage(ZQBidTapImageView *tile, const ZQBidMediaModelItem &item);
    static quint64 tileWidthFor(double totalWidth, quint64 lineCount, double padding);

    std::shared_ptr<ZQBidMediaModel> mediaModel_;
    kit::WeakRef<ZQBidMediaControlDelegate> delegate_;
    bool edit_ = true;
    quint64 maxSourceCount_ = ZQBidMediaModel::kMaxSourceCount;
    quint64 maxLineCount_ = 4;
    double widthPadding_ = 7.0;
    quint64 width_ = 0;
    quint64 mediaWidth_ = 0;
    qint64 maxRow_ = 0;
    qint64 countOfViews_ = 0;
    QList<QPointer<QWidget>> viewArrays_;
    QPointer<kit::Button> addButton_;
};
