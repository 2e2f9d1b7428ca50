#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/core/WeakRef.h"

#include <QString>

class PVCaptionView;
class QWidget;
class PVPhotoBrowser;
namespace kit {
class BarItem;
}

// The methods of PVPhotoBrowserDelegate, for respondsTo().
enum class PVPhotoBrowserDelegateMethod {
    NumberOfPhotosInPhotoBrowser,
    PhotoBrowserPhotoAtIndex,
    PhotoBrowserThumbPhotoAtIndex,
    PhotoBrowserCaptionViewForPhotoAtIndex,
    PhotoBrowserTitleForPhotoAtIndex,
    PhotoBrowserDidDisplayPhotoAtIndex,
    PhotoBrowserActionButtonPressedForPhotoAtIndex,
    PhotoBrowserIsPhotoSelectedAtIndex,
    PhotoBrowserPhotoAtIndexSelectedChanged,
    PhotoBrowserDidFinishModalPresentation,
    GridCanPressAtIndex,
    BackButtonClicked,
    ShowAlertMessage,
    PhotoBrowserViewForNoPhotos,
};

// What the photo browser asks of its owner and tells it. The browser sends a method only when
// respondsTo() says the delegate has it (by default the two required ones, the count and the
// item); a delegate that implements more says so there, as the browser decides by it (a
// delegate that gives thumbnails gets a grid, one that hears selections gets them counted …).
// Held weakly by the browser. Main thread.
//
//   class Picker : public PVPhotoBrowserDelegate {
//       bool respondsTo(PVPhotoBrowserDelegateMethod m) const override
//       {
//           return PVPhotoBrowserDelegate::respondsTo(m) || m == PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex;
//       }
//       quint64 numberOfPhotosInPhotoBrowser(PVPhotoBrowser *) override { return photos.size(); }
//       …
//   };
class PVPhotoBrowserDelegate : public kit::Referable {
public:
    ~PVPhotoBrowserDelegate() override = default;

    virtual bool respondsTo(PVPhotoBrowserDelegateMethod method) const
    {
        return method == PVPhotoBrowserDelegateMethod::NumberOfPhotosInPhotoBrowser ||
               method == PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndex;
    }

    // Required (respondsTo() says so by default); the bodies answer as a delegate without items.
    virtual quint64 numberOfPhotosInPhotoBrowser(PVPhotoBrowser *) { return 0; }
    virtual PVPhotoPtr photoBrowserPhotoAtIndex(PVPhotoBrowser *, quint64) { return nullptr; }
    virtual PVPhotoPtr photoBrowserThumbPhotoAtIndex(PVPhotoBrowser *, quint64) { return nullptr; }
    // The browser places the view and takes ownership of it.
    virtual PVCaptionView *photoBrowserCaptionViewForPhotoAtIndex(PVPhotoBrowser *, quint64) { return nullptr; }
    virtual QString photoBrowserTitleForPhotoAtIndex(PVPhotoBrowser *, quint64) { return {}; }
    virtual void photoBrowserDidDisplayPhotoAtIndex(PVPhotoBrowser *, quint64) {}
    virtual void photoBrowserActionButtonPressedForPhotoAtIndex(PVPhotoBrowser *, quint64) {}
    virtual bool photoBrowserIsPhotoSelectedAtIndex(PVPhotoBrowser *, quint64) { return false; }
    virtual void photoBrowserPhotoAtIndexSelectedChanged(PVPhotoBrowser *, quint64, bool) {}
    virtual void photoBrowserDidFinishModalPresentation(PVPhotoBrowser *) {}
    virtual bool gridCanPressAtIndex(qint64, bool) { return false; }
    virtual void backButtonClicked(kit::BarItem *) {}
    // A selection was refused by the limit; the browser passes a null text.
    virtual void showAlertMessage(const QString &) {}
    // What the browser shows over its pages and grid while it has no items (why it is empty, a
    // way out); the browser takes the view and drops it once there are items. Null: nothing.
    virtual QWidget *photoBrowserViewForNoPhotos(PVPhotoBrowser *) { return nullptr; }
};
