#include "grab/popup/ZQRobOrderWindow.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/system/Reporters.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"

#include <QKeyEvent>

namespace {
namespace popUpStyle {
const QColor dim(0, 0, 0, 128);
constexpr int normalLevel = 0;
constexpr double closeSize = 20;
constexpr double closeOverhang = 10; // beyond the card's top and right edges
} // namespace popUpStyle
const QString kCloseImage = QStringLiteral("CloseButton");
const QString kCloseEvent = QStringLiteral("ZQBidPopWindowCloseBtn");
} // namespace

ZQRobOrderWindow::ZQRobOrderWindow(kit::Window *over) : kit::Window(over)
{
    setObjectName(QStringLiteral("ZQRobOrderWindow"));
}

QString ZQRobOrderWindow::closeImageName() { return kCloseImage; }

void ZQRobOrderWindow::show()
{
    setBackgroundColor(popUpStyle::dim);
    setLevel(popUpStyle::normalLevel);
    makeKeyAndVisible();
    // The pop-up comes while the merchant may be typing: it holds the keys itself, so that no
    // key meant for the page presses one of its buttons.
    setFocus(Qt::PopupFocusReason);
    isShow_ = true;
}

void ZQRobOrderWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is the desktop's way to close what pops up; a grab is never made by a key.
    if (event->key() == Qt::Key_Escape && isShow_ && onClose_) {
        auto onClose = onClose_;
        onClose();
        return;
    }
    kit::Window::keyPressEvent(event);
}

bool ZQRobOrderWindow::focusNextPrevChild(bool)
{
    // The focus stays on the window: a key never reaches a button of the card.
    setFocus(Qt::TabFocusReason);
    return true;
}

void ZQRobOrderWindow::hideCloseButton()
{
    onClose_ = nullptr;
    if (!closeButton_) return;
    kit::removeConstraints(closeButton_); // it held on to the card that goes
    closeButton_->hide();
}

void ZQRobOrderWindow::placeCloseButton(QWidget *card, std::function<void()> onClose)
{
    if (!closeButton_) {
        auto *button = new kit::Button(this);
        button->setObjectName(QStringLiteral("closeButton"));
        button->setBackgroundImage(OVCommonTools::imageNamed(kCloseImage), kit::ControlState::Normal);
        // Whatever the current card's close is at the time of the tap.
        connect(button, &kit::Button::touchUpInside, this, [this] {
            if (auto onClose = onClose_) onClose();
        });
        closeButton_ = button;
    }
    onClose_ = std::move(onClose);
    kit::remakeConstraints(closeButton_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(card)).offset(popUpStyle::closeOverhang);
        make.top().equalTo(kit::topOf(card)).offset(-popUpStyle::closeOverhang);
        make.width().equalTo(popUpStyle::closeSize);
        make.height().equalTo(popUpStyle::closeSize);
    });
    closeButton_->raise(); // above the card, which came after it
    closeButton_->show();
}

void ZQRobOrderWindow::hideWindow()
{
    ZQLogEventManager::trackLogEventWithEventType(3, UsageEventRecord::withUser(QStringLiteral("312")));
    hide();
    hideCloseButton();
    OVCommonTools::stopSpeech();
    ZQMessageQueue::sharedInstance().clear();
    isShow_ = false;
    kit::Reporters::shared()->event(kCloseEvent, kCloseEvent);
}
