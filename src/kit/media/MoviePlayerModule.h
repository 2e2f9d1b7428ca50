#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;
class QWidget;

namespace kit {

// Qt Multimedia lives in a module of its own (belvix_movieplayer.so), loaded the first time a
// video plays: linked into the program, it and the sound and codec libraries it needs would be
// loaded and relocated at every start, before the first frame, for a page few sessions open.
// The module holds only the player (media player, audio output, video widget); what the page
// shows and when it finishes stay in kit::MoviePlayerPage. Both sides include this header; a
// module of another interface version is not used.
namespace movieplayer {

constexpr int kInterfaceVersion = 1;

// What the player tells the page, on the main thread.
struct Callbacks {
    std::function<void()> ended;  // the video played to its end
    std::function<void()> failed; // it cannot be played
};

// One video's player and the widget that shows it. Main thread only.
class Player {
public:
    virtual ~Player() = default;
    // The video, scaled to fit, transparent for the mouse; the caller's to place and own.
    virtual QWidget *videoWidget() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // The Qt media player behind it (a QMediaPlayer), for tests.
    virtual QObject *mediaPlayer() = 0;
};

// The module's entry points (extern "C", resolved by name).
//   int belvixMoviePlayerInterface(): kInterfaceVersion of the module's build;
//   Player *belvixCreateMoviePlayer(const QUrl &source, Callbacks callbacks): a new player of
//     `source`, its video widget made without a parent.
using CreateFunction = Player *(*)(const QUrl &source, Callbacks callbacks);
inline constexpr const char *kInterfaceSymbol = "belvixMoviePlayerInterface";
inline constexpr const char *kCreateSymbol = "belvixCreateMoviePlayer";

// The module's entry, loaded on the first call (kit/core/Modules.h says from where). Null when
// it is missing or does not fit, with why in *error. Main thread only.
CreateFunction loadModule(QString *error);

} // namespace movieplayer
} // namespace kit
