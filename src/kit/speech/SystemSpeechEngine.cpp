#include "kit/speech/SystemSpeechEngine.h"

#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/speech/QtSpeechBackend.h"
#include "kit/speech/SilentSpeechBackend.h"
#include "kit/speech/SpeechDispatcherBackend.h"
#include "kit/speech/SpeechThreadBackend.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace kit {

namespace {
constexpr double kDeadlineBaseSeconds = 10;
constexpr double kDeadlinePerCharacter = 1;

Error speechError(SpeechError code, const QString &text, const QVariantMap &info = {})
{
    return Error{QString::fromLatin1(kSpeechErrorDomain), code, text, info};
}
} // namespace

template <>
std::shared_ptr<SpeechEngine> Service<SpeechEngine>::makeDefault()
{
    return std::make_shared<SystemSpeechEngine>();
}

SystemSpeechEngine::SystemSpeechEngine(BackendFactory factory) : factory_(std::move(factory)) {}

SystemSpeechEngine::~SystemSpeechEngine()
{
    if (backend_) backend_->setReports({});
}

std::unique_ptr<SpeechBackend> SystemSpeechEngine::systemBackend()
{
    return std::make_unique<SpeechThreadBackend>(&SystemSpeechEngine::systemSpeaker);
}

std::unique_ptr<SpeechBackend> SystemSpeechEngine::systemSpeaker()
{
    // The desktop's speech server first, on a connection of our own; Qt's engines after it,
    // unless the app is ending meanwhile (SpeechThreadBackend asks its thread to stop).
    if (auto server = SpeechDispatcherBackend::create()) return server;
    if (QThread::currentThread()->isInterruptionRequested()) return nullptr;
    QtSpeechBackend::loadEngineLibraries();
    return QtSpeechBackend::create();
}

double SystemSpeechEngine::deadlineFor(const QString &text)
{
    return kDeadlineBaseSeconds + kDeadlinePerCharacter * double(text.size());
}

bool SystemSpeechEngine::initialize(const QString &configuration)
{
    if (initialized_) return false;
    initialized_ = true;
    configuration_ = configuration;
    return true;
}

void SystemSpeechEngine::setSetting(SpeechSetting setting, const QString &value)
{
    // Callers set every setting before each utterance: the same value again tells the backend
    // nothing, which on its thread would mean waking that thread while a card is being built.
    if (const auto it = settings_.constFind(setting); it != settings_.constEnd() && *it == value) return;
    settings_.insert(setting, value);
    if (backend_) applySettings();
}

QString SystemSpeechEngine::description() const
{
    return backend_ ? backend_->description() : QString();
}

SpeechBackend &SystemSpeechEngine::backend()
{
    if (!backend_) install(factory_ ? factory_() : systemBackend());
    if (!backend_) install(std::make_unique<SilentSpeechBackend>());
    return *backend_;
}

void SystemSpeechEngine::install(std::unique_ptr<SpeechBackend> backend)
{
    if (backend_) {
        // Never destroyed from inside its own report: released on a later turn, mute.
        backend_->setReports({});
        std::shared_ptr<SpeechBackend> old(std::move(backend_));
        dispatchMain([old] {});
    }
    backend_ = std::move(backend);
    if (!backend_) return;
    backend_->setReports({
        .began = [this](quint64 id) { backendBegan(id); },
        .finished = [this](quint64 id, const Error &error) { backendFinished(id, error); },
    });
    applySettings();
}

void SystemSpeechEngine::applySettings()
{
    if (settings_.contains(SpeechSetting::Volume)) {
        bool ok = false;
        const double volume = settings_.value(SpeechSetting::Volume).toDouble(&ok);
        if (ok) backend_->setVolume(qBound(0.0, volume / 100.0, 1.0));
    }
    if (settings_.contains(SpeechSetting::Voice)) backend_->setPreferredVoice(settings_.value(SpeechSetting::Voice));
}

void SystemSpeechEngine::goSilent()
{
    if (silent_) return;
    silent_ = true;
    debugLine(QStringLiteral("speech: %1 cannot speak here; speaking silently from now on").arg(description()));
    install(std::make_unique<SilentSpeechBackend>());
}

void SystemSpeechEngine::speak(const QString &text, SpeechListener *listener)
{
    if (current_) {
        // One handed over already is still heard: it stops when the next one is handed over.
        if (unsaid_ != current_) stopPending_ = true;
        complete(speechError(SpeechInterrupted, QStringLiteral("replaced by the next utterance")));
    }
    const quint64 id = ++lastId_;
    current_ = id;
    currentText_ = text;
    listener_ = listener;
    began_ = false;
    unsaid_ = 0;
    if (text.trimmed().isEmpty()) {
        complete({}); // nothing to say
        if (stopPending_) handOverAfterFrame();
        return;
    }
    deadline_.start(deadlineFor(text), [this, id] {
        if (current_ != id) return;
        debugLine(QStringLiteral("speech: %1 did not finish in time").arg(description()));
        backend().stop();
        complete(speechError(SpeechFailed, QStringLiteral("the engine did not finish in time")));
    });
    unsaid_ = id;
    handOverAfterFrame();
}

void SystemSpeechEngine::handOverAfterFrame()
{
    if (handOverQueued_) return;
    if (!QCoreApplication::instance()) {
        handOver(); // no event loop to wait for
        return;
    }
    handOverQueued_ = true;
    dispatchAfterPendingPaint(&handOverContext_, [this] { handOver(); });
}

void SystemSpeechEngine::handOver()
{
    handOverQueued_ = false;
    if (std::exchange(stopPending_, false)) backend().stop();
    const quint64 id = std::exchange(unsaid_, 0);
    if (id && id == current_) backend().say(id, currentText_);
}

void SystemSpeechEngine::prepare()
{
    if (backend_ || preparing_) return;
    preparing_ = true;
    const std::weak_ptr<int> alive = lifetime_;
    const auto make = [this, alive] {
        if (!alive.expired()) backend();
    };
    dispatchMain(make);
}

void SystemSpeechEngine::stop()
{
    if (!current_) return;
    // What the backend says stops now; an utterance not handed over yet is never said.
    if (std::exchange(stopPending_, false) || unsaid_ != current_) backend().stop();
    unsaid_ = 0;
    complete(speechError(SpeechInterrupted, QStringLiteral("stopped")));
}

void SystemSpeechEngine::backendBegan(quint64 id)
{
    if (id != current_ || began_) return; // a replaced utterance, or said twice
    began_ = true;
    queue({listener_, true, {}});
}

void SystemSpeechEngine::backendFinished(quint64 id, const Error &error)
{
    if (id != current_) return;
    const bool unusable = error && error.userInfo.value(QStringLiteral("unusable")).toBool();
    if (unusable && !silent_) {
        goSilent();
        if (!began_) {
            unsaid_ = 0;
            backend().say(id, currentText_); // the same utterance, silently
            return;
        }
    }
    complete(error ? speechError(SpeechFailed, error.localizedDescription, error.userInfo) : Error{});
}

void SystemSpeechEngine::complete(const Error &error)
{
    if (!current_) return;
    current_ = 0;
    deadline_.stop();
    queue({std::exchange(listener_, {}), false, error});
}

void SystemSpeechEngine::queue(Report report)
{
    reports_.append(std::move(report));
    if (!delivery_.isActive()) delivery_.start(0, [this] { deliver(); });
}

void SystemSpeechEngine::deliver()
{
    // Listeners may speak or stop from inside a report: what that queues goes out on the next
    // turn, after the rest of this batch.
    const QList<Report> batch = std::exchange(reports_, {});
    for (const Report &r : batch) {
        SpeechListener *listener = r.listener.get();
        if (!listener) continue;
        if (r.began) listener->speechBegan();
        else listener->speechCompleted(r.error);
    }
    if (!reports_.isEmpty() && !delivery_.isActive()) delivery_.start(0, [this] { deliver(); });
}

} // namespace kit
