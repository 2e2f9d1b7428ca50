#pragma once

#include "kit/core/WeakRef.h"

#include <QImage>
#include <QList>

#include <functional>

class QWidget;
namespace kit {
class Page;
} // namespace kit

// What the evidence picker hands back to the page that opened it.
class EvidencePickerDelegate : public kit::Referable {
public:
    ~EvidencePickerDelegate() override = default;
    // The chosen pictures, in the order chosen (main thread).
    virtual void assetsDidPicked(const QList<QImage> &images) = 0;
    // The picker is done (after assetsDidPicked when something was chosen).
    virtual void assetsPickFinished() = 0;
};

// Where the return pages open the photo picker and the full-screen viewer of their evidence.
// The photo library registers the real ones at start-up; until then a plain file chooser for
// image files and a simple picture window stand in, so that the add tile works either way.
//
//   EvidencePicker::open(page, 9 - held, page);                 // delegate held weakly
//   EvidencePicker::showPhotos(page, images, tapped, tile);
//   EvidencePicker::setOpener([](kit::Page *from, qint64 room, EvidencePickerDelegate *d) { … });
//
// Main thread only.
class EvidencePicker {
public:
    EvidencePicker() = delete;

    using Opener = std::function<void(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate)>;
    using Viewer = std::function<void(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView)>;

    // Lets the merchant choose at most `maxPickNum` pictures; nothing for a limit below 1.
    static void open(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate);
    // Shows `images` full screen from position `index`.
    static void showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView);

    // Replace the stand-ins (empty: the stand-in again).
    static void setOpener(Opener opener);
    static void setViewer(Viewer viewer);
};
