#include "kit/ui/windows/Window.h"

#include "kit/core/Debug.h"
#include "kit/core/Integration.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/Bands.h"
#include "kit/ui/Focus.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/PageSupport.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/windows/Keyboard.h"
#include "kit/ui/windows/StatusBar.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

namespace kit {

namespace {

QSize g_defaultSize(375, 667);

const QEvent::Type kRedrawBeneath = QEvent::Type(QEvent::registerEventType());

QList<QPointer<Window>> &allWindows()
{
    static QList<QPointer<Window>> list;
    list.removeAll(nullptr);
    return list;
}

QList<QPointer<Window>> &keyHistory()
{
    static QList<QPointer<Window>> list;
    list.removeAll(nullptr);
    return list;
}

// The status bar's strip: the band the pages keep free at the top, filled with the backing
// colour. A desktop has no signal or battery to show, so it draws no marks of its own.
class StatusStrip final : public QWidget {
public:
    explicit StatusStrip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("kit.statusBar"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&StatusBar::shared(), &StatusBar::changed, this, [this] { sync(); });
        sync();
    }

    void sync()
    {
        setVisible(!StatusBar::shared().isHidden());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor backing = StatusBar::shared().backingColor();
        if (backing.alpha() == 0) return;
        QPainter p(this);
        p.fillRect(rect(), backing);
    }
};

} // namespace

Window::Window(Window *over) : QWidget(over), over_(over)
{
    Keyboard::shared(); // keyboard tracking starts with the first window
    FocusRings::shared();
    allWindows().append(this);
    if (over) {
        setObjectName(QStringLiteral("kit.overlayWindow"));
        background_ = Qt::transparent;
        setGeometry(over->rect());
        over->installEventFilter(this);
        QWidget::hide();
    } else {
        setObjectName(QStringLiteral("kit.window"));
        background_ = Qt::white;
        setMinimumSize(kMinimumSize);
        resize(g_defaultSize);
        statusStrip_ = new StatusStrip(this);
        statusStrip_->setGeometry(0, 0, width(), StatusBar::kHeight);
    }
}

Window::~Window()
{
    allWindows().removeAll(this);
    keyHistory().removeAll(this);
    if (root_) {
        if (QWidget *v = root_->viewIfLoaded(); v && v->parentWidget() == this) {
            v->hide();
            v->setParent(nullptr);
        }
        detail::releaseLater(std::move(root_));
    }
}

QSize Window::defaultSize() { return g_defaultSize; }

void Window::setDefaultSize(const QSize &size) { g_defaultSize = size; }

Window *Window::mainWindow()
{
    for (const auto &w : allWindows())
        if (w && !w->isOverlay()) return w;
    return nullptr;
}

Window *Window::keyWindow()
{
    const auto &history = keyHistory();
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (*it && (*it)->isVisible()) return *it;
    if (!history.isEmpty()) return history.last();
    return mainWindow();
}

QList<Window *> Window::windows()
{
    QList<Window *> result;
    for (const auto &w : allWindows()) result.append(w);
    return result;
}

Window *Window::visibleWindow()
{
    Window *result = nullptr;
    int best = 0;
    for (Window *w : windows()) {
        if (w->isVisible() && w->level() >= best && w->height() > 400) {
            result = w;
            best = w->level();
        }
    }
    return result;
}

bool Window::keepsScreenBeneath() const
{
    static const bool keptAsDrawn = QApplication::platformName() == QLatin1String("xcb")
                                    || QApplication::platformName() == QLatin1String("offscreen");
    QWidget *top = window();
    const auto *main = qobject_cast<const Window *>(top);
    return keptAsDrawn && over_ && main && main->drawn_ && top->isVisible() && geometry() == top->rect();
}

void Window::makeKeyAndVisible()
{
    const bool wasShown = isVisible();
    if (!wasShown && keepsScreenBeneath()) {
        // What is due beneath is drawn now, so that the pixels kept for the first frame are
        // the current ones.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        overScreen_ = true;
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
    show();
    if (isOverlay()) {
        restack();
        if (!wasShown) takeKeyboard(); // a dialog opened above it since keeps the keys
    } else {
        raise();
        activateWindow();
    }
    keyHistory().removeAll(this);
    keyHistory().append(this);
}

void Window::takeKeyboard()
{
    QWidget *current = QApplication::focusWidget();
    if (current && isAncestorOf(current)) return;
    focusBefore_ = current;
    setFocusPolicy(Qt::StrongFocus);
    if (!focusNextPrevChild(true)) setFocus(Qt::PopupFocusReason);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    if (scrollPageForKey(event)) return;
    // An overlay keeps the keys it leaves unhandled from the pages it covers.
    if (isOverlay()) event->accept();
    else QWidget::keyPressEvent(event);
}

bool Window::scrollPageForKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space: break;
    default: return false;
    }
    // Not the page beneath an overlay that is up.
    for (Window *w : windows())
        if (w != this && w->over_ == this && w->isVisible()) return false;
    Page *page = visiblePage();
    ScrollView *target = page ? ScrollView::mainScrollViewIn(page->viewIfLoaded()) : nullptr;
    if (!target) return false;
    // A key the scroll view leaves alone comes up to this window again: it is not sent twice.
    static bool forwarding = false;
    if (forwarding) return false;
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
    forwarded.setAccepted(false);
    forwarding = true;
    QCoreApplication::sendEvent(target, &forwarded);
    forwarding = false;
    if (forwarded.isAccepted()) event->accept();
    return forwarded.isAccepted();
}

bool Window::focusNextPrevChild(bool next)
{
    // Tab goes round the controls in sight (tabStopsWithin()): never to one that waits out of
    // sight, as a page's banner above its top does; the main window's leave out its overlays'.
    QList<QWidget *> controls = tabStopsWithin(this);
    if (!isOverlay()) {
        controls.removeIf([this](QWidget *w) {
            for (QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
                if (qobject_cast<Window *>(p)) return true;
            return false;
        });
        return cycleFocus(controls, next, next ? 0 : controls.size() - 1);
    }
    if (cycleFocus(controls, next, next ? 0 : controls.size() - 1)) return true;
    setFocus(Qt::PopupFocusReason);
    return false;
}

void Window::setLevel(int level)
{
    level_ = level;
    if (isOverlay() && isVisible()) restack();
}

void Window::restack()
{
    if (!over_) return;
    raise();
    for (Window *w : windows()) // higher levels stay on top, in their own order
        if (w != this && w->over_ == over_ && w->level_ > level_ && w->isVisible()) w->raise();
    if (auto *beneath = qobject_cast<Window *>(over_.data())) beneath->raiseStatusStrip();
}

void Window::setBackgroundColor(const QColor &color)
{
    background_ = color;
    update();
}

void Window::raiseStatusStrip()
{
    if (statusStrip_) statusStrip_->raise();
}

void Window::setRootPage(const PagePtr &page)
{
    if (page == root_) return;
    if (page && (page->parentPage() || page->presentingPage())) {
        debugLine(QStringLiteral("kit: setRootPage refused a page that is in a container or presented"));
        return;
    }
    detail::finishTransitions();
    const PagePtr old = root_;
    Page *oldTop = old ? old->topPresentedPage() : nullptr;
    const bool onScreen = isVisible();
    InputFence::shared()->pageChanging(old ? old->viewIfLoaded() : nullptr, page ? page->view() : this);
    root_ = page;
    if (page) {
        QWidget *v = page->view();
        v->setParent(this);
        detail::fillParent(v);
        v->lower();
        v->show();
    }
    if (onScreen) {
        if (oldTop) oldTop->beginAppearanceTransition(false, false);
        if (page) page->beginAppearanceTransition(true, false);
    }
    if (old) {
        if (QWidget *v = old->viewIfLoaded(); v && v->parentWidget() == this) {
            // The keys leave with the old pages, rather than jump to the new root's first control.
            if (QWidget *focused = QApplication::focusWidget(); focused && v->isAncestorOf(focused))
                focused->clearFocus();
            v->hide();
            v->setParent(nullptr);
        }
    }
    if (onScreen) {
        if (oldTop) oldTop->endAppearanceTransition();
        if (page) page->endAppearanceTransition();
    }
    // A form that comes (the phone binding after a sign-in) takes the keys at its first text
    // field, unless they are elsewhere (an overlay).
    if (Page *shown = visiblePageOf(page.get()); shown && !focusWidget()) focusFirstTextEntry(shown->viewIfLoaded());
    if (old) {
        old->dropPresentationsSilently();
        detail::releaseLater(old);
    }
    raiseStatusStrip();
}

Page *Window::visiblePageOf(Page *root)
{
    Page *p = root;
    while (p) {
        if (!p->parentPage() && p->presentedPage()) {
            p = p->topPresentedPage();
            continue;
        }
        Page *child = p->visibleChildPage();
        if (!child) return p;
        p = child;
    }
    return nullptr;
}

Page *Window::visiblePage() const { return visiblePageOf(root_.get()); }

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // What comes over the page ends the gesture under way, as a page changing does: a press
    // made before it came never acts on it (nor, released, on the page beneath it).
    if (isOverlay() && !event->spontaneous()) InputFence::shared()->pageChanging(nullptr, this);
    if (event->spontaneous() || !root_) return;
    detail::finishTransitions();
    Page *top = root_->topPresentedPage();
    top->beginAppearanceTransition(true, false);
    top->endAppearanceTransition();
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (overScreen_) { // hidden before its first frame
        overScreen_ = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    if (isOverlay() && !event->spontaneous()) {
        // What uncovers the page ends its gesture, as a page changing does: the second click
        // of a double click on a close button acts on nothing beneath. (Hidden, the overlay
        // takes no input anyway, and shown again it takes all.)
        InputFence::shared()->pageChanging(this);
        QWidget *current = QApplication::focusWidget();
        if (!current || current == this || isAncestorOf(current)) {
            // Back where it was; else where it was last in what lies beneath; else nowhere,
            // never on a control of this hidden overlay (keys would vanish into it).
            QWidget *back = focusBefore_ && focusBefore_->isVisible() ? focusBefore_.data() : lastFocusWithin(window());
            if (back)
                back->setFocus(Qt::OtherFocusReason);
            else if (current)
                current->clearFocus();
        }
        focusBefore_ = nullptr;
    }
    if (event->spontaneous() || !root_) return;
    detail::finishTransitions();
    Page *top = root_->topPresentedPage();
    top->beginAppearanceTransition(false, false);
    top->endAppearanceTransition();
}

bool Window::holdsUnsentInput(const Page *page)
{
    if (!page) return false;
    if (page->holdsUnsentInput()) return true;
    for (const PagePtr &child : page->childPages())
        if (holdsUnsentInput(child.get())) return true;
    // What the page presents (an outermost page holds the presentation chain).
    return !page->parentPage() && page->presented_ && holdsUnsentInput(page->presented_.get());
}

bool Window::holdsUnsentInput() const { return holdsUnsentInput(root_.get()); }

void Window::addCloseQuestion(CloseQuestion question) { closeQuestions_.append(std::move(question)); }

void Window::closeEvent(QCloseEvent *event)
{
    if (isOverlay()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (askingToClose_) return; // one question at a time
    // Only a deliberate choice discards: Enter keeps editing (the second button is the
    // preferred one), Escape picks nothing.
    const CloseQuestion unsentInput{
        [this] { return holdsUnsentInput(); },
        [](std::function<void(bool)> answer) {
            DialogPresenter::shared()->showPopup(
                phrase(Phrase::UnsentInputTitle), phrase(Phrase::UnsentInputMessage),
                {phrase(Phrase::UnsentInputDiscard), phrase(Phrase::UnsentInputKeepEditing)}, -1,
                [answer](int index) { answer(index == 0); });
        }};
    const QList<CloseQuestion> questions = closeQuestions_ + QList<CloseQuestion>{unsentInput};
    // Each question is asked once per close: those already answered with "close" are passed.
    while (closeAnswered_ < questions.size() && !questions[closeAnswered_].needed()) ++closeAnswered_;
    if (closeAnswered_ == questions.size()) {
        closeAnswered_ = 0; // a window that stays after all (another refused) asks again
        event->accept();
        QWidget::closeEvent(event);
        return;
    }
    askingToClose_ = true;
    raise();
    activateWindow();
    QPointer<Window> self(this);
    auto answered = std::make_shared<bool>(false);
    questions[closeAnswered_].ask([self, answered](bool close) {
        if (!self || std::exchange(*answered, true)) return;
        self->askingToClose_ = false;
        if (!close) {
            self->closeAnswered_ = 0;
            return;
        }
        ++self->closeAnswered_;
        self->close();
    });
}

void Window::paintEvent(QPaintEvent *event)
{
    if (!isOverlay()) drawn_ = true;
    if (overScreen_) {
        // Drawn over the kept pixels; the next frame draws what lies beneath again.
        overScreen_ = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        QCoreApplication::postEvent(this, new QEvent(kRedrawBeneath), Qt::LowEventPriority);
    }
    if (background_.alpha() == 0) return;
    QPainter p(this);
    fillInBands(p, event->region(), background_);
}

bool Window::event(QEvent *event)
{
    if (event->type() == kRedrawBeneath) {
        if (isVisible() && !overScreen_) {
            if (QWidget *top = window(); top != this) top->update(geometry());
        }
        return true;
    }
    return QWidget::event(event);
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (statusStrip_) statusStrip_->setGeometry(0, 0, width(), StatusBar::kHeight);
}

void Window::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && statusStrip_ && event->child() != statusStrip_) statusStrip_->raise();
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == over_ && event->type() == QEvent::Resize) setGeometry(over_->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
