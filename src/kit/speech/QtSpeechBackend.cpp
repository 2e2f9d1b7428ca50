/*
 * Builds a speech backend on Qt TextToSpeech. create() orders the available engines (the preferred
 * list first, then the rest, leaving out the mock and the refused engine) and keeps the first
 * whose speaker loads and has a Chinese voice. Every speaker is adopted: the backend becomes its
 * parent, takes its state changes, and sets its voice and volume in configure(). say() records the
 * utterance number, and stateChanged() turns Speaking, Ready and Error into began and finished
 * reports for it. stop() and a failed speaker retire the speaker, and speaker() makes a fresh one
 * for the same engine on the next say().
 */
#include "kit/speech/QtSpeechBackend.h"

#include "kit/core/Debug.h"
#include "kit/speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QThread>
#include <QVoice>

namespace kit {

namespace {
// Engines in the order they are tried; others the system has come after these.
const char *const kPreferredEngines[] = {"flite"};
// Qt's engine for speech-dispatcher stops by cancelling the speech of every program on the
// desktop (a screen reader's included); SpeechDispatcherBackend speaks to that server instead.
const char *const kRefusedEngine = "speechd";

bool soundsMandarin(const QString &name)
{
    // The match is on substrings of the lowered name: "Mandarin-F" becomes "mandarin-f", which
    // contains "mandarin".
    const QString n = name.toLower();
    for (const char *hint : {"zh", "cmn", "mandarin", "chinese", "putonghua"}) {
        if (n.contains(QLatin1String(hint))) return true;
    }
    return false;
}

bool isUnusable(QTextToSpeech::ErrorReason reason)
{
    // Any other reason reports unusable false, so the engine keeps this backend for the next
    // utterance.
    return reason == QTextToSpeech::ErrorReason::Initialization || reason == QTextToSpeech::ErrorReason::Configuration
        || reason == QTextToSpeech::ErrorReason::Playback;
}
} // namespace

void QtSpeechBackend::loadEngineLibraries()
{
    // Where Qt looks for the engines' plugins; a loaded library stays loaded for the process,
    // and QTextToSpeech then finds it so.
    for (const QString &root : QCoreApplication::libraryPaths()) {
        const QDir folder(root + QStringLiteral("/texttospeech"));
        for (const QString &file : folder.entryList(QDir::Files)) {
            // Any file whose name contains the refused engine's name is skipped, so its plugin is
            // never loaded.
            if (file.contains(QLatin1String(kRefusedEngine))) continue;
            // The loader is destroyed without unload(), so the library stays loaded.
            QPluginLoader loader(folder.filePath(file));
            (void)loader.load();
        }
    }
}

std::unique_ptr<QtSpeechBackend> QtSpeechBackend::create()
{
    QStringList engines;
    const QStringList available = QTextToSpeech::availableEngines();
    // For example, available {"speechd", "mock", "espeak", "flite"} gives engines {"flite",
    // "espeak"}.
    for (const char *e : kPreferredEngines) {
        if (available.contains(QLatin1String(e))) engines << QLatin1String(e);
    }
    for (const QString &e : available) {
        if (!engines.contains(e) && e != QLatin1String("mock") && e != QLatin1String(kRefusedEngine)) engines << e;
    }
    for (const QString &engine : engines) {
        // The app is ending (SpeechThreadBackend asks its thread to stop): no further engine.
        if (QThread::currentThread()->isInterruptionRequested()) return nullptr;
        auto *speaker = new QTextToSpeech(engine);
        if (speaker->state() == QTextToSpeech::Error) {
            debugLine(QStringLiteral("speech: engine %1 does not load (%2)").arg(engine, speaker->errorString()));
            delete speaker;
            continue;
        }
        // On continue, the unique_ptr deletes the backend, and its child speaker goes with it.
        auto backend = std::unique_ptr<QtSpeechBackend>(new QtSpeechBackend(engine, speaker));
        if (backend->voiceName_.isEmpty()) {
            debugLine(QStringLiteral("speech: engine %1 has no Chinese voice").arg(engine));
            continue;
        }
        debugLine(QStringLiteral("speech: speaking with %1").arg(backend->description()));
        return backend;
    }
    return nullptr;
}

int QtSpeechBackend::chooseVoice(const QList<VoiceInfo> &voices, const QString &preferredName)
{
    if (voices.isEmpty()) return -1;
    const auto chinese = [](const VoiceInfo &v) { return v.locale.language() == QLocale::Chinese || soundsMandarin(v.name); };
    const std::function<bool(const VoiceInfo &)> rules[] = {
        [&](const VoiceInfo &v) {
            return !preferredName.isEmpty() && v.name.compare(preferredName, Qt::CaseInsensitive) == 0 && chinese(v);
        },
        [](const VoiceInfo &v) { return v.locale.language() == QLocale::Chinese && v.locale.territory() == QLocale::China; },
        chinese,
    };
    // Each rule scans the whole list before the next rule is tried. With voices [zh_TW "a", zh_CN
    // "b"] and no preferred name, rule two picks index 1, although the last rule would have taken
    // 0.
    for (const auto &rule : rules) {
        for (int i = 0; i < voices.size(); ++i) {
            if (rule(voices.at(i))) return i;
        }
    }
    return -1;
}

QtSpeechBackend::QtSpeechBackend(QString engine, QTextToSpeech *speaker) : engine_(std::move(engine))
{
    adopt(speaker);
}

QtSpeechBackend::~QtSpeechBackend()
{
    // The body runs before QObject deletes its children, and the members are gone by then. Cutting
    // the connection first keeps a signal from the dying speaker out of stateChanged().
    if (speaker_) disconnect(speaker_, nullptr, this, nullptr);
}

QString QtSpeechBackend::description() const
{
    return voiceName_.isEmpty() ? engine_ : QStringLiteral("%1, voice %2").arg(engine_, voiceName_);
}

void QtSpeechBackend::adopt(QTextToSpeech *speaker)
{
    // QPointer speaker_ turns null if the speaker is deleted elsewhere.
    speaker->setParent(this);
    speaker_ = speaker;
    connect(speaker, &QTextToSpeech::stateChanged, this, &QtSpeechBackend::stateChanged);
    // A fresh speaker starts with the engine's defaults, so the voice and volume are chosen again
    // for each one.
    configure();
}

void QtSpeechBackend::configure()
{
    if (!speaker_) return;
    QList<VoiceInfo> infos;
    const QList<QVoice> voices = speaker_->availableVoices();
    for (const QVoice &v : voices) infos.append({v.name(), v.locale()});
    const int chosen = chooseVoice(infos, preferredVoice_);
    // An empty name makes say() report "no Chinese voice" as unusable.
    voiceName_ = chosen >= 0 ? voices.at(chosen).name() : QString();
    if (chosen >= 0) speaker_->setVoice(voices.at(chosen));
    // -1 means never set, so the engine keeps its own volume.
    if (volume_ >= 0) speaker_->setVolume(volume_);
}

QTextToSpeech *QtSpeechBackend::speaker()
{
    // Made again after retire() has dropped the previous speaker.
    if (!speaker_) adopt(new QTextToSpeech(engine_));
    return speaker_;
}

void QtSpeechBackend::retire()
{
    if (!speaker_) return;
    QTextToSpeech *old = speaker_;
    speaker_ = nullptr;
    // Disconnected first, so the state changes caused by stop() never reach stateChanged() as the
    // end of an utterance.
    disconnect(old, nullptr, this, nullptr);
    old->stop();
    // Not deleted at once: retire() can run from inside a report that this same speaker's signal
    // set off.
    old->deleteLater();
}

void QtSpeechBackend::say(quint64 id, const QString &text)
{
    // Set before anything can report, since finish() below may report at once.
    current_ = id;
    began_ = false;
    QTextToSpeech *s = speaker();
    if (s->state() == QTextToSpeech::Error) {
        // A speaker that failed keeps its error: start the next utterance on a fresh one.
        retire();
        s = speaker();
    }
    if (s->state() == QTextToSpeech::Error) {
        // A fresh speaker that also fails means the engine itself fails, so it is reported as
        // unusable.
        finish(Error{QString::fromLatin1(kSpeechErrorDomain), SpeechFailed, s->errorString(), {{QStringLiteral("unusable"), true}}});
        return;
    }
    if (voiceName_.isEmpty()) {
        finish(Error{QString::fromLatin1(kSpeechErrorDomain), SpeechFailed, QStringLiteral("no Chinese voice"),
                     {{QStringLiteral("unusable"), true}}});
        return;
    }
    s->say(text);
}

void QtSpeechBackend::stop()
{
    if (!current_) return;
    current_ = 0;
    // Dropping the speaker's connections keeps late reports of the cut-short utterance from
    // arriving.
    retire();
}

void QtSpeechBackend::setVolume(double volume)
{
    // Kept so that speakers made later get it in configure().
    volume_ = volume;
    if (speaker_) speaker_->setVolume(volume);
}

void QtSpeechBackend::setPreferredVoice(const QString &name)
{
    if (name == preferredVoice_) return;
    preferredVoice_ = name;
    configure();
}

void QtSpeechBackend::stateChanged(QTextToSpeech::State state)
{
    // States seen with no utterance under way, such as after stop() or finish(), are ignored.
    if (!current_) return;
    switch (state) {
    case QTextToSpeech::Speaking:
        // began is reported once per utterance, even when Speaking comes back after Paused.
        if (!began_) {
            began_ = true;
            // A copy: the engine may replace the reports (and this backend) from inside.
            if (auto began = reports_.began) began(current_);
        }
        return;
    case QTextToSpeech::Ready:
        // A Ready that comes before Speaking does not end the utterance.
        if (began_) finish({});
        return;
    case QTextToSpeech::Error: {
        // speaker_ can be null; the fallback reason Initialization then reports unusable.
        const QTextToSpeech::ErrorReason reason = speaker_ ? speaker_->errorReason() : QTextToSpeech::ErrorReason::Initialization;
        const QString text = speaker_ ? speaker_->errorString() : QString();
        finish(Error{QString::fromLatin1(kSpeechErrorDomain), SpeechFailed, text,
                     {{QStringLiteral("reason"), int(reason)}, {QStringLiteral("unusable"), isUnusable(reason)}}});
        return;
    }
    case QTextToSpeech::Paused:
        return;
    }
}

void QtSpeechBackend::finish(const Error &error)
{
    // current_ is cleared before the report, so a say() made inside finished keeps its new number.
    const quint64 id = std::exchange(current_, 0);
    if (auto finished = reports_.finished) finished(id, error);
}

} // namespace kit
