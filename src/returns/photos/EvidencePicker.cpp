/*
 * Keeps the three hooks behind the picker calls, each in a function-local static created on first
 * use. Each call first checks its own arguments, then forwards them only when its hook is set.
 */
#include "returns/photos/EvidencePicker.h"

namespace {
namespace evidencepicker {

EvidencePicker::Preparer &preparer()
{
    static EvidencePicker::Preparer p;
    return p;
}

EvidencePicker::Opener &opener()
{
    static EvidencePicker::Opener o;
    return o;
}

EvidencePicker::Viewer &viewer()
{
    static EvidencePicker::Viewer v;
    return v;
}

} // namespace evidencepicker
} // namespace

void EvidencePicker::prepare(kit::Page *from)
{
    if (evidencepicker::preparer()) evidencepicker::preparer()(from);
}

void EvidencePicker::open(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate)
{
    // A limit below 1 returns before the hook is consulted.
    if (maxPickNum < 1) return;
    if (evidencepicker::opener()) evidencepicker::opener()(from, maxPickNum, delegate);
}

void EvidencePicker::showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView)
{
    // An index outside the list returns early: with 3 images, only 0 to 2 pass.
    if (index < 0 || index >= images.size()) return;
    if (evidencepicker::viewer()) evidencepicker::viewer()(from, images, index, sourceView);
}

// An empty function makes its call do nothing again, because each call tests the hook before
// calling it.
void EvidencePicker::setPreparer(Preparer preparer) { evidencepicker::preparer() = std::move(preparer); }

void EvidencePicker::setOpener(Opener opener) { evidencepicker::opener() = std::move(opener); }

void EvidencePicker::setViewer(Viewer viewer) { evidencepicker::viewer() = std::move(viewer); }
