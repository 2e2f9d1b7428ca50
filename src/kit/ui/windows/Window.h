#pragma once

#include "kit/ui/pages/Page.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kit {

// A window of the app. The main window is a phone-sized top-level window (defaultSize(),
// 375 × 667 unless set) whose root page fills it; it may be made larger (resized, maximised),
// but never smaller than kMinimumSize, the phone screen the pages are made for. Its root page's
// view, and with it every page inside, follows its size at once (Page::viewWillLayoutSubviews,
// constraints solved again). An overlay window (made with `over`) lies
// inside another window at the same size and position, above it and everything shown there
// before it; it covers input to the window below while visible: the pointer, and the keyboard
// too (it takes the focus when made key, Tab stays among its own controls, keys it leaves
// unhandled reach nothing below, and the focus goes back where it was when it hides). Keys
// that nothing focused takes scroll the page on screen (ScrollView::mainScrollViewIn()).
//
//   auto window = new kit::Window;               // the main window
//   window->setRootPage(loginNavigation);
//   window->makeKeyAndVisible();
//
//   auto popup = new kit::Window(kit::Window::mainWindow()); // e.g. a pop-up over the app
//   popup->setBackgroundColor(QColor(0, 0, 0, 128));
//   popup->makeKeyAndVisible();
//   …
//   popup->hide();                               // the previous key window is key again
//
// An overlay's first frame after it is shown draws its background over what the screen showed
// beneath (what was due there is drawn first): nothing beneath is drawn again for that frame,
// which would otherwise cost a whole window's drawing under a half-clear overlay. The frame after
// draws everything beneath once more, so nothing that changed meanwhile stays hidden. Only on
// platforms whose window pixels stay as drawn (X11, offscreen), and once the window has drawn.
//
// Closing: a main window whose pages hold input not yet sent (Page::holdsUnsentInput(), any
// page in it: the root, its children, what they present) does not close at once; it asks first
// (kit::Phrase::UnsentInputTitle …, the window's own dialog), and closes only when the merchant
// chooses to discard the input. Without such input it closes at once, as any window. Questions
// of the app's own (addCloseQuestion()) come before that one. A close asks each question that
// has something to ask at most once, one at a time: an answer to close goes on to the next, an
// answer to stay ends the close (the next close asks again), and once none is left the window
// closes.
//
// Appearance: the root page (or what it presents) appears when the window is shown and
// disappears when it is hidden; replacing the root of a shown window makes the old visible page
// disappear and the new root appear, in Page's fixed order, without animation. The old root,
// and whatever it presented, is released on a later event-loop turn. Main thread only.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(Window *over = nullptr);
    ~Window() override;

    static constexpr QSize kMinimumSize{375, 667};

    static QSize defaultSize();
    static void setDefaultSize(const QSize &size);

    // The first top-level kit window still alive.
    static Window *mainWindow();
    // The window made key last that is still shown (else the last made key still alive, else
    // the main window).
    static Window *keyWindow();
    // All kit windows alive, in the order they were made.
    static QList<Window *> windows();
    // The shown window of the highest level (the later one on equal levels) that is more than
    // 400 px high, or null.
    static Window *visibleWindow();

    bool isOverlay() const { return over_ != nullptr; }
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    // Overlays of a higher level stay above those of a lower one. 0 is the normal level.
    int level() const { return level_; }
    void setLevel(int level);

    // Top-level windows are white by default, overlays clear.
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor &color);

    const PagePtr &rootPage() const { return root_; }
    // A page with a parent or a presenter is refused (debug line).
    void setRootPage(const PagePtr &page);
    // The page on screen: down from the root through what is presented and through each
    // container's visible child (a navigation controller's top page).
    Page *visiblePage() const;
    static Page *visiblePageOf(Page *root);

    // Keeps the status strip above views added later (dialogs, overlays, HUDs).
    void raiseStatusStrip();

    // Whether a page in this window holds input not yet sent (see Closing above).
    bool holdsUnsentInput() const;
    static bool holdsUnsentInput(const Page *page);

    // A question asked before the window closes (see Closing above): `needed` tells whether it
    // has something to ask now; `ask` shows it and calls its argument once, with true to close
    // and false to stay.
    struct CloseQuestion {
        std::function<bool()> needed;
        std::function<void(std::function<void(bool close)> answer)> ask;
    };
    void addCloseQuestion(CloseQuestion question);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys that nothing focused took (the arrows up and down, Page Up/Down, Home, End, Space)
    // scroll the visible page's main scroll view, as a desktop window's page does.
    bool scrollPageForKey(QKeyEvent *event);
    void restack();
    void takeKeyboard();
    bool keepsScreenBeneath() const;

    // The window beneath an overlay: a plain widget pointer, since the overlay hears of it (hides,
    // loses activation) while it is destroyed, when only its QWidget part is left.
    QPointer<QWidget> over_;
    QPointer<QWidget> focusBefore_;
    QWidget *statusStrip_ = nullptr;
    PagePtr root_;
    int level_ = 0;
    QColor background_;
    bool drawn_ = false;       // a top-level window: its first frame is drawn
    QList<CloseQuestion> closeQuestions_;
    bool askingToClose_ = false;  // a close question is up
    qsizetype closeAnswered_ = 0; // the close questions this close has passed (in the order asked)
    bool overScreen_ = false;  // an overlay: its next frame goes over the screen's pixels
};

} // namespace kit
