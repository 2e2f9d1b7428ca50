#include "app/OwedMessagesAtQuit.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/OwedSave.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/windows/Window.h"

#include <cstdio>

namespace {
qint64 owedMessages() { return ZQBiddingSettingManager::sharedManager()->owedMessageCount(); }

// Why the first history that owes messages could not write them.
kit::Paths::WriteFailure owedBecause()
{
    const auto owing = ZQBiddingSettingManager::sharedManager()->historiesOwingMessages();
    return owing.isEmpty() ? kit::Paths::WriteFailure() : owing.first()->writeFailure();
}
} // namespace

const QString OwedMessagesAtQuit::kQuestionTitle = QStringLiteral("新消息尚未保存");
const QString OwedMessagesAtQuit::kQuitButton = QStringLiteral("仍然退出");
const QString OwedMessagesAtQuit::kStayButton = QStringLiteral("暂不退出");

QString OwedMessagesAtQuit::question(qint64 count, const kit::Paths::WriteFailure &failure)
{
    if (failure.isRefusedByPlace())
        return QStringLiteral("无法写入 %1（%2），还有 %3 "
                              "条新消息尚未保存，现在退出将会丢失。请检查它的所有者和权限，改正后消息会自动保存。")
            .arg(failure.path, failure.reason, QString::number(count));
    return QStringLiteral(
               "磁盘空间不足，还有 %1 条新消息尚未保存，现在退出将会丢失。请清理磁盘空间，空间恢复后消息会自动保存。")
        .arg(count);
}

OwedMessagesAtQuit::OwedMessagesAtQuit(kit::Window *window)
{
    if (!window) return;
    window->addCloseQuestion({[] { return owedMessages() > 0; },
                              [](std::function<void(bool)> answer) {
                                  // Only a deliberate choice quits: Enter stays (the second button
                                  // is the preferred one), Escape picks nothing.
                                  kit::DialogPresenter::shared()->showPopup(
                                      kQuestionTitle, question(owedMessages(), owedBecause()),
                                      {kQuitButton, kStayButton}, -1, [answer](int index) { answer(index == 0); });
                              }});
}

void OwedMessagesAtQuit::lastTry()
{
    // Everything owed: the messages, their unread counters, a sign-in or sign-out.
    OwedSave::retryAll();
    const qint64 lost = owedMessages();
    if (lost == 0) return;
    const kit::Paths::WriteFailure failure = owedBecause();
    const QString why = failure.isRefusedByPlace()
                            ? QStringLiteral("cannot write to %1: %2").arg(failure.path, failure.reason)
                            : QStringLiteral("is the disk full?");
    std::fputs(QStringLiteral("belvix: %1 new message(s) could not be saved (%2) and are lost\n")
                   .arg(QString::number(lost), why)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
}
