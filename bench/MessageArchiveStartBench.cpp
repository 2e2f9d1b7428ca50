// What a start spends on a signed-in merchant's stored messages before the main page: the check of
// the data files (DataFilesCheck), then the load of his settings and message history, as
// prepareApplication does them; with 1,000, 10,000 and 50,000 grab results in the archive (about
// 110 bytes each as stored, as real ones are), and with none or five more in its journal (a start
// after messages came: the load writes the archive whole). The counter per_message is the time
// divided by the messages of the archive.
//
//   taskset -c 2 bench_MessageArchiveStartBench --benchmark_min_time=1
//
// Each file is decoded once per start; the time grows with the history only as its decoding does.

#include "BenchMain.h"
#include "foundation/account/DataFilesCheck.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/messages/MessageJournal.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kUserId = QStringLiteral("10001");

QVariantMap grabResult(int i)
{
    return {{QStringLiteral("time"), QStringLiteral("2026-01-01 10:00:00")},
            {QStringLiteral("message"), QStringLiteral("抢单成功！装修 北京市朝阳区 订单%1").arg(i)},
            {QStringLiteral("success"), 1},
            {QStringLiteral("orderId"), QString::number(660000 + i)}};
}

// A data folder whose user history names the merchant, with `count` grab results in his archive.
void writeDataFolder(int count)
{
    kit::Archive::write(ZQBiddingUserHistory::userHistoryPath(),
                        {{QStringLiteral("userHistoryCurrentUser"), QVariantMap{{QStringLiteral("userId"), kUserId}}}});
    kit::Archive::write(ZQBiddingUserSetting::settingFilePath(kUserId),
                        {{QStringLiteral("ZQUserSettingDictionaryKey"),
                          QVariantMap{{QStringLiteral("ZQUserSettingMessageDetainKey"), count}}}});
    QVariantList detain;
    detain.reserve(count);
    for (int i = count - 1; i >= 0; --i) detain.append(grabResult(i));
    kit::Archive::write(ZQBiddingMessageHistory::messageHistoryPath(kUserId),
                        {{QStringLiteral("ZQMessageHistoryDictionaryKey"),
                          QVariantMap{{QStringLiteral("ZQMessageHistoryDetainKey"), detain},
                                      {QStringLiteral("ZQMessageHistoryCountDownKey"), QVariantList()},
                                      {QStringLiteral("ZQMessageHistorySystemKey"), QVariantList()}}}});
}

// Arguments: the grab results in the archive; the messages filed since it was last written whole
// (in its journal, which the load folds into the archive: written whole, to the disk).
void BM_CheckAndLoadMessages(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int journalled = int(state.range(1));
    QTemporaryDir root;
    kit::Paths::setRoot(root.path());
    writeDataFolder(count);
    const QString archive = ZQBiddingMessageHistory::messageHistoryPath(kUserId);
    const QByteArray archived = kit::Paths::readFile(archive).bytes;
    for (auto _ : state) {
        state.PauseTiming();
        if (journalled > 0) {
            kit::Paths::writePrivateFile(archive, archived);
            MessageJournal journal(archive + QStringLiteral(".journal"));
            for (int i = 0; i < journalled; ++i) journal.append(ZQPushTypeDetain, grabResult(count + i));
        }
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        state.ResumeTiming();

        // What one start does, in its order.
        DataFilesCheck::run();
        SessionBoard::shared()->update([](Session &s) { s.userId = kUserId; });
        auto settings = ZQBiddingUserSetting::resumeSetting();
        auto history = ZQBiddingMessageHistory::resumeMessageHistory(settings);

        // Not the start's: the history lives on in the program.
        state.PauseTiming();
        const bool loaded = history->getMessageHistory(ZQPushTypeDetain)->size() == count + journalled;
        history.reset();
        settings.reset();
        SessionBoard::shared()->update([](Session &s) { s.userId.clear(); });
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the archive did not load");
            break;
        }
    }
    state.counters["per_message"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    kit::UnreadableFiles::replace(nullptr);
    kit::Paths::setRoot(QString());
}
BENCHMARK(BM_CheckAndLoadMessages)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 5}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
