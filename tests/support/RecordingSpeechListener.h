#pragma once

#include "kit/speech/SpeechEngine.h"
#include "kit/speech/SpeechListener.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace kit::test {

// A speech listener that writes down what it hears, in order: "began", "completed",
// "completed:interrupted", "completed:failed"; onCompleted runs after each completion.
//
//   kit::test::RecordingSpeechListener listener;
//   engine.speak("好", &listener);
//   time.runDue();
//   EXPECT_EQ(listener.take(), QStringList{"began"});
struct RecordingSpeechListener : SpeechListener {
    void speechBegan() override { words << QStringLiteral("began"); }
    void speechCompleted(const Error &e) override
    {
        QString w = QStringLiteral("completed");
        if (e.code == SpeechInterrupted) w += QStringLiteral(":interrupted");
        else if (e.code == SpeechFailed) w += QStringLiteral(":failed");
        words << w;
        if (onCompleted) onCompleted();
    }
    QStringList take() { return std::exchange(words, {}); }

    QStringList words;
    std::function<void()> onCompleted;
};

} // namespace kit::test
