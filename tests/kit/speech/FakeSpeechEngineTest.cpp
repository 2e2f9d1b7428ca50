#include "support/FakeSpeechEngine.h"
#include "support/ManualTime.h"
#include "support/RecordingSpeechListener.h"

#include <gtest/gtest.h>

using namespace kit;
using Fake = test::FakeSpeechEngine;

namespace {

using Listener = test::RecordingSpeechListener;

// The fake's two ways of reporting are what tests of its users rely on: inline reports arrive
// before speak()/stop() return, scheduled ones only when the manual scheduler runs.
TEST(FakeSpeechEngine, ReportsInlineOrOnTheSchedulerAndFinishesWhenTold)
{
    for (Fake::Reports mode : {Fake::Reports::Inline, Fake::Reports::Scheduled}) {
        test::ManualTime time;
        Fake fake;
        fake.reports = mode;
        Listener listener;
        fake.speak("一", &listener);
        fake.speak("二", &listener); // replaces the first
        fake.stop();
        const QStringList all{"began", "completed:interrupted", "began", "completed:interrupted"};
        EXPECT_EQ(listener.words, mode == Fake::Reports::Inline ? all : QStringList{});
        time.runDue();
        EXPECT_EQ(listener.words, all);

        listener.words.clear();
        fake.autoFinishSeconds = 2;
        fake.speak("三", &listener);
        time.advance(1.999);
        EXPECT_EQ(listener.words, QStringList{"began"});
        time.advance(0.001);
        EXPECT_EQ(listener.words, (QStringList{"began", "completed"}));
        EXPECT_FALSE(fake.isSpeaking());
        EXPECT_EQ(fake.spoken, (QStringList{"一", "二", "三"}));
    }
}

} // namespace
