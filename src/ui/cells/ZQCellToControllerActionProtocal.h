#pragma once

#include "kit/core/WeakRef.h"

#include <QtGlobal>

#include <any>

class QWidget;

// Which action a row reports to its page.
enum ZQCellActionTag : qint32 {
    ZQCellActionTagDefault = 0,     // a balance refresh, a message's detail link
    ZQCellActionTagGrab = 1,        // a grabbable row's grab button; parameter: the row model
    ZQCellActionTagCancelOrder = 2, // the order detail's return entry; parameter: the price model
    ZQCellActionTagCallPhone = 3,   // the order detail's phone button; parameter: the row model
};

// The page side of a row's actions. Cells hold it weakly and report through
// ZQBaseCell::reportAction(), so a page that is gone hears nothing:
//
//   void ActionFromView(QWidget *, qint32 tag, const std::any &parameter) override
//   {
//       if (tag != ZQCellActionTagGrab) return;
//       auto model = std::any_cast<std::shared_ptr<ZQBaseModel>>(parameter);
//       grab(model);
//   }
//
// Main thread only.
class ZQCellToControllerActionProtocal : public kit::Referable {
public:
    ~ZQCellToControllerActionProtocal() override = default;
    // `view` is what was touched (or the cell), `tag` a ZQCellActionTag.
    virtual void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter)
    {
        (void)view;
        (void)tag;
        (void)parameter;
    }
};
