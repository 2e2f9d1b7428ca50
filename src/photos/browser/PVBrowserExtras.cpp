/*
 * Adds the photo browser's per-page extras and one-off actions on top of the host. These are
 * caption views and play buttons in the paging scroll view, the share sheet with a delayed
 * spinner, and video through a presented movie player. Every frame comes from
 * host_->frameForPageAtIndex, so the same functions serve both adding and re-placing. Video runs
 * playVideoAtIndex, getVideoURL, playVideo, then videoFinishedCallback, with a spinner over the
 * page meanwhile. currentVideoPlayer_ blocks a second play until clearCurrentVideo. While a
 * spinner HUD is up, the navigation bar takes no clicks.
 */
#include "photos/browser/PVBrowserExtras.h"

#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVCaptionView.h"
#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/browser/PVPhotoBrowserImages.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/core/Clock.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/media/MoviePlayerPage.h"
#include "kit/media/ShareSheet.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Window.h"

#include <cmath>

namespace {

// Seconds: the share sheet's wait before the spinner, the HUD's least time on screen, a completion
// message's stay, and the pause before leaving after a playback error.
constexpr double kShareOverlayDelay = 2;
constexpr double kProgressHUDMinimumShow = 1;
constexpr double kCompleteMessageHide = 1.5;
constexpr double kVideoErrorDismissDelay = 1;

// A PNG from PVPhotoBrowser.bundle by base name, such as "PlayButtonOverlayLarge".
kit::Image extrasIcon(const char *name)
{
    return PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/") + QLatin1String(name),
                                                      QStringLiteral("png"));
}

// Outward to whole units: (1.5, 2.5, 3, 3) becomes (1, 2, 4, 4).
QRectF extrasIntegral(const QRectF &r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

// floor in single precision, as the pages' placements are computed.
double extrasFloor(double v) { return double(std::floor(float(v))); }

// Does nothing on a page without a navigation controller; a bar transparent to mouse events lets
// clicks through.
void setNavigationBarTakesTouches(kit::Page *page, bool takes)
{
    if (auto *nav = page->navigationController()) nav->navigationBar()->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

} // namespace

PVBrowserExtras::PVBrowserExtras(PVBrowserHost *host) : host_(host) {}

PVBrowserExtras::~PVBrowserExtras()
{
    // Disconnected first, so a finishing player cannot call back into this object.
    QObject::disconnect(videoFinishedConnection_);
    clearCurrentVideo();
}

// ---- captions and play buttons ----

PVCaptionView *PVBrowserExtras::captionViewForPhotoAtIndex(quint64 index)
{
    PVCaptionView *caption = nullptr;
    auto *d = host_->browserDelegate();
    // A delegate that answers supplies the caption, possibly none. Otherwise a default view is
    // made only when the caption is not null, so an empty but non-null caption still gets one.
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserCaptionViewForPhotoAtIndex)) {
        caption = d->photoBrowserCaptionViewForPhotoAtIndex(host_->browser(), index);
    } else if (const PVPhotoPtr photo = host_->photoAtIndex(index); photo && !photo->caption().isNull()) {
        caption = new PVCaptionView(photo);
    }
    // Starts at the controls' alpha, so a caption added while they are faded stays faded.
    if (caption) kit::ui::setAlpha(caption, host_->areControlsHidden() ? 0 : 1);
    return caption;
}

QRectF PVBrowserExtras::frameForCaptionView(PVCaptionView *caption, quint64 index) const
{
    const QRectF page = host_->frameForPageAtIndex(index);
    // Full page width, height from sizeThatFits, resting on the toolbar: a 320×480 page, a 44
    // toolbar and a 60-tall caption give y = 480 − 60 − 44 = 376.
    const QSizeF size = caption->sizeThatFits(QSizeF(page.width(), 0));
    return extrasIntegral(
        QRectF(page.x(), page.height() - size.height() - host_->shownToolbarHeight(), page.width(), size.height()));
}

QRectF PVBrowserExtras::frameForPlayButton(const QWidget *button, quint64 index) const
{
    const QRectF page = host_->frameForPageAtIndex(index);
    const QSizeF size = kit::frameOf(button).size();
    // Centred on the page: a centre of (160, 240) and a 70×70 button give (125, 205).
    return QRectF(extrasFloor(page.center().x() - size.width() / 2), extrasFloor(page.center().y() - size.height() / 2),
                  size.width(), size.height());
}

void PVBrowserExtras::addCaptionAndPlayButton(PVZoomingScrollView *page, quint64 index)
{
    kit::ScrollView *paging = host_->pagingScrollView();
    // Linked to the page, so placeCaptionAndPlayButton finds it again on layout.
    if (PVCaptionView *caption = captionViewForPhotoAtIndex(index)) {
        caption->setFrame(frameForCaptionView(caption, index));
        paging->addSubview(caption);
        page->setCaptionView(caption);
    }
    // Only a video page gets a play button; the connection lives with the button, and the tapped
    // button is passed on so the page owning it can be found.
    if (page->displayingVideo()) {
        auto *play = new kit::Button;
        play->setImage(extrasIcon("PlayButtonOverlayLarge"), kit::ControlState::Normal);
        play->setImage(extrasIcon("PlayButtonOverlayLargeTap"), kit::ControlState::Highlighted);
        QObject::connect(play, &kit::Button::touchUpInside, play, [this, play] { playButtonTapped(play); });
        play->sizeToFit();
        play->setFrame(frameForPlayButton(play, index));
        paging->addSubview(play);
        page->setPlayButton(play);
    }
}

void PVBrowserExtras::placeCaptionAndPlayButton(PVZoomingScrollView *page)
{
    const quint64 index = page->index();
    // A caption view that is not a PVCaptionView is not moved.
    if (auto *caption = qobject_cast<PVCaptionView *>(page->captionView())) caption->setFrame(frameForCaptionView(caption, index));
    if (page->playButton()) page->playButton()->setGeometry(frameForPlayButton(page->playButton(), index).toRect());
}

// ---- sharing ----

void PVBrowserExtras::actionButtonPressed()
{
    const quint64 current = host_->currentIndex();
    const PVPhotoPtr photo = host_->photoAtIndex(current);
    // Nothing to share without photos or before the current image is loaded.
    if (host_->numberOfPhotos() == 0 || !photo || photo->underlyingImage().isNull()) return;
    auto *d = host_->browserDelegate();
    // An answering delegate takes over sharing entirely.
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserActionButtonPressedForPhotoAtIndex)) {
        d->photoBrowserActionButtonPressedForPhotoAtIndex(host_->browser(), current);
    } else {
        // The browser view's window, or the key window when that is not a kit::Window.
        kit::Window *window = qobject_cast<kit::Window *>(host_->browserView()->window());
        if (!window) window = kit::Window::keyWindow();
        activityViewController_ = kit::ShareSheet::show(window, photo->underlyingImage(), photo->caption(),
                                                        kit::guard(host_->page(), [this](bool) {
                                                            // When the sheet closes: the sheet and overlay timer
                                                            // are dropped, the auto-hide restarts and any
                                                            // spinner goes.
                                                            activityViewController_ = nullptr;
                                                            shareOverlayTimer_.stop();
                                                            host_->hideControlsAfterDelay();
                                                            hideProgressHUD(true);
                                                        }));
        // A sheet that is slow to come gets the overlay.
        shareOverlayTimer_.start(kShareOverlayDelay, [this] {
            // A sheet already closed gets no spinner.
            if (activityViewController_) showProgressHUDWithMessage(QString());
        });
    }
    // Shown for good while sharing; the sheet's completion restarts the hiding.
    host_->setControlsHidden(false, true, true);
}

void PVBrowserExtras::showProgressHUDWithMessage(const QString &message)
{
    kit::View *view = host_->browserView();
    if (!view) return;
    // One HUD at a time; an earlier one goes without animation.
    if (progressHUD_) progressHUD_->dismiss(false);
    progressHUD_ = kit::Hud::showSpinner(view, message);
    // Start time for the minimum in hideProgressHUD.
    progressHUDShownAt_ = kit::Clock::shared()->monotonicSeconds();
    setNavigationBarTakesTouches(host_->page(), false);
}

void PVBrowserExtras::hideProgressHUD(bool animated)
{
    if (progressHUD_) {
        // Shown for at least a second, so that it never flashes.
        const double shown = kit::Clock::shared()->monotonicSeconds() - progressHUDShownAt_;
        // Shown 0.3 s, it is dismissed 0.7 s later.
        if (shown < kProgressHUDMinimumShow)
            progressHUD_->dismissAfter(kProgressHUDMinimumShow - shown, animated);
        else
            progressHUD_->dismiss(animated);
        progressHUD_ = nullptr;
    }
    // The bar takes clicks again even when no HUD was up.
    setNavigationBarTakesTouches(host_->page(), true);
}

void PVBrowserExtras::showProgressHUDCompleteMessage(const QString &message)
{
    // A message replaces the spinner with a text HUD that hides itself after 1.5 s, so none is
    // kept; an empty one just hides the spinner.
    if (!message.isEmpty()) {
        if (progressHUD_) progressHUD_->dismiss(false);
        kit::Hud::showImage(host_->browserView(), kit::Image(), message, kCompleteMessageHide);
        progressHUD_ = nullptr;
    } else {
        hideProgressHUD(true);
    }
    setNavigationBarTakesTouches(host_->page(), true);
}

// ---- video ----

void PVBrowserExtras::playButtonTapped(kit::Button *button)
{
    PVZoomingScrollView *page = nullptr;
    // The visible page whose play button was tapped; the last match wins.
    for (auto *p : host_->visiblePages())
        if (p->playButton() == button) page = p;
    // Ignored while a player is up or when the page has no index.
    if (!page || page->index() == PVZoomingScrollView::kNoIndex || currentVideoPlayer_) return;
    playVideoAtIndex(page->index());
}

void PVBrowserExtras::playVideoAtIndex(quint64 index)
{
    const PVPhotoPtr photo = host_->photoAtIndex(index);
    // A photo that cannot give a video URL does nothing.
    if (!photo || !photo->canGetVideoURL()) return;
    currentVideoIndex_ = index;
    clearCurrentVideo();
    setVideoLoadingIndicatorVisible(true, index);
    const QPointer<kit::Page> page(host_->page());
    photo->getVideoURL([this, page, index](const QUrl &url) {
        // Handled on the main thread, and dropped if the page went away while the URL was coming.
        kit::dispatchMain([this, page, index, url] {
            if (!page) return;
            // An invalid or empty URL only takes the spinner away.
            if (url.isValid() && !url.isEmpty())
                playVideo(url, index);
            else
                setVideoLoadingIndicatorVisible(false, index);
        });
    });
}

void PVBrowserExtras::playVideo(const QUrl &url, quint64)
{
    auto player = std::make_shared<kit::MoviePlayerPage>(url);
    // Set before presenting, so further taps on play are ignored.
    currentVideoPlayer_ = player;
    // Only one finish connection is live.
    QObject::disconnect(videoFinishedConnection_);
    // The page is the connection's context, so it ends with the page.
    videoFinishedConnection_ = QObject::connect(player.get(), &kit::MoviePlayerPage::playbackDidFinish, host_->page(),
                                                [this](kit::MoviePlayerPage::FinishReason reason) { videoFinishedCallback(int(reason)); });
    host_->page()->presentPage(player, true);
}

void PVBrowserExtras::videoFinishedCallback(int reason)
{
    QObject::disconnect(videoFinishedConnection_);
    clearCurrentVideo();
    // After a playback error the presented page stays 1 s before it is dismissed; otherwise it
    // goes at once.
    if (reason == int(kit::MoviePlayerPage::FinishReason::PlaybackError)) {
        videoDismissTimer_.start(kVideoErrorDismissDelay, [this] { host_->page()->dismissPage(true); });
    } else {
        host_->page()->dismissPage(true);
    }
}

void PVBrowserExtras::clearCurrentVideo()
{
    // Without a player nothing is cleared, and the spinner of a URL still loading stays.
    if (!currentVideoPlayer_) return;
    if (currentVideoLoadingIndicator_) {
        currentVideoLoadingIndicator_->hide();
        currentVideoLoadingIndicator_->deleteLater();
    }
    currentVideoPlayer_ = nullptr;
    currentVideoLoadingIndicator_ = nullptr;
    currentVideoIndex_ = kNoIndex;
}

void PVBrowserExtras::setVideoLoadingIndicatorVisible(bool visible, quint64)
{
    // Hiding removes the spinner and forgets it.
    if (!visible) {
        if (currentVideoLoadingIndicator_) {
            currentVideoLoadingIndicator_->hide();
            currentVideoLoadingIndicator_->deleteLater();
            currentVideoLoadingIndicator_ = nullptr;
        }
        return;
    }
    kit::ScrollView *paging = host_->pagingScrollView();
    // At most one spinner, and none without a paging view.
    if (currentVideoLoadingIndicator_ || !paging) return;
    auto *spinner = new kit::ActivityIndicator;
    spinner->sizeToFit();
    spinner->startAnimating();
    paging->addSubview(spinner);
    currentVideoLoadingIndicator_ = spinner;
    // Centred over the video's page.
    positionVideoLoadingIndicator();
}

void PVBrowserExtras::positionVideoLoadingIndicator()
{
    // No spinner, or no video index, leaves it where it is.
    if (!currentVideoLoadingIndicator_ || currentVideoIndex_ == kNoIndex) return;
    const QRectF page = host_->frameForPageAtIndex(currentVideoIndex_);
    const QSizeF size = kit::frameOf(currentVideoLoadingIndicator_).size();
    // Centred on the page, unlike the play button, not floored.
    kit::setFrame(currentVideoLoadingIndicator_,
                  QRectF(page.center().x() - size.width() / 2, page.center().y() - size.height() / 2, size.width(), size.height()));
}
