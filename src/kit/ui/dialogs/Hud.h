#pragma once

#include "kit/core/Timer.h"
#include "kit/ui/views/Image.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace kit {

// A progress and notice overlay over a view: a dark rounded box in the middle of the view with
// a spinner, an image or nothing above a short text. It covers the whole view and takes its
// mouse input while shown (until its hide begins: fading out, it lets every click through to
// what it uncovers). A busy overlay (the spinner) takes the keyboard too: no key,
// shortcut or typed text reaches a control it covers, such as a focused "提交" that Enter or
// Space would press again. Notices (text, image), which hide themselves, leave the keys to the
// page, and so does an overlay made transparent for the mouse; views raised above it later (a
// dialog) are not covered. The hold ends when the hide begins.
//
//   kit::Hud::showSpinner(kit::Hud::keyWindowView(), "Signing in...");  // stays until hidden
//   kit::Hud::hideTopmost(kit::Hud::keyWindowView());
//   kit::Hud::showText(page->view(), "Saved");                         // hides itself after 2 s
//   kit::Hud::showImage(view, kit::Image::named("done"), "Sent");       // image above the text
//   kit::Hud::showText(grid, "Loading...", 1.5)->setTextFont(kit::systemFont(14));
//
// Showing fades in and an animated hide fades out (0.3 s, scaled by the animation factor); a
// hidden overlay leaves its view and is deleted on a later event-loop turn. Timed hides and the
// spinner's motion run on kit::Scheduler::main(), so tests drive them with ManualTime; with the
// animation factor at 0 the spinner stands still and sets no timer.
// Main thread only.
class Hud : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Spinner, Text, Image };

    static Hud *showSpinner(QWidget *view, const QString &text, bool animated = true);
    static Hud *showText(QWidget *view, const QString &text, double hideAfterSeconds = 2.0, bool animated = true);
    static Hud *showImage(QWidget *view, const Image &image, const QString &text, double hideAfterSeconds = 2.0,
                          bool animated = true);

    // The key window (the view that "on the key window" means), or null.
    static QWidget *keyWindowView();
    // The overlays shown on `view` (not those being hidden), oldest first.
    static QList<Hud *> huds(QWidget *view);
    // Hides every overlay on `view`; returns how many.
    static int hideAll(QWidget *view, bool animated = false);
    // Hides the newest overlay on `view`; false when there is none.
    static bool hideTopmost(QWidget *view, bool animated = false);

    Mode mode() const { return mode_; }
    QString text() const { return text_; }
    void setText(const QString &text);
    // The font the text is drawn in, as the caller asked for it; unless one was asked for, the
    // overlay's own (demi-bold, 15 pixels). The box follows it.
    QFont textFont() const;
    void setTextFont(const QFont &font);
    // The image above the text (Mode::Image), with its name when it was loaded by one; null in
    // the other modes.
    const Image &image() const { return image_; }
    bool isDismissing() const { return dismissing_; }

    void dismiss(bool animated);
    void dismissAfter(double seconds, bool animated = true);

signals:
    // After the overlay left its view.
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Hud(QWidget *view, Mode mode, const QString &text, const Image &image);
    static Hud *present(Hud *hud, bool animated);
    QRect boxRect() const;
    void finishDismiss();
    // Whether `target` lies under this overlay: its view, or anything inside the view that is
    // stacked below the overlay (not in a window of its own).
    bool covers(QObject *target) const;

    Mode mode_;
    QString text_;
    Image image_;
    std::optional<QFont> textFont_;
    bool dismissing_ = false;
    Timer hideTimer_;
    Timer spinTimer_;
};

} // namespace kit
