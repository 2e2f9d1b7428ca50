#pragma once

#include "kit/core/Dispatch.h"
#include "kit/speech/SpeechBackend.h"

#include <functional>
#include <memory>

class QObject;

namespace kit {

// A speech backend on a thread of its own. The system's engines are slow to start (their
// plugins load, a speech server is reached or started: tens of milliseconds) and their calls
// may block, while the main thread must stay free for what the merchant sees, a new bid first.
// The real backend is made on the speech thread by `make`, and lives and is used only there:
// calls are queued to it in order, and what it reports comes back on later turns of the main
// thread. When `make` gives nothing, every utterance fails as "unusable".
//
//   auto backend = std::make_unique<kit::SpeechThreadBackend>([] { return kit::QtSpeechBackend::create(); });
//   backend->say(1, text); // returns at once, even while the engine is still starting
//
// The real backend is deleted on its thread, and the thread ends, when this object goes or the
// application ends, whichever comes first. A thread that still waits for a speech server half a
// second into that end (the engine waits inside a Worker::OutsideWait) is left behind: quitting
// never waits on a server that does not answer. Main thread only.
class SpeechThreadBackend final : public SpeechBackend {
public:
    using Maker = std::function<std::unique_ptr<SpeechBackend>()>;

    explicit SpeechThreadBackend(Maker make);
    ~SpeechThreadBackend() override;

    void setReports(Reports reports) override { reports_ = std::move(reports); }
    void say(quint64 id, const QString &text) override;
    void stop() override;
    void setVolume(double volume) override;
    void setPreferredVoice(const QString &name) override;
    // The real backend's description once it is made.
    QString description() const override { return description_; }

    // Ends the thread after what is queued, deleting the real backend on it; later calls and
    // reports are dropped. A `make` still running is asked to stop early: it may test
    // QThread::currentThread()->isInterruptionRequested() between slow steps. A thread still
    // waiting for a speech server half a second in is let go (Worker::finish()): it runs nothing
    // more, and its real backend is never deleted.
    void shutDown();

private:
    struct Shared;
    void report(std::function<void(const Reports &)> call);

    std::shared_ptr<Shared> shared_; // the real backend, touched on the speech thread only
    Worker worker_;
    QObject *home_; // where reports land on the main thread; goes after the thread has ended
    Reports reports_;
    QString description_;
};

} // namespace kit
