#pragma once

#include <QPointF>
#include <QPointer>

#include <limits>
#include <memory>

class PVBrowserHost;
class PVGridViewController;
namespace kit {
class BarItem;
} // namespace kit

// The photo browser's thumbnail grid (PVGridViewController) sliding in over the pages and out
// again, in 0.3 s: with `startOnGrid` the grid drops in from above while the pages slide down out
// of sight, and the way back is the reverse; otherwise the grid rises from below. A new grid
// each time, reopened where the last one was left.
//
//   grid.slideIn(true);   // the grid, controls shown for good, the share item off the bar
//   grid.slideOut();      // the pages again, controls hiding after their delay
//
// Main thread.
class PVBrowserGrid {
public:
    static constexpr double kSlide = 0.3;
    static inline const QPointF kNoOffset{0, std::numeric_limits<double>::max()};

    explicit PVBrowserGrid(PVBrowserHost *host);
    ~PVBrowserGrid();

    // The grid while it is shown, else null.
    std::shared_ptr<PVGridViewController> controller() const { return gridController_; }
    void slideIn(bool animated);
    void slideOut();
    // The grid shown covers the browser's view as it is now (a layout after a resize).
    void fitGridToBrowser();

private:
    PVBrowserHost *host_;
    std::shared_ptr<PVGridViewController> gridController_;
    QPointer<kit::BarItem> gridPreviousRightNavItem_;
    QPointF currentGridContentOffset_ = kNoOffset;
};
