#include "kit/ui/dialogs/DialogView.h"

#include "kit/ui/Bands.h"
#include "kit/ui/Focus.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/windows/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace kit {

namespace {

constexpr int kCardWidth = 270;
constexpr int kPadding = 16;
constexpr int kButtonHeight = 44;
const QColor kButtonColor(0, 122, 255);

class DialogButton final : public QAbstractButton {
public:
    DialogButton(const QString &text, bool highlighted, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setPixelSize(17);
        if (highlighted) f.setWeight(QFont::DemiBold);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (isDown()) p.fillRect(rect(), QColor(0, 0, 0, 20));
        else if (hasFocus()) p.fillRect(rect(), QColor(0, 122, 255, 18));
        p.setPen(kButtonColor);
        p.setFont(font());
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
    }
};

QLabel *makeLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    if (bold) f.setWeight(QFont::DemiBold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

DialogView::DialogView(const QString &title, const QString &message, const QStringList &buttons, int highlighted,
                       Qt::Alignment messageAlignment, QWidget *host)
    : QWidget(host), title_(title), message_(message), buttons_(buttons), highlighted_(highlighted)
{
    setObjectName(QStringLiteral("kit.dialog"));
    titleLabel_ = makeLabel(title, 17, true, this);
    titleLabel_->setObjectName(QStringLiteral("kit.dialog.title"));
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageLabel_ = makeLabel(message, 14, false, this);
    messageLabel_->setObjectName(QStringLiteral("kit.dialog.message"));
    messageLabel_->setAlignment((messageAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *b = new DialogButton(buttons.at(i), i == highlighted, this);
        b->setObjectName(QStringLiteral("kit.dialog.button.%1").arg(i));
        connect(b, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        buttonViews_.append(b);
    }
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    } else {
        resize(Window::defaultSize());
    }
    layoutCard();
}

Qt::Alignment DialogView::messageAlignment() const { return messageLabel_->alignment() & Qt::AlignHorizontal_Mask; }

void DialogView::choose(int index)
{
    if (closed_ || index < 0 || index >= buttons_.size()) return;
    closed_ = true;
    QWidget *focused = QApplication::focusWidget();
    const bool hadFocus = focused == this || isAncestorOf(focused);
    // Where the focus was (or last was, when nothing had it) before the dialog came; never a
    // button of this closed dialog, where keys would go nowhere.
    QWidget *back =
        focusBefore_ && focusBefore_->isVisible() && !isAncestorOf(focusBefore_) ? focusBefore_.data() : nullptr;
    if (hadFocus && !back) focused->clearFocus();
    hide();
    // What it uncovers takes no press until the merchant has seen it: the second click of a
    // double click on a button acts on nothing beneath.
    InputFence::shared()->pageChanging(this);
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    if (hadFocus && back) back->setFocus(Qt::OtherFocusReason);
    deleteLater(); // we are inside the tapped button's signal
    auto handler = std::move(handler_);
    if (handler) handler(index);
}

int DialogView::preferredIndex() const
{
    if (highlighted_ >= 0 && highlighted_ < buttonViews_.size()) return highlighted_;
    return int(buttonViews_.size()) - 1;
}

int DialogView::cancelIndex() const
{
    if (choiceRequired_) return -1;
    if (buttonViews_.size() == 1) return 0;
    // Two buttons: the one beside the highlighted action cancels; without a highlighted one
    // neither is known to be harmless, so Escape leaves the choice to the merchant.
    if (buttonViews_.size() == 2 && highlighted_ >= 0 && highlighted_ < 2) return 1 - highlighted_;
    return -1;
}

int DialogView::focusedIndex() const
{
    for (int i = 0; i < buttonViews_.size(); ++i)
        if (buttonViews_.at(i)->hasFocus()) return i;
    return -1;
}

void DialogView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *current = QApplication::focusWidget();
    // Shown again (a page's dialog whose page comes back): the place to go back to stays, and
    // the dialog comes back above what the page added meanwhile (a banner).
    if (shownBefore_ && !qobject_cast<Window *>(parentWidget())) raise();
    // A dialog that comes under the pointer takes no press made before it came, nor one made
    // before the merchant has seen it.
    if (!shownBefore_) InputFence::shared()->pageChanging(nullptr, this);
    if (!shownBefore_ && !isAncestorOf(current)) focusBefore_ = current ? current : lastFocusWithin(parentWidget());
    shownBefore_ = true;
    if (QAbstractButton *preferred = buttonViews_.value(preferredIndex())) preferred->setFocus(Qt::PopupFocusReason);
    else setFocus(Qt::PopupFocusReason);
}

void DialogView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int focused = focusedIndex();
        choose(focused >= 0 ? focused : preferredIndex());
        return;
    }
    case Qt::Key_Escape:
        choose(cancelIndex());
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        break;
    }
    // Every other key stops here: nothing behind an open dialog is typed into.
    event->accept();
}

bool DialogView::focusNextPrevChild(bool next)
{
    // Tab cycles within the dialog's own buttons, never to the page it covers.
    cycleFocus(QList<QWidget *>(buttonViews_.cbegin(), buttonViews_.cend()), next, preferredIndex());
    return true;
}

void DialogView::layoutCard()
{
    const int cardWidth = std::min(kCardWidth, std::max(120, width() - 40));
    const int inner = cardWidth - 2 * kPadding;
    int y = 20;
    auto place = [&](QLabel *label, int gapAfter) {
        if (!label->isVisibleTo(this)) return;
        const int h = label->heightForWidth(inner);
        label->setGeometry(kPadding, y, inner, h);
        y += h + gapAfter;
    };
    place(titleLabel_, 6);
    place(messageLabel_, 0);
    y += 20;
    const int buttonsTop = y;
    const int cardHeight = buttonsTop + kButtonHeight;
    card_ = QRect((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    const QPoint offset = card_.topLeft();
    for (QLabel *label : {titleLabel_, messageLabel_}) label->move(label->pos() + offset);
    const int n = std::max<int>(1, int(buttonViews_.size()));
    for (int i = 0; i < buttonViews_.size(); ++i) {
        const int x0 = i * cardWidth / n, x1 = (i + 1) * cardWidth / n;
        buttonViews_.at(i)->setGeometry(card_.x() + x0, card_.y() + buttonsTop, x1 - x0, kButtonHeight);
    }
    update();
}

void DialogView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    fillInBands(p, event->region() & rect(), QColor(0, 0, 0, 102));
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(card_), 12, 12);
    p.fillPath(path, QColor(250, 250, 250));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0, 45));
    if (!buttonViews_.isEmpty()) {
        const int top = buttonViews_.first()->y();
        p.drawLine(card_.left(), top, card_.right(), top);
        for (int i = 1; i < buttonViews_.size(); ++i) {
            const int x = buttonViews_.at(i)->x();
            p.drawLine(x, top, x, card_.bottom());
        }
    }
}

void DialogView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCard();
}

bool DialogView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // A page's dialog stays above what its page adds while it is open (a banner that arrives
    // meanwhile): once the new view has taken its place, the page's open dialogs come back on
    // top, in the order they were in.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && !closed_ &&
        !qobject_cast<Window *>(parentWidget())) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && !qobject_cast<DialogView *>(child))
            QTimer::singleShot(0, this, [this] {
                if (closed_ || !parentWidget()) return;
                const QObjectList siblings = parentWidget()->children(); // raise() reorders it
                for (QObject *sibling : siblings)
                    if (auto *dialog = qobject_cast<DialogView *>(sibling); dialog && !dialog->closed_) dialog->raise();
            });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
