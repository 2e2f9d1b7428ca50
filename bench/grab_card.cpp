// A new bid from its push to the card on screen: the payload is delivered as the push channel
// delivers it (PushCenter -> the shell's push routing -> the router -> the pop-up), the card of
// its kind is made, filled and laid out, and the window is drawn. The pop-up is closed between
// iterations, outside the timing. The seven kinds take turns.
//
//   bench_grab_card --benchmark_counters_tabular=true
//
// Target: 16 ms or less per bid (one frame at 60 frames a second).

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
#include "kit/core/Registry.h"
#include "kit/push/PushCenter.h"
#include "kit/push/PushReceiver.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "support/FakeSpeechEngine.h"
#include "support/ManualLifecycle.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

class Page : public ZQBaseViewController {};

// The shell's part: every notification to the installed push routing.
class Shell : public kit::PushReceiver {
public:
    void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override
    {
        PushRouting::shared()->didReceivePush(payload, qint64(state));
    }
};

QVariantMap payloadOf(int displayType, int n)
{
    QVariantMap info{{"bidId", QString::number(880000 + n)}, {"displayType", QString::number(displayType)},
                     {"title", "新房装修"}, {"fee", "15"}, {"originalFee", "30"}};
    switch (displayType) {
    case 1: info.insert({{"space", "120平米"}, {"budget", "8-12万"}, {"type", "半包"}, {"location", "北京市朝阳区望京"}}); break;
    case 2: info.insert({{"registerType", "个体工商户"}, {"business", "餐饮服务"}, {"location", "上海市浦东新区张江"}}); break;
    case 3:
        info.insert({{"registerType", "有限责任公司"}, {"registerLocation", "深圳市南山区"}, {"business", "软件开发"},
                     {"proxyTally", "需要代理记账"}, {"isProxyLocation", "1"}});
        break;
    case 4: info.insert({{"consultCategory", "餐饮加盟"}, {"budget", "20-50万"}, {"investKeywords", "奶茶"}, {"investIndusty", "餐饮"}}); break;
    case 5:
        info.insert({{"serviceType", "住家保姆"}, {"employTime", "长期"}, {"age", "30-45岁"}, {"experience", "三年以上"},
                     {"startTime", "2026-04-01"}, {"location", "杭州市西湖区"}});
        break;
    case 6:
        info.insert({{"serviceType", "开荒保洁"}, {"cleanSpace", "140平米"}, {"age", "不限"}, {"needTools", "自带工具"},
                     {"serveTime", "周六上午"}, {"location", "成都市武侯区"}});
        break;
    default: {
        QVariantList rows;
        for (const char *key : {"服务类型", "预约时间", "服务地址", "客户备注"})
            rows << QVariantMap{{"attriKey", key}, {"attriValue", "南京市鼓楼区湖南路"}, {"attriType", "0"}, {"attriFontSize", ""},
                                {"attriKeyColor", "808080"}, {"attriValueColor", "333333"}};
        info.insert({{"attriArray", rows}, {"perLineNum", QVariantList{2, 1, 1}}});
        break;
    }
    }
    return {{"aps", QVariantMap{{"alert", "新订单"}}},
            {"extMap", QVariantMap{{"type", 100}, {"pushTime", "2026-03-01 10:00:00"},
                                   {"detail", QVariantMap{{"voice", "新订单"}, {"info", info}}}}}};
}

struct Screen {
    Screen()
    {
        // Receipts go to a closed loopback port and fail at once, off the timing.
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:9");
        ServerSettings::replace(settings);
        kit::SpeechEngine::replace(speech);
        registerGrab();
        nav = std::make_shared<kit::NavigationController>(kit::make<Page>());
        window.setRootPage(nav);
        window.makeKeyAndVisible();
        ZQBiddingTools::setCurrentPageProvider([this]() -> kit::Page * { return nav->topPage(); });
        push.setReceiver(&shell);
    }
    void draw()
    {
        QPainter painter(&frame);
        window.render(&painter);
    }

    kit::test::TempRoot root;
    kit::test::ManualLifecycle life; // in front
    std::shared_ptr<kit::test::FakeSpeechEngine> speech = std::make_shared<kit::test::FakeSpeechEngine>();
    kit::Window window;
    std::shared_ptr<kit::NavigationController> nav;
    Shell shell;
    kit::PushCenter push;
    QImage frame{375, 667, QImage::Format_ARGB32_Premultiplied};
};

Screen &screen()
{
    static Screen *s = new Screen; // one window for all benchmarks
    return *s;
}

void closePopUp()
{
    ZQBiddingAlertWindowWrapper::sharedInstance()->imediator()->shutDownWindow();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_PushToCardOnScreen(benchmark::State &state)
{
    Screen &s = screen();
    // Fonts, images and the first layouts of each kind are made once in the app's life; not
    // counted here.
    for (int kind = 1; kind <= 7; ++kind) {
        s.push.deliver(payloadOf(kind, 0));
        s.draw();
        closePopUp();
    }
    int n = 0;
    double worst = 0;
    double total = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const QVariantMap payload = payloadOf(n % 7 + 1, n);
        clock.start();
        s.push.deliver(payload);
        s.draw();
        const double ms = clock.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        total += ms;
        ++n;

        state.PauseTiming();
        const auto mediator = ZQBiddingAlertWindowWrapper::sharedInstance()->imediator();
        if (!mediator->isShow() || !mediator->subview()) state.SkipWithError("no card came up");
        closePopUp();
        state.ResumeTiming();
    }
    state.counters["mean_ms"] = n ? total / n : 0;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_PushToCardOnScreen)->Iterations(140)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
