// A flood of new-bid pushes while a card is up: 1,000 pushes whose voice text is 250,000
// characters each, delivered as the push channel delivers them (PushCenter -> the shell's push
// routing -> the router -> the pop-up's queue), the event loop turning every 50 pushes. What
// counts is the memory: the pop-up keeps only the newest bids that a merchant can still work
// through, so the process stays small however many come.
//
//   bench_popup_flood --benchmark_counters_tabular=true
//
// Target: the process stays under 300 MB (peak_rss_mb, the high-water mark of the process so
// far, Qt's own start included); waiting is the number of bids left in the queue. The second
// run lifts the queue's bound, to show what the bound saves (run it alone to see it alone:
// --benchmark_filter=bounded:0).

#include "BenchMain.h"
#include "grab/GrabRegistration.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"

#include "ui/pages/PushRouting.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/integration/BelvixIntegration.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Debug.h"
#include "kit/core/Registry.h"
#include "kit/push/PushCenter.h"
#include "kit/push/PushReceiver.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "support/FakeSpeechEngine.h"
#include "support/ManualLifecycle.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPushes = 1000;
constexpr int kVoiceCharacters = 250000;

class FloodPage : public ZQBaseViewController {};

class FloodShell : public kit::PushReceiver {
public:
    void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override
    {
        PushRouting::shared()->didReceivePush(payload, qint64(state));
    }
};

// A field of /proc/self/status ("VmHWM", "VmRSS") in MB.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

QVariantMap floodPayload(int n, const QString &voice)
{
    const QVariantMap info{{"bidId", QString::number(900000 + n)}, {"displayType", "7"}, {"title", "搬家服务"},
                           {"fee", "15元"}, {"originalFee", "30"}, {"attriArray", QVariantList()}, {"perLineNum", QVariantList()}};
    return {{"aps", QVariantMap{{"alert", "新订单"}}},
            {"extMap", QVariantMap{{"type", 100}, {"pushTime", "2026-03-01 10:00:00"},
                                   {"detail", QVariantMap{{"voice", voice}, {"info", info}}}}}};
}

void BM_FloodOfLongPushes(benchmark::State &state)
{
    const bool bounded = state.range(0) != 0;
    ZQMessageQueue::sharedInstance().setCapacity(bounded ? ZQMessageQueue::kMaxPendingBids : 0);
    kit::test::TempRoot root;
    kit::test::ManualLifecycle life; // in front
    // Receipts go to a closed loopback port and fail at once.
    auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
    settings->businessBase = QStringLiteral("http://127.0.0.1:9");
    ServerSettings::replace(settings);
    kit::SpeechEngine::replace(std::make_shared<kit::test::FakeSpeechEngine>());
    registerGrab();
    kit::Window window;
    auto nav = std::make_shared<kit::NavigationController>(kit::make<FloodPage>());
    window.setRootPage(nav);
    window.makeKeyAndVisible();
    ZQBiddingTools::setCurrentPageProvider([&nav]() -> kit::Page * { return nav->topPage(); });
    FloodShell shell;
    kit::PushCenter push;
    push.setReceiver(&shell);

    for (auto _ : state) {
        for (int n = 0; n < kPushes; ++n) {
            // Each push brings its own text, as each arrives from the wire.
            QString voice(kVoiceCharacters, QChar(u'单'));
            voice[0] = QChar(u'0' + n % 10);
            push.deliver(floodPayload(n, voice));
            if (n % 50 == 49) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    const auto mediator = ZQBiddingAlertWindowWrapper::sharedInstance()->imediator();
    if (!mediator->isShow()) state.SkipWithError("no card came up");
    state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
    state.counters["rss_mb"] = statusMegabytes("VmRSS");
    state.counters["waiting"] = double(ZQMessageQueue::sharedInstance().size());
    mediator->shutDownWindow();
    ZQBiddingTools::setCurrentPageProvider(nullptr);
    ZQMessageQueue::sharedInstance().setCapacity(ZQMessageQueue::kMaxPendingBids);
}
BENCHMARK(BM_FloodOfLongPushes)->ArgName("bounded")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
