/*
 * Puts a translucent box over a view to show progress or a short notice. The private constructor
 * makes the overlay a full-size child of the view and watches the view. present() then shows it,
 * stacks it on top and fades it in. The static helpers find the live overlays through the view's
 * direct children and call dismiss(). dismiss() marks the overlay, lets clicks through, drops the
 * application-wide key filter and fades it out. finishDismiss() then detaches the overlay and
 * deletes it. The same eventFilter() follows the view's size and swallows keys for anything a busy
 * overlay covers.
 */
#include "kit/ui/dialogs/Hud.h"

#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/windows/Window.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Seconds for the fade in and out, before the animation factor scales them.
constexpr double kFadeDuration = 0.3;
// The spinner repaints twelve times a second, once for each of its twelve spokes, so the bright
// spoke moves one step per frame.
constexpr double kSpinFrame = 1.0 / 12.0;
constexpr int kMargin = 20;
constexpr int kIndicatorSide = 37;

// Pixel size of the overlay's own font, used only when setTextFont() was never called.
constexpr int kOwnFontPixels = 15;

} // namespace

Hud::Hud(QWidget *view, Mode mode, const QString &text, const Image &image)
    : QWidget(view), mode_(mode), text_(text), image_(image)
{
    setObjectName(QStringLiteral("kit.hud"));
    setGeometry(view->rect());
    // The filter on the view serves two uses: eventFilter() keeps the geometry in step when the
    // view is resized, and covers() treats keys aimed at the view itself as covered.
    view->installEventFilter(this);
    // The spoke brightness comes from the clock in paintEvent(), so this timer only forces
    // repaints.
    if (mode == Mode::Spinner && Animation::scaledDuration(1.0) > 0) { // still while animations are off
        spinTimer_.startRepeating(kSpinFrame, [this] { update(); });
    }
}

Hud *Hud::present(Hud *hud, bool animated)
{
    // The filter sits on the whole application, so every key event reaches eventFilter() before
    // its receiver; dismiss() removes it again.
    qApp->installEventFilter(hud); // the keys bound for what it covers
    hud->show();
    hud->raise();
    // raise() puts the overlay above its siblings, and the status strip is then raised back above
    // the overlay.
    if (auto *window = qobject_cast<Window *>(hud->parentWidget())) window->raiseStatusStrip();
    // When the scaled fade is zero, the overlay keeps full alpha and appears at once.
    if (animated && Animation::scaledDuration(kFadeDuration) > 0) {
        ui::setAlpha(hud, 0.0);
        Animation::animate(kFadeDuration, [hud] { ui::setAlpha(hud, 1.0); });
    }
    return hud;
}

Hud *Hud::showSpinner(QWidget *view, const QString &text, bool animated)
{
    // A null view gives null and creates nothing, so a chained call such as ->setTextFont() needs
    // a check.
    if (!view) return nullptr;
    return present(new Hud(view, Mode::Spinner, text, {}), animated);
}

Hud *Hud::showText(QWidget *view, const QString &text, double hideAfterSeconds, bool animated)
{
    if (!view) return nullptr;
    Hud *hud = present(new Hud(view, Mode::Text, text, {}), animated);
    hud->dismissAfter(hideAfterSeconds, animated);
    return hud;
}

Hud *Hud::showImage(QWidget *view, const Image &image, const QString &text, double hideAfterSeconds, bool animated)
{
    if (!view) return nullptr;
    Hud *hud = present(new Hud(view, Mode::Image, text, image), animated);
    hud->dismissAfter(hideAfterSeconds, animated);
    return hud;
}

QWidget *Hud::keyWindowView() { return Window::keyWindow(); }

QList<Hud *> Hud::huds(QWidget *view)
{
    QList<Hud *> result;
    if (!view) return result;
    // children() order is bottom-to-top stacking, and raise() moves a widget to the end, so last()
    // is the topmost overlay.
    const auto children = view->findChildren<Hud *>(Qt::FindDirectChildrenOnly);
    for (Hud *h : children)
        if (!h->dismissing_) result.append(h);
    return result;
}

int Hud::hideAll(QWidget *view, bool animated)
{
    const auto list = huds(view);
    // Overlays that are already fading are left out by huds(), so the count covers only overlays
    // that begin hiding now.
    for (Hud *h : list) h->dismiss(animated);
    return int(list.size());
}

bool Hud::hideTopmost(QWidget *view, bool animated)
{
    const auto list = huds(view);
    if (list.isEmpty()) return false;
    list.last()->dismiss(animated);
    return true;
}

void Hud::setText(const QString &text)
{
    text_ = text;
    update();
}

QFont Hud::textFont() const
{
    // The default is rebuilt from the widget font on each call, so a later change to that font
    // carries over.
    if (textFont_) return *textFont_;
    QFont f = font();
    f.setPixelSize(kOwnFontPixels);
    f.setWeight(QFont::DemiBold);
    return f;
}

void Hud::setTextFont(const QFont &font)
{
    textFont_ = font;
    update();
}

void Hud::dismissAfter(double seconds, bool animated)
{
    // A negative delay is treated as zero.
    hideTimer_.start(std::max(0.0, seconds), [this, animated] { dismiss(animated); });
}

void Hud::dismiss(bool animated)
{
    // A second dismiss() call is ignored, so a timed hide that fires during a fade-out changes
    // nothing.
    if (dismissing_) return;
    dismissing_ = true;
    // On its way out it no longer stands between the merchant and the page: his clicks go
    // through while it fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The key hold ends here, when the hide begins, not after the fade.
    qApp->removeEventFilter(this);
    hideTimer_.stop();
    if (animated && Animation::scaledDuration(kFadeDuration) > 0) {
        Animation::animate(kFadeDuration, [this] { ui::setAlpha(this, 0.0); },
                           guard(this, [this](bool) { finishDismiss(); }));
    } else {
        finishDismiss();
    }
}

void Hud::finishDismiss()
{
    // Order matters: the overlay stops repainting, disappears, stops watching the view and leaves
    // it before deletion. dismissed() is emitted while the object still exists, because
    // deleteLater() defers the delete.
    spinTimer_.stop();
    QWidget::hide();
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    setParent(nullptr);
    deleteLater();
    emit dismissed();
}

QRect Hud::boxRect() const
{
    const QFontMetrics fm(textFont());
    // The text width is the view width minus four margins, never under 40. Example: a view 300
    // wide allows text 220 wide.
    const int maxText = std::max(40, width() - 4 * kMargin);
    const QRect textBox = text_.isEmpty() ? QRect()
                                          : fm.boundingRect(QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::AlignCenter, text_);
    int w = textBox.width(), h = textBox.height();
    if (mode_ != Mode::Text) {
        const QSize top = mode_ == Mode::Image ? image_.size().toSize() : QSize(kIndicatorSide, kIndicatorSide);
        w = std::max(w, top.width());
        h += top.height() + (text_.isEmpty() ? 0 : 8);
    }
    w += 2 * kMargin;
    h += 2 * kMargin;
    // Example: a spinner with text 30×18 gives w = max(30,37)+40 = 77 and h = 18+37+8+40 = 103. w
    // then becomes 103.
    if (mode_ != Mode::Text) w = std::max(w, h); // square-ish box around an indicator
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void Hud::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(box), 10, 10);
    // Black at alpha 204 of 255, roughly 80 % opaque.
    p.fillPath(path, QColor(0, 0, 0, 204));

    int y = box.top() + kMargin;
    if (mode_ == Mode::Spinner) {
        const QPointF c(box.center().x() + 0.5, y + kIndicatorSide / 2.0);
        const double phase = std::fmod(Clock::shared()->monotonicSeconds(), 1.0);
        const int spokes = 12;
        // Example: a clock phase of 0.5 gives head = 6.
        const int head = int(phase * spokes) % spokes; // the brightest spoke turns once a second
        for (int i = 0; i < spokes; ++i) {
            // Spoke 0 points straight up, and the index runs clockwise because screen y grows
            // downward.
            const double angle = 2 * M_PI * i / spokes - M_PI / 2;
            // The head spoke gets fade 1, and each spoke further behind it loses 1/12. The pen
            // alpha runs from 255 at the head down to about 67 for the spoke just ahead of it.
            const double fade = 1.0 - ((head - i + spokes) % spokes) / double(spokes);
            p.setPen(QPen(QColor(255, 255, 255, int(50 + 205 * fade)), 3, Qt::SolidLine, Qt::RoundCap));
            const QPointF dir(std::cos(angle), std::sin(angle));
            p.drawLine(c + dir * 9.0, c + dir * 17.0);
        }
        y += kIndicatorSide + 8;
    } else if (mode_ == Mode::Image && !image_.isNull()) {
        const QSizeF s = image_.size();
        image_.draw(p, QRectF(QPointF(box.center().x() - s.width() / 2 + 0.5, y), s));
        y += int(s.height()) + 8;
    }
    if (!text_.isEmpty()) {
        p.setPen(Qt::white);
        p.setFont(textFont());
        // The +1 is there because QRect::bottom() is inclusive.
        p.drawText(QRect(box.left() + kMargin, y, box.width() - 2 * kMargin, box.bottom() - kMargin - y + 1),
                   Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text_);
    }
}

bool Hud::covers(QObject *target) const
{
    QWidget *view = parentWidget();
    // Only a busy overlay holds the keys: a notice hides itself soon and must not eat the
    // correction the merchant types meanwhile; one that lets taps through lets keys through too.
    if (mode_ != Mode::Spinner || dismissing_ || !view || !target->isWidgetType()
        || testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    auto *widget = static_cast<QWidget *>(target);
    // The view itself is covered, for example when it holds the focus.
    if (widget == view) return true;
    // The walk climbs to the view's direct child that contains the target. A target in another
    // window, or outside the view, is not covered.
    while (widget->parentWidget() != view) { // up to the view's child that holds the target
        if (widget->isWindow() || !widget->parentWidget()) return false;
        widget = widget->parentWidget();
    }
    // The overlay's own subtree is never covered, nor is a direct child that is a separate window.
    if (widget == this || widget->isWindow()) return false;
    const QObjectList &stack = view->children(); // bottom to top
    // A sibling raised after the overlay, such as a dialog, has a higher index, so it keeps its
    // keys.
    return stack.indexOf(widget) < stack.indexOf(this);
}

bool Hud::eventFilter(QObject *watched, QEvent *event)
{
    // After a resize of the view, the overlay still spans the whole view.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (covers(watched)) {
            event->accept(); // an accepted override also keeps the window's shortcuts from firing
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// Presses are accepted here so they never propagate to the view behind the overlay. Once dismiss()
// makes it transparent for the mouse, presses skip it entirely.
void Hud::mousePressEvent(QMouseEvent *event) { event->accept(); } // covers the view while shown

} // namespace kit
