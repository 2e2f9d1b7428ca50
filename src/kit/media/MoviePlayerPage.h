#pragma once

#include "kit/ui/pages/Page.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace kit {

class Button;
namespace movieplayer {
class Player;
}

// A page that plays one video full screen, on black, the picture scaled to fit, with a "Done"
// button at the top (kit::Phrase::MoviePlayerDone).
//
//   auto player = std::make_shared<kit::MoviePlayerPage>(QUrl::fromLocalFile(path));
//   connect(player.get(), &kit::MoviePlayerPage::playbackDidFinish, this, [this](auto reason) { … });
//   browser->presentPage(player, true);    // plays when it has appeared
//
// It plays on Qt Multimedia, from the movie player module (kit/media/MoviePlayerModule.h), once
// it has appeared (the FFmpeg backend unless QT_MEDIA_BACKEND names another) and reports
// playbackDidFinish once: at the end of the video, when the video cannot be played (the module
// missing included), or when Done is tapped. It never dismisses itself. Main thread only.
class MoviePlayerPage : public Page {
    Q_OBJECT
public:
    // The numbers of the finish reasons that callers compare.
    enum class FinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

    explicit MoviePlayerPage(const QUrl &url);
    ~MoviePlayerPage() override;

    QUrl contentUrl() const { return url_; }
    // The Qt media player (a QMediaPlayer), made with the view; null without the module.
    QObject *player() const;
    Button *doneButton() const { return done_; }
    bool hasFinished() const { return finished_; }

    // Ends playback as Done does.
    void exit();

signals:
    void playbackDidFinish(kit::MoviePlayerPage::FinishReason reason);

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void finish(FinishReason reason);

    QUrl url_;
    std::unique_ptr<movieplayer::Player> player_;
    QString playerError_; // why there is no player
    QPointer<Button> done_;
    bool finished_ = false;
};

} // namespace kit
