#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/core/WeakRef.h"

#include <QImage>
#include <QString>

// What the photo browser's grid (PVGridViewController) and its cells ask of the browser they
// belong to, so that they know the browser only through this (PVPhotoBrowser is the one owner).
// The defaults answer as an owner without items would, so that a stand-in overrides only what
// it needs.
//
//   grid->setBrowser(browser);                          // held weakly
//   … a tapped thumbnail:
//   browser->setCurrentPhotoIndex(index);
//   browser->hideGrid();
//
// Main thread.
class PVGridOwner : public kit::Referable {
public:
    ~PVGridOwner() override = default;

    // The number of items, and the item the pages show.
    virtual quint64 numberOfPhotos() { return 0; }
    virtual quint64 currentIndex() const { return 0; }
    // The grid item of an index, or null.
    virtual PVPhotoPtr thumbPhotoAtIndex(quint64) { return nullptr; }
    // The item's picture, or null after starting its load.
    virtual QImage imageForPhoto(const PVPhotoPtr &) { return {}; }

    // Selection (selection mode): the state of an index; whether a cell's button may take the
    // state `selected`; the change, counted and told to the owner's delegate.
    virtual bool photoIsSelectedAtIndex(quint64) { return false; }
    virtual bool canPressAtIndex(qint64, bool) { return false; }
    virtual void setPhotoSelected(bool, quint64) {}
    // An application image for a cell button's selected state; empty for the browser's own.
    virtual QString customImageSelectedSmallIconName() const { return {}; }

    // A tapped thumbnail: its page, then the grid goes.
    virtual void setCurrentPhotoIndex(quint64) {}
    virtual void hideGrid() {}

    // Unloads the grid items outside first … last (the grid keeps those near what it shows).
    virtual void releaseThumbnailsOutside(quint64, quint64) {}
};
