/*
 * Guards against losing data that still waits to be saved. A close question on the window asks
 * before closing while anything is owed, and lastTry() retries every owed save once and prints
 * what remains. question() and lostLine() build the window text and the stderr line from the same
 * OwedSaves fields, in a fixed order. Each names the cause: a place refusing writes, with its path
 * and reason, or otherwise a full disk.
 */
#include "app/OwedMessagesAtQuit.h"

#include "foundation/storage/OwedSave.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/windows/Window.h"

#include <QStringList>

#include <cstdio>

namespace {
ZQBiddingSettingManager::OwedSaves owedNow() { return ZQBiddingSettingManager::sharedManager()->owedSaves(); }

// "a、b和c"
QString listed(const QStringList &items, const QString &comma, const QString &lastJoin)
{
    // With no items, value(0) gives an empty string. With {a,b,c}, the comma "、" and the join "和",
    // the result is "a、b和c".
    if (items.size() < 2) return items.value(0);
    return items.mid(0, items.size() - 1).join(comma) + lastJoin + items.last();
}
} // namespace

const QString OwedMessagesAtQuit::kQuestionTitle = QStringLiteral("数据尚未保存");
const QString OwedMessagesAtQuit::kQuitButton = QStringLiteral("仍然退出");
const QString OwedMessagesAtQuit::kStayButton = QStringLiteral("暂不退出");

QString OwedMessagesAtQuit::question(const ZQBiddingSettingManager::OwedSaves &owed)
{
    QStringList items;
    // Messages alone carry a count. The other items are flags and are named without a number.
    if (owed.messages > 0) items << QStringLiteral("%1 条新消息").arg(owed.messages);
    if (owed.removals) items << QStringLiteral("消息的删除");
    if (owed.unreadCounts) items << QStringLiteral("未读消息数");
    if (owed.serviceMode) items << QStringLiteral("服务模式设置");
    if (owed.signIn) items << QStringLiteral("登录状态");
    const QString what = listed(items, QStringLiteral("、"), QStringLiteral("和"));
    // New messages alone keep the words the merchant knows: "the messages are saved".
    const QString saved = items.size() == 1 && owed.messages > 0 ? QStringLiteral("消息会自动保存") : QStringLiteral("会自动保存");
    // A blank only before a number, as between the other words and a count.
    const QString owedYet = (owed.messages > 0 ? QStringLiteral("还有 ") : QStringLiteral("还有")) + what;
    const kit::Paths::WriteFailure &failure = owed.failure;
    // For example, with 3 messages owed and a refused path, the text reads "还有 3 条新消息" followed by
    // the path and reason.
    if (failure.isRefusedByPlace())
        return QStringLiteral("无法写入 %1（%2），%3尚未保存，现在退出将会丢失。请检查它的所有者和权限，改正后%4。")
            .arg(failure.path, failure.reason, owedYet, saved);
    return QStringLiteral("磁盘空间不足，%1尚未保存，现在退出将会丢失。请清理磁盘空间，空间恢复后%2。").arg(owedYet, saved);
}

QString OwedMessagesAtQuit::lostLine(const ZQBiddingSettingManager::OwedSaves &owed)
{
    QStringList items;
    if (owed.messages > 0) items << QStringLiteral("%1 new message(s)").arg(owed.messages);
    if (owed.removals) items << QStringLiteral("the messages deleted from a list (they come back at the next start)");
    if (owed.unreadCounts) items << QStringLiteral("the unread counts");
    if (owed.serviceMode) items << QStringLiteral("the service mode");
    if (owed.signIn) items << QStringLiteral("the sign-in state");
    const kit::Paths::WriteFailure &failure = owed.failure;
    const QString why = failure.isRefusedByPlace()
                            ? QStringLiteral("cannot write to %1: %2").arg(failure.path, failure.reason)
                            : QStringLiteral("is the disk full?");
    // Only a lone service mode or sign-in item takes "is". A lone message count, unread counts or
    // removals still take "are".
    const bool one = items.size() == 1 && (owed.serviceMode || owed.signIn);
    return QStringLiteral("%1 could not be saved (%2) and %3 lost")
        .arg(listed(items, QStringLiteral(", "), QStringLiteral(" and ")), why,
             one ? QStringLiteral("is") : QStringLiteral("are"));
}

OwedMessagesAtQuit::OwedMessagesAtQuit(kit::Window *window)
{
    // Without a window, no question is installed and closing is never held up.
    if (!window) return;
    // The first function is re-evaluated at each close, so the question appears only while
    // something is still owed. The dialog's text is also built fresh at that moment.
    window->addCloseQuestion({[] { return owedNow().any(); },
                              [](std::function<void(bool)> answer) {
                                  // Only a deliberate choice quits: Enter stays (the second button
                                  // is the preferred one), Escape picks nothing.
                                  kit::DialogPresenter::shared()->showPopup(
                                      kQuestionTitle, question(owedNow()), {kQuitButton, kStayButton}, -1,
                                      [answer](int index) { answer(index == 0); });
                              }});
}

void OwedMessagesAtQuit::lastTry()
{
    // Everything owed: the messages, a removal, their unread counters, a sign-in or sign-out.
    OwedSave::retryAll();
    // The state is read after the retry, so only the saves that still fail are reported as lost.
    const ZQBiddingSettingManager::OwedSaves lost = owedNow();
    // When everything has been saved, nothing is printed.
    if (!lost.any()) return;
    std::fputs((QStringLiteral("belvix: ") + lostLine(lost) + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
