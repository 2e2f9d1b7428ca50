#pragma once

#include "kit/core/Timer.h"
#include "kit/speech/SpeechBackend.h"

namespace kit {

// Speaks without sound where no engine can: each utterance begins at once and ends after the
// time reading it would take (kSecondsPerCharacter for each character that is not a blank),
// on kit's main scheduler.
//
//   SilentSpeechBackend backend;
//   backend.setReports({…});
//   backend.say(1, text); // began(1) now, finished(1) after durationOf(text)
//
// Main thread only.
class SilentSpeechBackend final : public SpeechBackend {
public:
    static constexpr double kSecondsPerCharacter = 0.25;
    static double durationOf(const QString &text);

    void setReports(Reports reports) override { reports_ = std::move(reports); }
    void say(quint64 id, const QString &text) override;
    void stop() override { timer_.stop(); }
    QString description() const override { return QStringLiteral("silent"); }

private:
    Reports reports_;
    Timer timer_;
};

} // namespace kit
