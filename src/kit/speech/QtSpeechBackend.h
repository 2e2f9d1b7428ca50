#pragma once

#include "kit/speech/SpeechBackend.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTextToSpeech>

#include <memory>

namespace kit {

// Speaks through Qt TextToSpeech with one of the system's engines (the first that loads with a
// Chinese voice: flite, then any other but Qt's speech-dispatcher engine, which stops everyone's
// speech; SpeechDispatcherBackend speaks to that server) and the best voice it has for
// Mandarin: the voice named by setPreferredVoice(), else one for zh-CN, else any Chinese one
// (by locale or by name). Never with another voice: an English voice reads Chinese text as noise, so an engine
// without a Chinese voice counts as unusable (the speech engine then reads in silence).
//
//   if (auto backend = kit::QtSpeechBackend::create()) engine = …(std::move(backend));
//
// Qt's engines do not number what they say, so the backend keeps one speaker per utterance
// that it had to cut short: a stopped speaker is dropped with its connections, and whatever
// it still had to tell is lost instead of being taken for the next utterance. A failure to
// initialise, to configure or to play is reported as "unusable". Lives on, and is used from,
// the thread that made it (the app's speech thread: SpeechThreadBackend), which needs an event
// loop.
class QtSpeechBackend final : public QObject, public SpeechBackend {
    Q_OBJECT
public:
    struct VoiceInfo {
        QString name;
        QLocale locale;
    };

    // The first engine that loads and has a Chinese voice, with its speaker; null when none
    // does, or when the thread is asked to stop (QThread::requestInterruption()) before one has.
    static std::unique_ptr<QtSpeechBackend> create();
    // Loads the libraries of the system's speech engines (and what they load: voices, audio),
    // the slow part of create(), so that a create() that follows only makes the speaker. Any
    // thread; a library that does not load is left to create(), which reports it.
    static void loadEngineLibraries();
    // The index of the voice to use among `voices` (rules above); -1 when none is Chinese.
    static int chooseVoice(const QList<VoiceInfo> &voices, const QString &preferredName);

    ~QtSpeechBackend() override;

    void setReports(Reports reports) override { reports_ = std::move(reports); }
    void say(quint64 id, const QString &text) override;
    void stop() override;
    void setVolume(double volume) override;
    void setPreferredVoice(const QString &name) override;
    QString description() const override;

private:
    QtSpeechBackend(QString engine, QTextToSpeech *speaker);
    QTextToSpeech *speaker();
    void adopt(QTextToSpeech *speaker);
    void configure();
    void retire();
    void stateChanged(QTextToSpeech::State state);
    void finish(const Error &error);

    QString engine_;
    QPointer<QTextToSpeech> speaker_;
    double volume_ = -1; // unset
    QString preferredVoice_;
    QString voiceName_;
    quint64 current_ = 0;
    bool began_ = false;
    Reports reports_;
};

} // namespace kit
