#include "kit/media/MoviePlayerPage.h"

#include "kit/core/Integration.h"
#include "kit/ui/views/Button.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>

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
            done->setFrame(QRectF(b.width() - size.width() - 16, 28, size.width(), std::max(30.0, size.height())));
            done->raise();
        }
    }
};

} // namespace

MoviePlayerPage::MoviePlayerPage(const QUrl &url) : url_(url) {}

MoviePlayerPage::~MoviePlayerPage()
{
    if (player_) player_->stop();
}

void MoviePlayerPage::loadView()
{
    // Qt 6.4 picks GStreamer on Linux, whose decoders are often missing; FFmpeg brings its own.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    auto *view = new MoviePlayerView;
    auto *video = new QVideoWidget(view);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    video->show();
    view->video = video;
    auto *done = new Button(view);
    done->setTitle(phrase(Phrase::MoviePlayerDone));
    done->setTitleColor(Qt::white);
    done->setTitleFontSize(17);
    connect(done, &Button::touchUpInside, this, &MoviePlayerPage::exit);
    view->done = done;
    done_ = done;
    video_ = video;

    player_ = new QMediaPlayer(this);
    auto *audio = new QAudioOutput(player_);
    player_->setAudioOutput(audio);
    player_->setVideoOutput(video);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) finish(FinishReason::PlaybackEnded);
        if (status == QMediaPlayer::InvalidMedia) finish(FinishReason::PlaybackError);
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) finish(FinishReason::PlaybackError);
    });
    player_->setSource(url_);
    setView(view);
}

void MoviePlayerPage::viewDidAppear(bool animated)
{
    Page::viewDidAppear(animated);
    if (player_ && !finished_) player_->play();
}

void MoviePlayerPage::viewWillDisappear(bool animated)
{
    Page::viewWillDisappear(animated);
    if (player_) player_->pause();
}

void MoviePlayerPage::exit() { finish(FinishReason::UserExited); }

void MoviePlayerPage::finish(FinishReason reason)
{
    if (finished_) return;
    finished_ = true;
    if (player_) player_->stop();
    emit playbackDidFinish(reason);
}

} // namespace kit
