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
    // The picker is done (after assetsDidPicked).
    virtual void assetsPickFinished() = 0;
};

// Where the return pages reach the photo picker and the full-screen viewer of their evidence.
// The photo library fills it at start-up (registerPhotos()); the return pages do not depend on
// it. Until it is filled, the calls do nothing.
//
//   EvidencePicker::prepare(page);                               // at every appearance
//   EvidencePicker::open(page, 9 - held, page);                  // delegate held weakly
//   EvidencePicker::showPhotos(page, images, tapped, tile);
//   EvidencePicker::setOpener([](kit::Page *from, qint64 room, EvidencePickerDelegate *d) { … });
//
// Main thread only.
class EvidencePicker {
public:
    EvidencePicker() = delete;

    using Preparer = std::function<void(kit::Page *from)>;
    using Opener = std::function<void(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate)>;
    using Viewer = std::function<void(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView)>;

    // A page that opens the picker has appeared: the picker may load what it will offer.
    static void prepare(kit::Page *from);
    // Lets the merchant choose at most `maxPickNum` pictures; nothing for a limit below 1.
    static void open(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate);
    // Shows `images` full screen from position `index`.
    static void showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView);

    // Fill the seam (empty: nothing again).
    static void setPreparer(Preparer preparer);
    static void setOpener(Opener opener);
    static void setViewer(Viewer viewer);
};
