#pragma once

#include "kit/ui/dialogs/DialogPresenter.h"
#include "support/ScopedService.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kit::test {

// A DialogPresenter that records what would be shown, for code tested without widgets.
// tap() closes a dialog as a real tap would: the dialog is marked closed first, then its
// handler runs.
//
//   kit::test::RecordingDialogs dialogs; // installed as DialogPresenter::shared() for its life
//   reactToError(noNetworkError);
//   ASSERT_EQ(dialogs->shown.size(), 1);
//   EXPECT_EQ(dialogs->shown[0].message, "No network");
//   dialogs->tap(0);                     // the first (only) button of the last open dialog
class RecordingDialogPresenter : public DialogPresenter {
public:
    enum class Kind { Alert, Popup };
    struct Dialog {
        Kind kind;
        QString title;
        QString message;
        QStringList buttons;
        int highlighted;
        Qt::Alignment detailAlignment;
        std::function<void(int)> handler;
        bool closed = false;
        bool choiceRequired = false; // showRequiredPopup(): Escape does not close it
        QPointer<QWidget> owner;     // the view a popup belongs to (null: the key window)
    };

    void showAlert(const QString &title, const QString &message, const QString &button, Handler handler) override
    {
        shown.append(Dialog{Kind::Alert, title, message, {button}, 0, Qt::AlignHCenter,
                            [handler = std::move(handler)](int) {
                                if (handler) handler();
                            },
                            false, false, nullptr});
    }
    void showPopup(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                   ChoiceHandler handler, QWidget *owner = nullptr) override
    {
        shown.append(Dialog{Kind::Popup, title, detail, normalizedButtons(buttons), highlighted, popupDetailAlignment(),
                            std::move(handler), false, false, owner});
    }
    void showRequiredPopup(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                           ChoiceHandler handler) override
    {
        showPopup(title, detail, buttons, highlighted, std::move(handler));
        shown.last().choiceRequired = true;
    }

    // Dialogs not closed yet, oldest first.
    QList<Dialog *> open()
    {
        QList<Dialog *> result;
        for (auto &d : shown)
            if (!d.closed) result.append(&d);
        return result;
    }
    // Taps `button` on the newest open dialog (or on shown[dialogIndex]); false when there is
    // no such dialog or button.
    bool tap(int button, int dialogIndex = -1)
    {
        Dialog *d = nullptr;
        if (dialogIndex >= 0) {
            if (dialogIndex < shown.size() && !shown[dialogIndex].closed) d = &shown[dialogIndex];
        } else if (auto list = open(); !list.isEmpty()) {
            d = list.last();
        }
        if (!d || button < 0 || button >= d->buttons.size()) return false;
        d->closed = true;
        auto handler = d->handler; // the handler may show more dialogs
        if (handler) handler(button);
        return true;
    }

    QList<Dialog> shown;
};

// Installs a RecordingDialogPresenter as DialogPresenter::shared() for its own life.
using RecordingDialogs = ScopedFake<RecordingDialogPresenter, DialogPresenter>;

} // namespace kit::test
