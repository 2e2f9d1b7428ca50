/*
 * Counts the selections made while the photo browser is open against a limit, relays each accepted
 * change to the host's delegate, and builds and places each page's selection button. The host
 * supplies the delegate, the visible pages, the page frames and the state of the controls; the
 * delegate decides which indexes are selected. A tap on a page's button goes to
 * selectedButtonTapped, which checks the limit and flips the button. It then calls
 * setPhotoSelected, which counts the change, retitles the done button through setPhotoSelectedNum
 * and reports the change to the delegate.
 */
#include "photos/browser/PVBrowserSelection.h"

#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/browser/PVPhotoBrowserImages.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/ui/Geometry.h"
#include "kit/ui/views/Button.h"

#include <cmath>

namespace {

// Loads a png from the browser's bundle by file name, so "ImageSelectedOn" becomes the resource
// "PVPhotoBrowser.bundle/ImageSelectedOn" of type png.
kit::Image selectionIcon(const char *name)
{
    return PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/") + QLatin1String(name),
                                                      QStringLiteral("png"));
}

} // namespace

PVBrowserSelection::PVBrowserSelection(PVBrowserHost *host) : host_(host) {}

QString PVBrowserSelection::doneTitle() const
{
    // A photoMaxSelectedNum_ of 0 is taken as no limit and gives the plain title.
    return photoMaxSelectedNum_ != 0 ? doneTitleWithCount() : QStringLiteral("完成");
}

QString PVBrowserSelection::doneTitleWithCount() const
{
    // Signed: a counter below the photos selected elsewhere never wraps round.
    const qint64 held = qint64(photoMaxNum_) - qint64(photoMaxSelectedNum_) + qint64(photoSelectedNum_);
    // Worked example: photoMaxNum_ 9, photoMaxSelectedNum_ 6 and 2 selected here gives held = 9 −
    // 6 + 2 = 5, so the title reads "完成(5/9)".
    return QStringLiteral("完成(%1/%2)").arg(held).arg(qint64(photoMaxNum_));
}

void PVBrowserSelection::setPhotoSelectedNum(quint64 n)
{
    photoSelectedNum_ = n;
    // doneButton_ is a QPointer, so a button that has been destroyed is skipped rather than
    // retitled.
    if (doneButton_) doneButton_->setTitle(doneTitleWithCount());
}

bool PVBrowserSelection::photoIsSelectedAtIndex(quint64 index)
{
    auto *d = host_->browserDelegate();
    // With no selection buttons, or no delegate that answers, every index reads as unselected.
    if (!host_->displaySelectionButtons() || !d || !d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserIsPhotoSelectedAtIndex))
        return false;
    return d->photoBrowserIsPhotoSelectedAtIndex(host_->browser(), index);
}

bool PVBrowserSelection::canPressAtIndex(qint64 index, bool selected)
{
    auto *d = host_->browserDelegate();
    // With no delegate, or one that does not answer, every press is refused.
    if (!d || !d->respondsTo(PVPhotoBrowserDelegateMethod::GridCanPressAtIndex)) return false;
    return d->gridCanPressAtIndex(index, selected);
}

void PVBrowserSelection::setPhotoSelected(bool selected, quint64 index)
{
    auto *d = host_->browserDelegate();
    if (!host_->displaySelectionButtons() || !d ||
        !d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndexSelectedChanged))
        return;
    // At the limit a selection is refused and only a deselection passes; a limit of 0 refuses
    // every selection. The alert gets an empty message, so the delegate chooses the text.
    if (selected && photoSelectedNum_ >= photoMaxSelectedNum_) {
        if (d->respondsTo(PVPhotoBrowserDelegateMethod::ShowAlertMessage)) d->showAlertMessage(QString());
        return;
    }
    // The counter never goes below 0 (a deselection it did not count leaves it there).
    if (selected)
        setPhotoSelectedNum(photoSelectedNum_ + 1);
    else
        setPhotoSelectedNum(photoSelectedNum_ > 0 ? photoSelectedNum_ - 1 : 0);
    // The delegate is fetched again and null-checked instead of reusing d, so the change is
    // reported only if a delegate is still there after the count and the retitle.
    if (auto *still = host_->browserDelegate()) still->photoBrowserPhotoAtIndexSelectedChanged(host_->browser(), index, selected);
}

void PVBrowserSelection::selectedButtonTapped(kit::Button *button)
{
    PVZoomingScrollView *page = nullptr;
    // The page is found by its button among the visible pages. A button on no visible page, or on
    // a page without an index, is ignored.
    for (auto *p : host_->visiblePages())
        if (p->selectedButton() == button) page = p;
    if (!page || page->index() == PVZoomingScrollView::kNoIndex) return;
    // A tap is allowed below the limit, or at the limit only when it would deselect. For example,
    // with a limit of 6 and 6 counted, a selected button may be tapped off but an unselected one
    // is refused.
    const bool allowed = photoSelectedNum_ < photoMaxSelectedNum_ ||
                         (photoSelectedNum_ == photoMaxSelectedNum_ && button->isSelected());
    if (!allowed) {
        auto *d = host_->browserDelegate();
        if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::ShowAlertMessage)) d->showAlertMessage(QString());
        return;
    }
    button->setSelected(!button->isSelected());
    setPhotoSelected(button->isSelected(), page->index());
}

kit::Button *PVBrowserSelection::makeSelectionButton(quint64 index)
{
    auto *select = new kit::Button;
    select->setImage(selectionIcon("ImageSelectedOff"), kit::ControlState::Normal);
    // A custom icon name, when one is set, replaces the bundled on-state icon.
    select->setImage(customImageSelectedIconName_.isEmpty() ? selectionIcon("ImageSelectedOn")
                                                            : kit::Image::named(customImageSelectedIconName_),
                     kit::ControlState::Selected);
    select->setAdjustsImageWhenHighlighted(false);
    // The connection is bound to the button's lifetime and calls back through this selection
    // object.
    QObject::connect(select, &kit::Button::touchUpInside, select, [this, select] { selectedButtonTapped(select); });
    select->sizeToFit();
    // The initial state comes from the delegate, so it is false whenever photoIsSelectedAtIndex
    // declines to ask.
    select->setSelected(photoIsSelectedAtIndex(index));
    return select;
}

QRectF PVBrowserSelection::frameForSelectedButton(const QWidget *button, quint64 index) const
{
    const QRectF page = host_->frameForPageAtIndex(index);
    const double y = host_->areControlsHidden() ? 0 : host_->navigationBarOverlap();
    const QSizeF size = kit::frameOf(button).size();
    // x is the page's right edge less the button width and the 20-point inset. y is 20 points,
    // plus the navigation bar overlap while the controls show.
    const QRectF r(page.x() + page.width() - size.width() - kButtonInset, kButtonInset + y, size.width(), size.height());
    const double left = std::floor(r.left()), top = std::floor(r.top());
    // The rect is snapped outward to whole points. For example, a left edge of 275.5 with width
    // 30.2 becomes left 275 and right ceil(305.7) = 306, so the width is 31.
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}
