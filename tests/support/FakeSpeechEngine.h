#pragma once

#include "kit/core/Scheduler.h"
#include "kit/core/Timer.h"
#include "kit/core/WeakRef.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/speech/SpeechListener.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace kit::test {

// A speech engine for tests that says nothing and does what the test tells it. It keeps the
// promises of kit::SpeechEngine (at most one "began" before exactly one "completed" per
// utterance; a replaced or stopped utterance completes as SpeechInterrupted) and lets the
// test choose when the reports come:
//  - reports == Inline: inside speak(), stop() and finish(), as some engines report (a
//    listener that stops the speech from inside a report hears that completion at once);
//  - reports == Scheduled: on the main scheduler, after 0 s (ManualTime::runDue() or
//    advance() delivers them), in order.
// An utterance ends when the test calls finish() or fail(), or by itself `autoFinishSeconds`
// after it began when that is set (>= 0), on the main scheduler.
//
//   auto speech = std::make_shared<kit::test::FakeSpeechEngine>();
//   kit::test::ScopedService<kit::SpeechEngine> scoped(speech);
//   speech->reports = kit::test::FakeSpeechEngine::Reports::Inline;
//   popup.show(bid);                     // speaks
//   EXPECT_EQ(speech->spoken, QStringList{"您有新的订单"});
//   speech->finish();                    // listener->speechCompleted({})
//
// `log` records every call in order: "initialize <configuration>", "set <setting> <value>",
// "speak <text>", "stop". Main thread only.
class FakeSpeechEngine : public SpeechEngine {
public:
    enum class Reports { Inline, Scheduled };
    Reports reports = Reports::Scheduled;
    double autoFinishSeconds = -1;

    QStringList log;
    QStringList spoken;
    int stops = 0;

    bool initialize(const QString &configuration) override
    {
        log << QStringLiteral("initialize ") + configuration;
        if (initialized_) return false;
        initialized_ = true;
        return true;
    }
    bool isInitialized() const override { return initialized_; }
    void setSetting(SpeechSetting setting, const QString &value) override
    {
        log << QStringLiteral("set %1 %2").arg(settingName(setting), value);
        settings_.insert(setting, value);
    }
    QString setting(SpeechSetting setting) const override { return settings_.value(setting); }

    void speak(const QString &text, SpeechListener *listener) override
    {
        log << QStringLiteral("speak ") + text;
        spoken << text;
        // An inline report may speak again; whatever that started is replaced by this one too.
        while (speaking_) complete(interrupted());
        speaking_ = true;
        listener_ = listener;
        report(listener_, true, {});
        if (autoFinishSeconds >= 0) autoFinish_.start(autoFinishSeconds, [this] { finish(); });
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        ++stops;
        if (speaking_) complete(interrupted());
    }
    bool isSpeaking() const override { return speaking_; }

    // Ends the current utterance as spoken (or with `error`); nothing when none is under way.
    void finish(const Error &error = {})
    {
        if (speaking_) complete(error);
    }
    void fail() { finish(Error{QString::fromLatin1(kSpeechErrorDomain), SpeechFailed, QStringLiteral("fake failure"), {}}); }

    static QString settingName(SpeechSetting s)
    {
        switch (s) {
        case SpeechSetting::EngineKind: return QStringLiteral("engine");
        case SpeechSetting::Volume: return QStringLiteral("volume");
        case SpeechSetting::Voice: return QStringLiteral("voice");
        case SpeechSetting::RecordingPath: return QStringLiteral("recording");
        }
        return {};
    }

private:
    struct Pending {
        WeakRef<SpeechListener> listener;
        bool began;
        Error error;
    };

    static Error interrupted()
    {
        return Error{QString::fromLatin1(kSpeechErrorDomain), SpeechInterrupted, QStringLiteral("interrupted"), {}};
    }
    void complete(const Error &error)
    {
        speaking_ = false;
        autoFinish_.stop();
        report(std::exchange(listener_, {}), false, error);
    }
    void report(WeakRef<SpeechListener> listener, bool began, const Error &error)
    {
        if (reports == Reports::Inline) {
            send({listener, began, error});
            return;
        }
        pending_.append({listener, began, error});
        if (!delivery_.isActive()) delivery_.start(0, [this] { deliver(); });
    }
    void deliver()
    {
        const QList<Pending> batch = std::exchange(pending_, {});
        for (const Pending &p : batch) send(p);
        if (!pending_.isEmpty() && !delivery_.isActive()) delivery_.start(0, [this] { deliver(); });
    }
    static void send(const Pending &p)
    {
        SpeechListener *l = p.listener.get();
        if (!l) return;
        if (p.began) l->speechBegan();
        else l->speechCompleted(p.error);
    }

    bool initialized_ = false;
    QMap<SpeechSetting, QString> settings_;
    bool speaking_ = false;
    WeakRef<SpeechListener> listener_;
    QList<Pending> pending_;
    Timer delivery_;
    Timer autoFinish_;
};

} // namespace kit::test
