#pragma once

#include "kit/core/WeakRef.h"

class ZQBidMediaControl;

// What the evidence grid reports to the page that owns its list. The grid changes nothing
// itself: the page changes the list and hands it back (ZQBidMediaControl::setMediaModel).
// Held weakly; main thread.
class ZQBidMediaControlDelegate : public kit::Referable {
public:
    ~ZQBidMediaControlDelegate() override = default;
    // 0.5 s after the add tile was tapped.
    virtual void mediaControlAddPic(ZQBidMediaControl *control) = 0;
    // A delete badge was tapped: the picture at `index`.
    virtual void mediaControlDeletePicAtIndex(ZQBidMediaControl *control, qint64 index) = 0;
    // The picture at `index` was tapped.
    virtual void mediaControlDidSelectAtIndex(ZQBidMediaControl *control, qint64 index) = 0;
};
