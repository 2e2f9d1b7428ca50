#pragma once

#include "kit/speech/SpeechBackend.h"

#include <QObject>
#include <QString>

#include <memory>

namespace kit {

// Speaks through the desktop's speech server, speech-dispatcher, on a connection of the app's
// own, with the best Mandarin voice the server has (QtSpeechBackend::chooseVoice()'s rules).
//
//   if (auto backend = kit::SpeechDispatcherBackend::create()) engine = …(std::move(backend));
//
// The server speaks for every program of the desktop, a screen reader among them, and can stop
// the speech of one connection or of all. This backend only ever stops its own: stop() cancels
// what this connection said (SSIP "CANCEL SELF"), never the others' (the speech of a screen
// reader goes on). The connection stays open for the backend's life, so an utterance after a
// stop starts at once.
//
// The server's reports (begin, end, cancel) come on the client library's own thread and are
// brought to the backend's thread; those about an utterance that is no longer the current one
// are dropped. A connection that breaks makes the utterance fail as "unusable". libspeechd is
// loaded when create() first runs (only its headers are built in). Lives on, and is used from,
// the thread that made it (the speech thread: SpeechThreadBackend), which needs an event loop.
class SpeechDispatcherBackend final : public QObject, public SpeechBackend {
    Q_OBJECT
public:
    // A backend on a new connection to the server (started when none runs, within a bounded
    // wait that ends early when the thread is asked to stop), when the server answers and has
    // a Chinese voice; null otherwise, with why in *why.
    static std::unique_ptr<SpeechDispatcherBackend> create(QString *why = nullptr);
    ~SpeechDispatcherBackend() override;

    void setReports(Reports reports) override { reports_ = std::move(reports); }
    void say(quint64 id, const QString &text) override;
    void stop() override;
    void setVolume(double volume) override;
    void setPreferredVoice(const QString &name) override;
    QString description() const override;

private:
    struct Connection;
    explicit SpeechDispatcherBackend(std::unique_ptr<Connection> connection);
    bool chooseVoice();
    // A report of the server about message `message` (SPDNotificationType).
    void reported(int message, int type);
    void finish(const Error &error);

    std::unique_ptr<Connection> connection_;
    QString preferredVoice_;
    QString voiceName_;
    quint64 current_ = 0;
    int currentMessage_ = -1; // the server's id of the current utterance
    bool began_ = false;
    Reports reports_;
};

} // namespace kit
