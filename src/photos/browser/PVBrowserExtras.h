#pragma once

#include "kit/core/Timer.h"
#include "kit/media/ShareSheet.h"
#include "kit/ui/dialogs/Hud.h"

#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <limits>
#include <memory>

class PVBrowserHost;
class PVCaptionView;
class PVZoomingScrollView;
class QWidget;
namespace kit {
class Button;
class MoviePlayerPage;
} // namespace kit

// The photo browser's captions, sharing and video: a caption bar under every page whose item has
// a caption (or for which the delegate gives one), the share button (the delegate's, else the
// desktop's share sheet, with a progress overlay when the sheet is slow to come), and video items
// played in the movie player from the play button over their page.
//
//   extras.addCaptionAndPlayButton(page, index);   // a tiled page: its caption and play button
//   extras.placeCaptionAndPlayButton(page);        // at their frames, on every layout
//   extras.actionButtonPressed();       // the share item
//
// Main thread; the video's address may come from another thread and is moved to this one.
class PVBrowserExtras {
public:
    static constexpr quint64 kNoIndex = std::numeric_limits<quint64>::max();

    explicit PVBrowserExtras(PVBrowserHost *host);
    ~PVBrowserExtras();

    // --- captions and play buttons over a page ---
    void addCaptionAndPlayButton(PVZoomingScrollView *page, quint64 index);
    void placeCaptionAndPlayButton(PVZoomingScrollView *page);
    PVCaptionView *captionViewForPhotoAtIndex(quint64 index);
    QRectF frameForCaptionView(PVCaptionView *caption, quint64 index) const;
    QRectF frameForPlayButton(const QWidget *button, quint64 index) const;

    // --- sharing ---
    void actionButtonPressed();
    kit::ShareSheet *activityViewController() const { return activityViewController_; }
    void showProgressHUDWithMessage(const QString &message);
    void hideProgressHUD(bool animated);
    void showProgressHUDCompleteMessage(const QString &message);
    kit::Hud *progressHUD() const { return progressHUD_; }

    // --- video ---
    void playButtonTapped(kit::Button *button);
    void playVideoAtIndex(quint64 index);
    void clearCurrentVideo();
    void setVideoLoadingIndicatorVisible(bool visible, quint64 index);
    void positionVideoLoadingIndicator();
    std::shared_ptr<kit::MoviePlayerPage> currentVideoPlayer() const { return currentVideoPlayer_; }
    quint64 currentVideoIndex() const { return currentVideoIndex_; }
    QWidget *currentVideoLoadingIndicator() const { return currentVideoLoadingIndicator_; }

private:
    void playVideo(const QUrl &url, quint64 index);
    void videoFinishedCallback(int reason);

    PVBrowserHost *host_;
    QPointer<kit::ShareSheet> activityViewController_;
    kit::Timer shareOverlayTimer_;
    QPointer<kit::Hud> progressHUD_;
    double progressHUDShownAt_ = 0;
    std::shared_ptr<kit::MoviePlayerPage> currentVideoPlayer_;
    QMetaObject::Connection videoFinishedConnection_;
    kit::Timer videoDismissTimer_;
    quint64 currentVideoIndex_ = kNoIndex;
    QPointer<QWidget> currentVideoLoadingIndicator_;
};
