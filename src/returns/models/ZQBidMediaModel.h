#pragma once

#include "returns/models/ZQBidMediaModelItem.h"

#include <QList>

#include <memory>

// An evidence list: the pictures in display order (position i is tile i of the grid, and the
// uploads number their file parts from it), and whether a grid given this list may change it.
// The owning page and its grid share it.
class ZQBidMediaModel : public ZQBaseModel {
public:
    static constexpr qint64 kMaxSourceCount = 9;

    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit) { canEdit_ = canEdit; }
    QList<std::shared_ptr<ZQBidMediaModelItem>> &source() { return source_; }
    const QList<std::shared_ptr<ZQBidMediaModelItem>> &source() const { return source_; }

private:
    bool canEdit_ = true;
    QList<std::shared_ptr<ZQBidMediaModelItem>> source_;
};
