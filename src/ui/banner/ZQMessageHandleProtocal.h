#pragma once

#include "kit/core/WeakRef.h"

#include <QtGlobal>

#include <memory>

class ZQMessageBarModel;

// How a page takes the in-page banners (ZQMessageBarModel, posted as "MessageBarShow" and
// "MessageBarHide"). ZQBaseViewController implements every operation; a page overrides what its
// own behaviour differs in:
//
//   qint64 supportMessageBarType() const override { return 29; } // every kind but new bids
//   void skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &m) override
//   {
//       if (m->contentType() == ZQMessageContentNewBid) dragToRefresh();
//   }
//
// The mask is a set of ZQMessageContentType bits (1 contact reminder, 2 new bid, 4 grab result,
// 8 system notice, 16 network lost). Main thread only.
class ZQMessageHandleProtocal : public kit::Referable {
public:
    ~ZQMessageHandleProtocal() override = default;

    // The banner kinds this page shows.
    virtual qint64 supportMessageBarType() const { return 0; }
    // The banner holds model now and should come into sight.
    virtual void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) { (void)model; }
    // A banner of model's kind should leave the sight.
    virtual void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) { (void)model; }
    // A banner this page does not show arrived.
    virtual void skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model) { (void)model; }
    // True when the page dealt with a tapped banner (or notification) itself, so nothing else
    // opens for it.
    virtual bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
    {
        (void)model;
        return false;
    }
};
