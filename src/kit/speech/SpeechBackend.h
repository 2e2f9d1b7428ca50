#pragma once

#include "kit/core/Error.h"

#include <QString>

#include <functional>

namespace kit {

// What actually makes the sound for a SystemSpeechEngine: the engine numbers its utterances
// and the backend reports, by number, when one began and when it ended. The engine keeps the
// order and the "exactly once" promises; a backend only has to say what happened, from any
// point of the main thread's work (also from inside say()).
//
//   backend->setReports({.began = [](quint64 id) { … }, .finished = [](quint64 id, kit::Error e) { … }});
//   backend->say(7, text);
//   backend->stop(); // utterance 7 ends without a report
//
// Main thread only.
class SpeechBackend {
public:
    struct Reports {
        std::function<void(quint64 utterance)> began;
        // A failure whose userInfo has "unusable" true means the backend cannot speak at all
        // (no audio device, no engine): the engine then speaks with another backend.
        std::function<void(quint64 utterance, const Error &error)> finished;
    };

    virtual ~SpeechBackend() = default;

    virtual void setReports(Reports reports) = 0;
    // Speaks `text` as utterance `id`. Only called while no other utterance is under way.
    virtual void say(quint64 id, const QString &text) = 0;
    // Ends the utterance under way; it gives no further report.
    virtual void stop() = 0;

    virtual void setVolume(double volume) { (void)volume; } // 0 to 1
    virtual void setPreferredVoice(const QString &name) { (void)name; }
    // What speaks ("flite, voice slt", "silent"), for debug lines.
    virtual QString description() const = 0;
};

} // namespace kit
