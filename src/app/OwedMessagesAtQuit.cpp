#include "app/OwedMessagesAtQuit.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/ui/dialogs/DialogPresenter.h"

#include <QCloseEvent>
#include <QWidget>

#include <cstdio>

namespace {
qint64 owedMessages()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory();
    return history ? history->owedMessageCount() : 0;
}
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

OwedMessagesAtQuit::OwedMessagesAtQuit(QWidget *window) : window_(window)
{
    if (window) window->installEventFilter(this);
}

OwedMessagesAtQuit::~OwedMessagesAtQuit()
{
    if (window_) window_->removeEventFilter(this);
}

bool OwedMessagesAtQuit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || watched != window_ || quitChosen_)
        return QObject::eventFilter(watched, event);
    const qint64 owed = owedMessages();
    if (owed == 0) return QObject::eventFilter(watched, event);
    // Not closed: the merchant chooses first.
    event->ignore();
    if (asking_) return true; // one question at a time
    asking_ = true;
    window_->raise();
    window_->activateWindow();
    QPointer<OwedMessagesAtQuit> self(this);
    // Only a deliberate choice quits: Enter stays (the second button is the preferred one),
    // Escape picks nothing.
    kit::DialogPresenter::shared()->showPopup(
        kQuestionTitle, question(owed), {kQuitButton, kStayButton}, -1, [self](int index) {
            if (!self) return;
            self->asking_ = false;
            if (index != 0 || !self->window_) return;
            self->quitChosen_ = true;
            self->window_->close();
            if (self) self->quitChosen_ = false; // a window that stays (something else kept it) asks again
        });
    return true;
}

void OwedMessagesAtQuit::lastTry()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->messageHistory();
    if (!history || history->owedMessageCount() == 0) return;
    history->writeOwedMessages();
    const qint64 lost = history->owedMessageCount();
    if (lost == 0) return;
    std::fputs(QStringLiteral("belvix: %1 new message(s) could not be saved (is the disk full?) and are lost\n")
                   .arg(lost)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
}
