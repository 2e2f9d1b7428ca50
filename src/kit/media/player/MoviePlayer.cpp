// The movie player module (belvix_movieplayer.so): Qt Multimedia's side of kit::MoviePlayerPage.

#include "kit/media/MoviePlayerModule.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoWidget>

namespace {

class QtMoviePlayer final : public kit::movieplayer::Player {
public:
    QtMoviePlayer(const QUrl &source, kit::movieplayer::Callbacks callbacks) : callbacks_(std::move(callbacks))
    {
        // The widget has no parent, so the QPointer makes videoWidget() return null once its
        // holder deletes it.
        video_ = new QVideoWidget;
        video_->setAspectRatioMode(Qt::KeepAspectRatio);
        // Clicks go through the video to whatever lies beneath it.
        video_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The audio output has player_ as its parent, so it is destroyed with it.
        auto *audio = new QAudioOutput(&player_);
        player_.setAudioOutput(audio);
        player_.setVideoOutput(video_.data());
        // player_ is the context, so these connections end with the member whose lifetime matches
        // this object's. EndOfMedia reports that the movie ended, and InvalidMedia reports a
        // failure.
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia && callbacks_.ended) callbacks_.ended();
            if (status == QMediaPlayer::InvalidMedia && callbacks_.failed) callbacks_.failed();
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError && callbacks_.failed) callbacks_.failed();
        });
        player_.setSource(source);
    }
    ~QtMoviePlayer() override
    {
        // The disconnect comes first, so the stop() below cannot run callbacks into an object that
        // is being destroyed.
        QObject::disconnect(&player_, nullptr, &player_, nullptr);
        player_.stop();
        // The widget is detached, since it may outlive the player with whoever placed it.
        player_.setVideoOutput(nullptr);
    }

    QWidget *videoWidget() override { return video_; }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    QObject *mediaPlayer() override { return &player_; }

private:
    kit::movieplayer::Callbacks callbacks_;
    QMediaPlayer player_;
    QPointer<QVideoWidget> video_; // owned by whoever placed it
};

} // namespace

// This reports the kInterfaceVersion this module was built against.
extern "C" Q_DECL_EXPORT int belvixMoviePlayerInterface() { return kit::movieplayer::kInterfaceVersion; }

// The source is set at once, but playback waits for play(); the caller owns the returned object.
extern "C" Q_DECL_EXPORT kit::movieplayer::Player *belvixCreateMoviePlayer(const QUrl &source, kit::movieplayer::Callbacks callbacks)
{
    return new QtMoviePlayer(source, std::move(callbacks));
}
