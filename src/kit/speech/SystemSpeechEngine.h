#pragma once

#include "kit/core/Timer.h"
#include "kit/core/WeakRef.h"
#include "kit/speech/SpeechBackend.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/speech/SpeechListener.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <memory>

namespace kit {

// The app's speech engine: the desktop's speech server (SpeechDispatcherBackend) or another
// text-to-speech engine of the system (QtSpeechBackend) with a Mandarin voice where one can
// speak, else a silent one (SilentSpeechBackend) that takes as long as reading the text would. When the system engine turns out unable to speak at all (no
// audio device, say), the engine goes on silently from then on, starting the utterance it
// could not speak again.
//
//   auto engine = std::make_shared<kit::SystemSpeechEngine>(); // what SpeechEngine::shared() makes
//   engine->speak(QStringLiteral("You have a new message"), listener);
//
// It keeps the promises of SpeechEngine: reports come on later turns of the main thread's
// scheduler, in order, at most one "began" before exactly one "completed" per utterance; what
// the backend says about an utterance that is no longer the current one is dropped. An
// utterance that the backend neither finishes nor fails within its deadline (10 s plus 1 s per
// character) completes as failed, so a hung engine never holds its listener forever.
//
// An utterance goes to the backend once the frames that are due have been drawn (the first
// one also makes the backend then, if prepare() has not): handing it over wakes the speech
// thread, or starts it, and on a busy processor that thread would take the main thread's turn
// just as it draws what the utterance goes with, a new bid's card. The voice starts a few
// milliseconds later; the utterance counts as under way from speak() on. stop() silences the
// backend at once; an utterance replaced before it was handed over is never said.
// Main thread only.
class SystemSpeechEngine final : public SpeechEngine {
public:
    using BackendFactory = std::function<std::unique_ptr<SpeechBackend>()>;

    // The backend is made by prepare() or on the first speak(): by `factory` when given, else
    // by systemBackend().
    explicit SystemSpeechEngine(BackendFactory factory = {});
    ~SystemSpeechEngine() override;

    // The system's engine (SpeechDispatcherBackend::create(), else QtSpeechBackend::create())
    // on a speech thread of its own; where no engine loads, the first utterance fails as
    // unusable and the engine goes on silently.
    static std::unique_ptr<SpeechBackend> systemBackend();
    // What systemBackend() runs on its thread: the first of the system's engines that can
    // speak Mandarin, made on (and to be used from) the calling thread; null when none can.
    static std::unique_ptr<SpeechBackend> systemSpeaker();
    // The utterance deadline for `text`, in seconds.
    static double deadlineFor(const QString &text);

    bool initialize(const QString &configuration) override;
    bool isInitialized() const override { return initialized_; }
    QString configuration() const { return configuration_; }
    void setSetting(SpeechSetting setting, const QString &value) override;
    QString setting(SpeechSetting setting) const override { return settings_.value(setting); }

    void speak(const QString &text, SpeechListener *listener) override;
    void stop() override;
    void prepare() override;
    bool isSpeaking() const override { return current_ != 0; }

    // What speaks; empty before the first speak().
    QString description() const;

private:
    struct Report {
        WeakRef<SpeechListener> listener;
        bool began = false; // else completed, with `error`
        Error error;
    };

    SpeechBackend &backend();
    void install(std::unique_ptr<SpeechBackend> backend);
    void applySettings();
    void goSilent();
    void backendBegan(quint64 id);
    void backendFinished(quint64 id, const Error &error);
    void complete(const Error &error);
    void queue(Report report);
    void deliver();
    // Hands what waits (a stop, then the current utterance) to the backend after the frames
    // that are due; handOver() does it now.
    void handOverAfterFrame();
    void handOver();

    BackendFactory factory_;
    std::unique_ptr<SpeechBackend> backend_;
    bool preparing_ = false;
    // Lets work that prepare() queued know whether the engine still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    bool silent_ = false;
    bool initialized_ = false;
    QString configuration_;
    QMap<SpeechSetting, QString> settings_;

    quint64 lastId_ = 0;
    quint64 current_ = 0; // 0: nothing under way
    QString currentText_;
    WeakRef<SpeechListener> listener_;
    bool began_ = false;
    Timer deadline_;
    quint64 unsaid_ = 0;       // the current utterance while it waits to be handed over; 0 none
    bool stopPending_ = false; // the backend still says a replaced utterance: stop it first
    bool handOverQueued_ = false;
    QObject handOverContext_; // a hand-over still queued goes with the engine

    QList<Report> reports_;
    Timer delivery_;
};

} // namespace kit
