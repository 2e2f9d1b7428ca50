#pragma once

#include "kit/core/WeakRef.h"

#include <QImage>
#include <QList>

// What the evidence picker hands its owner when the merchant taps done, on the main thread and
// in this order: every picture read (assetDidPicked), the pictures in the order they were chosen
// (assetsDidPicked), and the end (assetsPickFinished), after which the owner closes the picker.
// All optional. Held weakly.
class ZQBidPhotoPickerDelegate : public kit::Referable {
public:
    ~ZQBidPhotoPickerDelegate() override = default;
    virtual void assetDidPicked(const QImage &image) { Q_UNUSED(image); }
    virtual void assetsDidPicked(const QList<QImage> &images) { Q_UNUSED(images); }
    virtual void assetsPickFinished() {}
};
