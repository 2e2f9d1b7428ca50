#include "app/OwedMessagesAtQuit.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/windows/Window.h"

#include <cstdio>

namespace {
qint64 owedMessages() { return ZQBiddingSettingManager::sharedManager()->owedMessageCount(); }
} // namespace

const QString OwedMessagesAtQuit::kQuestionTitle = QStringLiteral("新消息尚未保存");
const QString OwedMessagesAtQuit::kQuitButton = QStringLiteral("仍然退出");
const QString OwedMessagesAtQuit::kStayButton = QStringLiteral("暂不退出");

QString OwedMessagesAtQuit::question(qint64 count)
{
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
                                      kQuestionTitle, question(owedMessages()), {kQuitButton, kStayButton}, -1,
                                      [answer](int index) { answer(index == 0); });
                              }});
}

void OwedMessagesAtQuit::lastTry()
{
    const auto owing = ZQBiddingSettingManager::sharedManager()->historiesOwingMessages();
    if (owing.isEmpty()) return;
    for (const auto &history : owing) history->writeOwedMessages();
    const qint64 lost = owedMessages();
    if (lost == 0) return;
    std::fputs(QStringLiteral("belvix: %1 new message(s) could not be saved (is the disk full?) and are lost\n")
                   .arg(lost)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
}
