#include "kit/speech/SpeechThreadBackend.h"

#include "kit/core/Debug.h"
#include "kit/speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>

namespace kit {

struct SpeechThreadBackend::Shared {
    std::unique_ptr<SpeechBackend> inner;
};

namespace {

// How long the end waits for a speech thread that waits for the speech server (deleting the
// engine takes milliseconds): the server may have taken the connection and never answer.
constexpr int kEndWaitMs = 500;

QList<SpeechThreadBackend *> &liveBackends()
{
    static QList<SpeechThreadBackend *> list;
    return list;
}

// The engines' objects must go while the application and the plugins they came from still
// exist, and no thread of ours may run while statics are destroyed (one left behind waiting for
// the speech server runs nothing more, see shutDown()).
void shutDownAll()
{
    for (SpeechThreadBackend *b : QList<SpeechThreadBackend *>(liveBackends())) b->shutDown();
}

} // namespace

SpeechThreadBackend::SpeechThreadBackend(Maker make)
    : shared_(std::make_shared<Shared>()), worker_(QStringLiteral("speech")), home_(new QObject),
      description_(QStringLiteral("speech thread, starting"))
{
    static const bool registered = [] {
        qAddPostRoutine(shutDownAll);
        return true;
    }();
    (void)registered;
    liveBackends().append(this);
    worker_.start();
    worker_.post([this, shared = shared_, make = std::move(make)] {
        shared->inner = make ? make() : nullptr;
        const QString described = shared->inner ? shared->inner->description() : QStringLiteral("system speech (no engine loads)");
        // Reports are queued to the main thread: home_ outlives every post, since the thread
        // has ended, or runs nothing more, before it goes.
        if (shared->inner)
            shared->inner->setReports({[this](quint64 id) { report([id](const Reports &r) { if (r.began) r.began(id); }); },
                                       [this](quint64 id, const Error &error) {
                                           report([id, error](const Reports &r) { if (r.finished) r.finished(id, error); });
                                       }});
        dispatchTo(home_, [this, described] { description_ = described; });
    });
}

SpeechThreadBackend::~SpeechThreadBackend()
{
    shutDown();
    delete home_;
}

void SpeechThreadBackend::shutDown()
{
    if (!liveBackends().removeAll(this)) return;
    worker_.post([shared = shared_] { shared->inner.reset(); });
    // An engine still being made tries no further one (finish() asks the thread to stop). The
    // program's end does not wait for a speech server: a thread that still waits for one half a
    // second in is let go, with the engine it holds, and runs nothing more of ours.
    if (!worker_.finish(QDeadlineTimer(kEndWaitMs)))
        debugLine(QStringLiteral("speech: the speech server did not answer within %1 ms; the speech thread is left behind")
                      .arg(kEndWaitMs));
}

void SpeechThreadBackend::report(std::function<void(const Reports &)> call)
{
    dispatchTo(home_, [this, call = std::move(call)] {
        const Reports reports = reports_; // a copy: the reports may change from inside
        call(reports);
    });
}

void SpeechThreadBackend::say(quint64 id, const QString &text)
{
    worker_.post([this, shared = shared_, id, text] {
        if (shared->inner) {
            shared->inner->say(id, text);
            return;
        }
        report([id](const Reports &r) {
            if (r.finished)
                r.finished(id, Error{QString::fromLatin1(kSpeechErrorDomain), SpeechFailed,
                                     QStringLiteral("no text-to-speech engine can speak here"),
                                     {{QStringLiteral("unusable"), true}}});
        });
    });
}

void SpeechThreadBackend::stop()
{
    worker_.post([shared = shared_] {
        if (shared->inner) shared->inner->stop();
    });
}

void SpeechThreadBackend::setVolume(double volume)
{
    worker_.post([shared = shared_, volume] {
        if (shared->inner) shared->inner->setVolume(volume);
    });
}

void SpeechThreadBackend::setPreferredVoice(const QString &name)
{
    worker_.post([shared = shared_, name] {
        if (shared->inner) shared->inner->setPreferredVoice(name);
    });
}

} // namespace kit
