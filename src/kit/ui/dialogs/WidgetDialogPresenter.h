#pragma once

#include "kit/ui/dialogs/DialogPresenter.h"

class QWidget;

namespace kit {

class DialogView;

// The real dialogs: a DialogView over the key window's top-level window (dimming it), over its
// owner's view when it has one, or a window of its own when the app has no window.
class WidgetDialogPresenter : public DialogPresenter {
public:
    void showAlert(const QString &title, const QString &message, const QString &button, Handler handler) override;
    void showPopup(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                   ChoiceHandler handler, QWidget *owner = nullptr) override;
    void showRequiredPopup(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                           ChoiceHandler handler) override;

    // Where dialogs go now (null: they open as a window of their own).
    static QWidget *host();
};

} // namespace kit
