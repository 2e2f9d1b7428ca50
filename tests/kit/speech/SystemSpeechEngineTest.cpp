#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/speech/QtSpeechBackend.h"
#include "kit/speech/SilentSpeechBackend.h"
#include "kit/speech/SystemSpeechEngine.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/RecordingSpeechListener.h"

#include <QTextToSpeech>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace kit;

namespace {

using Listener = test::RecordingSpeechListener;

// A backend the test scripts: it records what it is told and reports when the test says so.
struct ScriptedBackend : SpeechBackend {
    struct Script {
        QStringList calls; // "say 1 text", "stop", "volume 0.5", "voice x"
        Reports reports;
    };
    explicit ScriptedBackend(std::shared_ptr<Script> s) : script(std::move(s)) {}
    void setReports(Reports r) override { script->reports = std::move(r); }
    void say(quint64 id, const QString &text) override { script->calls << QStringLiteral("say %1 %2").arg(id).arg(text); }
    void stop() override { script->calls << "stop"; }
    void setVolume(double v) override { script->calls << QStringLiteral("volume %1").arg(v); }
    void setPreferredVoice(const QString &n) override { script->calls << "voice " + n; }
    QString description() const override { return "scripted"; }
    std::shared_ptr<Script> script;
};

class SystemSpeech : public ::testing::Test {
protected:
    void began(quint64 id) { script->reports.began(id); }
    void finished(quint64 id, const Error &e = {}) { script->reports.finished(id, e); }
    QStringList calls() { return std::exchange(script->calls, {}); }
    // Runs the event loop's turns after which the engine hands an utterance over.
    static void handedOver() { test::drainEvents(); }

    test::ManualTime time;
    std::shared_ptr<ScriptedBackend::Script> script = std::make_shared<ScriptedBackend::Script>();
    SystemSpeechEngine engine{[s = script] { return std::make_unique<ScriptedBackend>(s); }};
    Listener listener;
};

TEST_F(SystemSpeech, ReportsEachUtteranceOnceInOrderAndOnALaterTurn)
{
    engine.speak("您有新的订单", &listener);
    EXPECT_TRUE(engine.isSpeaking());
    handedOver();
    EXPECT_EQ(calls(), QStringList{"say 1 您有新的订单"});
    began(1);
    began(1); // said twice: heard once
    EXPECT_TRUE(listener.words.isEmpty()); // never from inside the backend's report
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"began"});
    finished(1);
    finished(1);
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"completed"});
    EXPECT_FALSE(engine.isSpeaking());

    // A failure of the engine completes the utterance as failed.
    engine.speak("第二条", &listener);
    finished(2, Error{kSpeechErrorDomain, SpeechFailed, "bad input", {}});
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"completed:failed"});
}

TEST_F(SystemSpeech, AReplacedOrStoppedUtteranceCompletesAsInterruptedAndWhatComesLaterAboutItIsDropped)
{
    engine.speak("第一条", &listener);
    handedOver();
    began(1);
    engine.speak("第二条", &listener); // replaces the first
    handedOver();
    EXPECT_EQ(calls(), (QStringList{"say 1 第一条", "stop", "say 2 第二条"}));
    finished(1); // late news of the first
    began(2);
    time.runDue();
    EXPECT_EQ(listener.take(), (QStringList{"began", "completed:interrupted", "began"}));

    engine.stop();
    engine.stop();
    finished(2);
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"completed:interrupted"});
    EXPECT_EQ(calls(), QStringList{"stop"});

    // Stopped before the engine began: completed without a "began".
    engine.speak("第三条", &listener);
    handedOver();
    engine.stop();
    began(3);
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"completed:interrupted"});
    EXPECT_EQ(calls(), (QStringList{"say 3 第三条", "stop"}));

    // Replaced or stopped before it was handed over: never said, and nothing was to stop.
    engine.speak("第四条", &listener);
    engine.speak("第五条", &listener);
    engine.speak("第六条", &listener);
    engine.stop();
    handedOver();
    time.runDue();
    EXPECT_EQ(listener.take(), (QStringList{"completed:interrupted", "completed:interrupted", "completed:interrupted"}));
    EXPECT_TRUE(calls().isEmpty());
}

// A new bid's card is drawn before the voice is handed to the speech thread: waking that thread
// on a busy processor would hold the card's frame back.
TEST_F(SystemSpeech, HandsAnUtteranceOverAfterTheFrameThatIsDue)
{
    struct Card : QWidget {
        explicit Card(QStringList *calls) : calls(calls) {}
        void paintEvent(QPaintEvent *) override { *calls << "frame"; }
        QStringList *calls;
    } card(&script->calls);
    card.resize(100, 100);
    card.show();
    test::drainEvents();
    script->calls.clear();

    card.update();
    engine.speak("新订单", &listener);
    EXPECT_TRUE(calls().isEmpty());
    handedOver();
    EXPECT_EQ(calls(), (QStringList{"frame", "say 1 新订单"}));
}

TEST_F(SystemSpeech, AListenerThatSpeaksFromItsCompletionHearsTheNextUtteranceAfterIt)
{
    int rounds = 0;
    listener.onCompleted = [&] {
        if (++rounds == 1) engine.speak("下一条", &listener);
    };
    engine.speak("第一条", &listener);
    handedOver();
    began(1);
    finished(1);
    time.runDue();
    handedOver();
    began(2);
    time.runDue();
    EXPECT_EQ(listener.take(), (QStringList{"began", "completed", "began"}));
}

TEST_F(SystemSpeech, AGoneListenerHearsNothingAndAnEmptyTextCompletesAtOnce)
{
    {
        Listener gone;
        engine.speak("第一条", &gone);
        handedOver();
        began(1);
    }
    time.runDue(); // nothing to deliver to

    engine.speak("  ", &listener);
    handedOver();
    EXPECT_EQ(calls(), (QStringList{"say 1 第一条", "stop"}));
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"completed"});
    EXPECT_FALSE(engine.isSpeaking());
}

TEST_F(SystemSpeech, AnUtteranceTheBackendNeverEndsFailsAtItsDeadline)
{
    const QString text = QStringLiteral("没有回音");
    engine.speak(text, &listener);
    handedOver();
    began(1);
    time.advance(SystemSpeechEngine::deadlineFor(text) - 0.001);
    EXPECT_EQ(listener.take(), QStringList{"began"});
    time.advance(0.001);
    EXPECT_EQ(listener.take(), QStringList{"completed:failed"});
    EXPECT_EQ(calls(), (QStringList{"say 1 没有回音", "stop"}));
}

TEST_F(SystemSpeech, ABackendThatCannotSpeakHandsTheUtteranceToTheSilentOne)
{
    engine.speak("您有新的订单", &listener); // 6 characters: 1.5 s silently
    handedOver();
    finished(1, Error{kSpeechErrorDomain, SpeechFailed, "No audio device", {{"unusable", true}}});
    EXPECT_EQ(engine.description(), "silent");
    time.runDue();
    EXPECT_EQ(listener.take(), QStringList{"began"});
    time.advance(1.499);
    EXPECT_TRUE(listener.words.isEmpty());
    time.advance(0.001);
    EXPECT_EQ(listener.take(), QStringList{"completed"});

    // From then on everything is spoken silently.
    engine.speak("好", &listener);
    handedOver();
    time.advance(SilentSpeechBackend::durationOf("好"));
    EXPECT_EQ(listener.take(), (QStringList{"began", "completed"}));
    EXPECT_EQ(calls(), QStringList{"say 1 您有新的订单"});
}

TEST_F(SystemSpeech, InitialisesOnceAndPassesVolumeAndVoiceToTheBackend)
{
    EXPECT_TRUE(engine.initialize("appid=c7e1f0d2"));
    EXPECT_FALSE(engine.initialize("appid=other"));
    EXPECT_EQ(engine.configuration(), "appid=c7e1f0d2");
    engine.setSetting(SpeechSetting::EngineKind, "cloud");
    engine.setSetting(SpeechSetting::Volume, "50");
    engine.setSetting(SpeechSetting::Voice, "xiaoyan");
    EXPECT_TRUE(calls().isEmpty()); // the backend is made on the first utterance
    engine.speak("好", &listener);
    handedOver();
    EXPECT_EQ(calls(), (QStringList{"volume 0.5", "voice xiaoyan", "say 1 好"}));
    engine.setSetting(SpeechSetting::Volume, "150");
    EXPECT_EQ(calls(), (QStringList{"volume 1", "voice xiaoyan"}));
    // Set again before the next utterance, as the pop-up does: the backend hears nothing.
    engine.setSetting(SpeechSetting::Volume, "150");
    engine.setSetting(SpeechSetting::Voice, "xiaoyan");
    engine.setSetting(SpeechSetting::EngineKind, "cloud");
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(engine.setting(SpeechSetting::EngineKind), "cloud");
}

TEST_F(SystemSpeech, PrepareMakesTheBackendOnceOnALaterTurnAndSpeakingUsesIt)
{
    int made = 0;
    const auto counted = [&] {
        ++made;
        return std::make_unique<ScriptedBackend>(script);
    };
    {
        SystemSpeechEngine prepared(counted);
        prepared.setSetting(SpeechSetting::Volume, "50");
        prepared.prepare();
        prepared.prepare();
        EXPECT_EQ(made, 0) << "never inside prepare()";
        test::drainEvents();
        EXPECT_EQ(made, 1);
        EXPECT_EQ(prepared.description(), "scripted");
        EXPECT_EQ(calls(), QStringList{"volume 0.5"}) << "the settings so far go to it";
        prepared.speak("好", &listener);
        handedOver();
        EXPECT_EQ(calls(), QStringList{"say 1 好"});
        EXPECT_EQ(made, 1);
    }
    // A speak() before the prepared turn makes the backend itself; the turn then makes no other.
    made = 0;
    SystemSpeechEngine early(counted);
    early.prepare();
    early.speak("好", &listener);
    test::drainEvents();
    EXPECT_EQ(made, 1);
    // An engine gone before its prepared turn leaves nothing behind to run.
    {
        SystemSpeechEngine gone(counted);
        gone.prepare();
    }
    test::drainEvents();
    EXPECT_EQ(made, 1);
}

TEST(QtSpeechBackend, ChoosesTheNamedVoiceElseMandarinElseAnyChineseButNeverAnother)
{
    using V = QtSpeechBackend::VoiceInfo;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale cn(QLocale::Chinese, QLocale::China);
    const QLocale tw(QLocale::Chinese, QLocale::Taiwan);
    const struct {
        const char *name;
        QList<V> voices;
        QString preferred;
        int chosen;
    } rows[] = {
        {"none", {}, "xiaoyan", -1},
        {"named", {{"slt", us}, {"huihui", tw}, {"XiaoYan", cn}}, "xiaoyan", 2},
        {"named but not Chinese", {{"XiaoYan", us}, {"huihui", cn}}, "xiaoyan", 1},
        {"zh-CN before other Chinese", {{"slt", us}, {"hanhan", tw}, {"huihui", cn}}, "xiaoyan", 2},
        {"Chinese by locale", {{"slt", us}, {"hanhan", tw}}, "xiaoyan", 1},
        {"Mandarin by name", {{"slt", us}, {"Mandarin (female)", us}}, "", 1},
        {"no Chinese voice: none", {{"slt", us}, {"rms", us}}, "xiaoyan", -1},
    };
    for (const auto &row : rows) EXPECT_EQ(QtSpeechBackend::chooseVoice(row.voices, row.preferred), row.chosen) << row.name;
}

// Making a speaker tries the system's engines one by one (each may take seconds to load on a
// busy machine); a thread asked to stop, as the app's end asks the speech thread, tries none.
TEST(QtSpeechBackend, AThreadAskedToStopTriesNoEngine)
{
    QStringList engines = QTextToSpeech::availableEngines();
    engines.removeAll(QStringLiteral("mock"));
    engines.removeAll(QStringLiteral("speechd"));
    if (engines.isEmpty()) GTEST_SKIP() << "no speech engine here";
    for (const bool ending : {false, true}) {
        QStringList tried;
        setDebugSink([&tried](const QString &line) {
            if (line.startsWith(QLatin1String("speech: "))) tried << line;
        });
        setDebugEnabled(true);
        Worker speech(QStringLiteral("speech in test"));
        speech.start();
        if (ending) speech.thread()->requestInterruption();
        speech.postAndWait([] { (void)QtSpeechBackend::create(); });
        setDebugEnabled(false);
        setDebugSink(nullptr);
        EXPECT_EQ(tried.isEmpty(), ending) << (ending ? "ending: " : "starting: ") << qPrintable(tried.join(u'|'));
    }
}

// The engine this machine has, whatever it is (a system engine with sound, one without an
// audio device, none): one utterance still ends in exactly one completion after at most one
// "began".
TEST(SystemSpeechEngineHere, SpeaksOneUtteranceToItsSingleCompletion)
{
    test::ManualTime time;
    SystemSpeechEngine engine;
    Listener listener;
    const QString text = QStringLiteral("一");
    engine.speak(text, &listener);
    test::waitFor([&] {
        time.runDue();
        return listener.words.contains("completed") || engine.description() == "silent";
    }, 10000);
    std::cout << "[ speech   ] speaking with: " << qPrintable(engine.description()) << std::endl;
    time.advance(SystemSpeechEngine::deadlineFor(text));
    test::drainEvents();
    time.runDue();
    EXPECT_EQ(listener.words.count(QStringLiteral("began")), listener.words.size() - 1) << qPrintable(listener.words.join(' '));
    ASSERT_FALSE(listener.words.isEmpty());
    EXPECT_TRUE(listener.words.last().startsWith("completed")) << qPrintable(listener.words.join(' '));
    EXPECT_LE(listener.words.size(), 2);
}

} // namespace
