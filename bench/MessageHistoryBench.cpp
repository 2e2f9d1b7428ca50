// Filing one message in the message history (grab results, contact reminders): what a push costs
// the main thread when the history already holds many messages, the unread counter's save
// included. Each message is about the size of a real grab result.
//
//   taskset -c 2 bench_MessageHistoryBench --benchmark_min_time=1
//
// Target: at most 2 ms per message with 10,000 stored, and no more than with 100 stored (the
// cost of one message does not grow with the history).

#include "BenchMain.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/core/Registry.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<ZQMessageModel> grabResult(int i, int textLength)
{
    auto m = kit::make<ZQMessageModel>();
    m->setMessageType(ZQPushTypeDetain);
    QString text = QStringLiteral("抢单成功！\n装修  100平米  5-10万  全包  2026-03-01  北京市朝阳区某某路%1号\n系统扣费￥30\n订单编号%1").arg(i);
    if (text.size() < textLength) text += QString(textLength - text.size(), QChar(u'详'));
    m->setContentDic({{QStringLiteral("time"), QStringLiteral("2026-01-01 10:00:00")},
                      {QStringLiteral("message"), text},
                      {QStringLiteral("success"), 1},
                      {QStringLiteral("orderId"), QString::number(660000 + i)}});
    return m;
}

// Arguments: messages stored before the timing, characters of each message's text, whether the
// unread counter is raised (and saved) as the app does.
void BM_FileOneMessage(benchmark::State &state)
{
    const int stored = int(state.range(0));
    const int textLength = int(state.range(1));
    const bool counted = state.range(2) != 0;
    QTemporaryDir root;
    kit::Paths::setRoot(root.path());
    SessionBoard::shared()->update([](Session &s) { s.userId = QStringLiteral("10001"); });
    {
        // The stored messages, as the history's archive holds them after a load.
        QVariantList detain;
        for (int i = stored - 1; i >= 0; --i) detain.append(grabResult(i, textLength)->contentDic());
        kit::Archive::write(ZQBiddingMessageHistory::messageHistoryPath(),
                            {{QStringLiteral("ZQMessageHistoryDictionaryKey"), QVariantMap{{QStringLiteral("ZQMessageHistoryDetainKey"), detain}}}});
    }
    auto history = ZQBiddingMessageHistory::resumeMessageHistory(counted ? ZQBiddingUserSetting::resumeSetting() : nullptr);
    int i = stored;
    for (auto _ : state) history->addNewMessageWithModel(grabResult(i++, textLength));
    state.counters["stored"] = double(stored);
    SessionBoard::shared()->update([](Session &s) { s.userId.clear(); });
}
BENCHMARK(BM_FileOneMessage)
    ->Args({100, 60, 1})
    ->Args({5000, 60, 1})
    ->Args({10000, 60, 1})
    ->Args({10000, 4000, 1})
    ->Args({100, 60, 0})
    ->Args({10000, 60, 0})
    ->Args({10000, 4000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
