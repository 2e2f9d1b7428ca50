#pragma once

#include "kit/core/Service.h"

#include <QString>

#include <memory>

namespace kit {

class SpeechListener;

// Errors that end an utterance (SpeechListener::speechCompleted).
inline constexpr const char *kSpeechErrorDomain = "kit.speech";
enum SpeechError : qint64 {
    SpeechInterrupted = 1, // stop(), or the next speak() replaced it
    SpeechFailed = 2,      // the engine could not speak it
};

// What an engine may be told before it speaks; values are texts as configured.
enum class SpeechSetting {
    EngineKind,    // where the voice is made ("cloud", "local"); engines that have one kind keep it
    Volume,        // 0 to 100
    Voice,         // the name of the preferred voice
    RecordingPath, // where to keep a recording of what is spoken; empty for none
};

// Reads texts aloud, one utterance at a time.
//
//   auto engine = kit::SpeechEngine::shared();
//   if (!engine->isInitialized()) engine->initialize("appid=c7e1f0d2");
//   engine->setSetting(kit::SpeechSetting::Volume, "50");
//   engine->speak(text, listener);   // listener: a kit::SpeechListener, held weakly
//   engine->stop();                  // the listener hears speechCompleted(SpeechInterrupted)
//
// A speak() while another utterance is under way replaces it: the earlier one completes as
// interrupted, and whatever the engine still reports about it is dropped, so nothing said
// about it is taken for the new one. The shared engine (SystemSpeechEngine) reports on later
// event-loop turns, in order; the test fake (tests/support/FakeSpeechEngine.h) can also report
// from inside speak() and stop(), as some engines do, so that callers can be tested for both.
// Main thread only.
class SpeechEngine : public Service<SpeechEngine> {
public:
    virtual ~SpeechEngine() = default;

    // Sets the engine up with its configuration text ("key=value,key=value"), once per
    // engine: true the first time, false (and nothing changes) afterwards.
    virtual bool initialize(const QString &configuration) = 0;
    virtual bool isInitialized() const = 0;

    virtual void setSetting(SpeechSetting setting, const QString &value) = 0;
    virtual QString setting(SpeechSetting setting) const = 0;

    // Starts speaking `text` (as it is) and tells `listener` (may be null) how it goes.
    virtual void speak(const QString &text, SpeechListener *listener) = 0;
    // Ends the utterance under way, if any.
    virtual void stop() = 0;
    // Makes ready, ahead of time, what the first speak() would otherwise have to make (loading
    // the system's engine can take a large part of a second), so that the first utterance
    // starts at once. Returns at once: slow parts go to a worker, and what must be made on the
    // main thread is made on a later turn of its event loop. Changes nothing that an engine
    // reports; a speak() before it is done makes what is missing itself. Engines with nothing
    // to make ignore it.
    virtual void prepare() {}
    // True from speak() until its utterance completes.
    virtual bool isSpeaking() const = 0;
};

// The default is a SystemSpeechEngine.
template <>
std::shared_ptr<SpeechEngine> Service<SpeechEngine>::makeDefault();

} // namespace kit
