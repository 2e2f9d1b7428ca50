/*
 * Builds the page's view in loadView: a black view holding the Done button and, when the module
 * loads, the module's video widget. Playback starts in viewDidAppear and pauses in
 * viewWillDisappear. The module's ended and failed callbacks, the Done button and a missing module
 * all lead to finish(), whose finished_ flag lets playbackDidFinish fire only once.
 */
#include "kit/media/MoviePlayerPage.h"

#include "kit/core/Debug.h"
#include "kit/core/Integration.h"
#include "kit/media/MoviePlayerModule.h"
#include "kit/ui/views/Button.h"

namespace kit {

namespace {

// The player's view: the video fills it, the Done button sits at its top right.
class MoviePlayerView : public View {
public:
    explicit MoviePlayerView(QWidget *parent = nullptr) : View(parent) { setBackgroundColor(Qt::black); }
    QPointer<QWidget> video;
    QPointer<Button> done;

protected:
    void layoutSubviews() override
    {
        const QRectF b = bounds();
        if (video) kit::setFrame(video, b);
        if (done) {
            const QSizeF size = done->intrinsicContentSize();
            // Done sits 16 points in from the right edge and 28 from the top, and is at least 30
            // high. raise() keeps it above the video widget, which joins the view after the button
            // does.
            done->setFrame(QRectF(b.width() - size.width() - 16, 28, size.width(), std::max(30.0, size.height())));
            done->raise();
        }
    }
};

} // namespace

MoviePlayerPage::MoviePlayerPage(const QUrl &url) : url_(url) {}

MoviePlayerPage::~MoviePlayerPage() = default; // the player stops as it goes

QObject *MoviePlayerPage::player() const { return player_ ? player_->mediaPlayer() : nullptr; }

void MoviePlayerPage::loadView()
{
    // Qt 6.4 picks GStreamer on Linux, whose decoders are often missing; FFmpeg brings its own.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    auto *view = new MoviePlayerView;
    auto *done = new Button(view);
    done->setTitle(phrase(Phrase::MoviePlayerDone));
    done->setTitleColor(Qt::white);
    done->setTitleFontSize(17);
    connect(done, &Button::touchUpInside, this, &MoviePlayerPage::exit);
    view->done = done;
    done_ = done;

    if (const auto create = movieplayer::loadModule(&playerError_)) {
        movieplayer::Callbacks callbacks;
        callbacks.ended = [this] { finish(FinishReason::PlaybackEnded); };
        callbacks.failed = [this] { finish(FinishReason::PlaybackError); };
        player_.reset(create(url_, std::move(callbacks)));
        QWidget *video = player_->videoWidget();
        // The widget comes without a parent; once the view is its parent, it is deleted along with
        // the view.
        video->setParent(view);
        video->show();
        view->video = video;
    } else {
        debugLine(QStringLiteral("movie player: %1").arg(playerError_));
    }
    setView(view);
}

void MoviePlayerPage::viewDidAppear(bool animated)
{
    Page::viewDidAppear(animated);
    if (!player_) finish(FinishReason::PlaybackError); // the module is missing: nothing to play
    else if (!finished_) player_->play();
}

void MoviePlayerPage::viewWillDisappear(bool animated)
{
    Page::viewWillDisappear(animated);
    if (player_) player_->pause();
}

void MoviePlayerPage::exit() { finish(FinishReason::UserExited); }

void MoviePlayerPage::finish(FinishReason reason)
{
    // This guard makes finish idempotent: a Done tap after the ended callback stops nothing and
    // emits nothing a second time.
    if (finished_) return;
    finished_ = true;
    if (player_) player_->stop();
    emit playbackDidFinish(reason);
}

} // namespace kit
