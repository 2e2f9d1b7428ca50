/*
 * Turns alert and popup requests into DialogView widgets. host() picks the key window's top-level
 * widget, or null. An alert gets its single button and a handler that ignores the index. A popup
 * goes through popupView(), which normalises its buttons and bounds its highlight. Each view is
 * then shown through open().
 */
#include "kit/ui/dialogs/WidgetDialogPresenter.h"

#include "kit/core/Integration.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/windows/Window.h"

namespace kit {

namespace {

void open(DialogView *view)
{
    // After showing, the dialog is raised over the host's other children, and the status strip is
    // raised back above it.
    view->show();
    view->raise();
    if (auto *window = qobject_cast<Window *>(view->parentWidget())) window->raiseStatusStrip();
    // A dialog with no parent is a separate window, so it is activated to receive the keyboard.
    if (!view->parentWidget()) view->activateWindow();
}

// A popup with an owner is a child of its owner's view: hidden with it, under whatever covers it.
DialogView *popupView(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                      DialogPresenter::ChoiceHandler handler, QWidget *owner = nullptr)
{
    const QStringList shown = DialogPresenter::normalizedButtons(buttons);
    // A highlight index beyond the normalised buttons becomes -1, meaning no highlight. Example:
    // highlighted 2 with two buttons gives -1.
    auto *view = new DialogView(title, detail, shown, highlighted < shown.size() ? highlighted : -1,
                                DialogPresenter::popupDetailAlignment(), owner ? owner : WidgetDialogPresenter::host());
    view->setHandler(std::move(handler));
    return view;
}

} // namespace

QWidget *WidgetDialogPresenter::host()
{
    Window *key = Window::keyWindow();
    // With no key window the host is null, and the dialog opens as its own window.
    return key ? key->window() : nullptr;
}

void WidgetDialogPresenter::showAlert(const QString &title, const QString &message, const QString &button, Handler handler)
{
    // An empty button title falls back to the default phrase; the single button is index 0 and is
    // highlighted.
    auto *view = new DialogView(title, message, {button.isEmpty() ? phrase(Phrase::DialogDefaultButton) : button}, 0,
                                Qt::AlignHCenter, host());
    // A null handler is skipped, so the alert simply closes.
    view->setHandler([handler = std::move(handler)](int) {
        if (handler) handler();
    });
    open(view);
}

void WidgetDialogPresenter::showPopup(const QString &title, const QString &detail, const QStringList &buttons,
                                      int highlighted, ChoiceHandler handler, QWidget *owner)
{
    open(popupView(title, detail, buttons, highlighted, std::move(handler), owner));
}

void WidgetDialogPresenter::showRequiredPopup(const QString &title, const QString &detail, const QStringList &buttons,
                                              int highlighted, ChoiceHandler handler)
{
    // Required popups take no owner, so they always go over host().
    DialogView *view = popupView(title, detail, buttons, highlighted, std::move(handler));
    view->setChoiceRequired(true);
    open(view);
}

} // namespace kit
