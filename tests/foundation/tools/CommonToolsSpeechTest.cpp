/*
 * Checks that speaking through the common tools sets up the engine once with the configured app id
 * and repeats the same four settings before each utterance. Listener events are reported only when
 * the manual clock runs.
 */
#include "foundation/account/ClientSettings.h"
#include "foundation/tools/OVCommonTools.h"
#include "support/FakeSpeechEngine.h"
#include "support/ManualTime.h"
#include "support/RecordingSpeechListener.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

namespace {

TEST(CommonToolsSpeech, SetsTheEngineUpOnceThenSpeaksWithItsParametersAndStops)
{
    kit::test::ManualTime time;
    auto engine = std::make_shared<kit::test::FakeSpeechEngine>();
    kit::test::ScopedService<kit::SpeechEngine> scoped(engine);
    kit::test::RecordingSpeechListener listener;

    OVCommonTools::speech("您有新的订单", &listener);
    OVCommonTools::speech("第二条", &listener);
    OVCommonTools::stopSpeech();
    const QStringList settings{"set engine cloud", "set volume 50", "set voice xiaoyan", "set recording "};
    const QStringList expected = QStringList{"initialize appid=" + ClientSettings::shared()->speechAppId} + settings
                               + QStringList{"speak 您有新的订单"} + settings + QStringList{"speak 第二条", "stop"};
    EXPECT_EQ(engine->log, expected);
    EXPECT_EQ(ClientSettings::shared()->speechAppId, "c7e1f0d2");

    // Listener events arrive only once due work runs, and both utterances end as interrupted.
    time.runDue();
    EXPECT_EQ(listener.words, (QStringList{"began", "completed:interrupted", "began", "completed:interrupted"}));
}

} // namespace
