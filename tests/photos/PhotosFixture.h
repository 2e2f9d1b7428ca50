#pragma once

#include "ui/PageFixture.h"

#include "photos/browser/PVGridCell.h"
#include "photos/browser/PVGridViewController.h"
#include "photos/browser/PVPhoto.h"
#include "photos/browser/PVPhotoBrowser.h"
#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/browser/PVToolbar.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/media/PhotoLibrary.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "support/PhotoFixtures.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"

#include <QHash>
#include <QMouseEvent>
#include <QSet>
#include <QTimeZone>

namespace photostest {

inline QDateTime day(int d) { return QDateTime(QDate(2024, 5, 1).addDays(d), QTime(9, 0), Qt::UTC); }

// A picture of one colour, so that a test can tell items apart by what a page shows.
inline QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A browser delegate over in-memory items, with a selection list as the evidence picker keeps
// one; it implements what `methods` names and records what it is told.
class ItemsDelegate : public PVPhotoBrowserDelegate {
public:
    using M = PVPhotoBrowserDelegateMethod;
    explicit ItemsDelegate(int count, QSet<M> extra = {M::PhotoBrowserThumbPhotoAtIndex})
        : methods(std::move(extra))
    {
        methods << M::NumberOfPhotosInPhotoBrowser << M::PhotoBrowserPhotoAtIndex;
        for (int i = 0; i < count; ++i) {
            const QColor color = QColor::fromHsv((i * 37) % 360, 200, 220);
            photos << PVPhoto::photoWithImage(solid({300, 400}, color));
            thumbs << PVPhoto::photoWithImage(solid({60, 60}, color));
        }
    }

    bool respondsTo(M method) const override { return methods.contains(method); }
    quint64 numberOfPhotosInPhotoBrowser(PVPhotoBrowser *) override
    {
        ++countAsked;
        return quint64(photos.size());
    }
    PVPhotoPtr photoBrowserPhotoAtIndex(PVPhotoBrowser *, quint64 index) override
    {
        ++photoAsked[index];
        return photos.value(qsizetype(index));
    }
    PVPhotoPtr photoBrowserThumbPhotoAtIndex(PVPhotoBrowser *, quint64 index) override { return thumbs.value(qsizetype(index)); }
    bool photoBrowserIsPhotoSelectedAtIndex(PVPhotoBrowser *, quint64 index) override { return selected.contains(index); }
    void photoBrowserPhotoAtIndexSelectedChanged(PVPhotoBrowser *, quint64 index, bool on) override
    {
        if (on)
            selected.append(index);
        else
            selected.removeAll(index);
    }
    bool gridCanPressAtIndex(qint64, bool on) override
    {
        if (!on || selected.size() < gridLimit) return true;
        ++alerts;
        return false;
    }
    void showAlertMessage(const QString &) override { ++alerts; }
    void backButtonClicked(kit::BarItem *) override { ++backs; }
    void photoBrowserDidFinishModalPresentation(PVPhotoBrowser *) override { ++finished; }
    void photoBrowserDidDisplayPhotoAtIndex(PVPhotoBrowser *, quint64 index) override { displayed << index; }

    QSet<M> methods;
    QList<PVPhotoPtr> photos;
    QList<PVPhotoPtr> thumbs;
    QList<quint64> selected;
    QList<quint64> displayed;
    QHash<quint64, int> photoAsked;
    int countAsked = 0;
    int gridLimit = 1000;
    int alerts = 0;
    int backs = 0;
    int finished = 0;
};

// The selection button of grid cell `index` of `browser`, pressed as the merchant presses it.
inline void pressSelectionButton(PVPhotoBrowser *browser, int index)
{
    kit::GridView *grid = browser->gridController()->collectionView();
    grid->scrollToItem({0, index}, kit::ScrollPosition::None, false);
    auto *cell = qobject_cast<PVGridCell *>(grid->cellForItem({0, index}));
    ASSERT_TRUE(cell);
    kit::Button *button = cell->selectedButton();
    ASSERT_FALSE(button->isHidden()) << "shown once the thumbnail is there";
    const QPointF at(button->width() - 10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

// A phone-sized window with a navigation controller (uitest::PageTest: manual time, recording
// dialogs, animations at once) and a photo library over a temporary folder, access allowed.
class PhotosTest : public uitest::PageTest {
protected:
    PhotosTest()
    {
        library->setRootFolder(folder.path());
        library->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
    }

    // Shows `browser` as the root of the window's navigation controller and lets it lay out.
    void showBrowser(const std::shared_ptr<PVPhotoBrowser> &browser)
    {
        show(browser);
        settle();
    }
    // Runs what is queued (loading notifications, deferred layouts) without moving time.
    static void settle() { kit::test::drainEvents(10); }
    // Waits for the library's decoding threads to answer every request.
    bool waitForLibrary()
    {
        const bool done = kit::test::waitFor([&] { return library->pendingRequestCount() == 0; });
        settle();
        return done;
    }
    // Scrolls the paging view to page `index` as a finished swipe would.
    static void swipeTo(PVPhotoBrowser *browser, quint64 index)
    {
        browser->pagingScrollView()->setContentOffset(browser->contentOffsetForPageAtIndex(index));
        settle();
    }
    // A stroke of the mouse over `view`: pressed at `from`, moved by `step` `steps` times 20 ms
    // apart, released where it got to.
    void stroke(QWidget *view, const QPointF &from, const QPointF &step, int steps)
    {
        auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= steps; ++i) {
            time.advance(0.02);
            send(QEvent::MouseMove, from + step * i, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, from + step * steps, Qt::NoButton);
        settle();
    }
    static void click(QWidget *widget, QPointF at = QPointF(-1, -1))
    {
        if (at.x() < 0) at = QPointF(widget->width() / 2.0, widget->height() / 2.0);
        const QPointF global = widget->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }
    QString barTitle() const { return nav ? nav->navigationBar()->displayedTitle() : QString(); }

    kit::test::PhotoFolder folder;
    std::shared_ptr<kit::PhotoLibrary> library = std::make_shared<kit::PhotoLibrary>();
    kit::test::ScopedService<kit::PhotoLibrary> scopedLibrary{library};
};

} // namespace photostest
