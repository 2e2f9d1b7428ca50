#pragma once

#include "kit/core/Service.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <memory>

class QWidget;

namespace kit {

// Alerts and popup dialogs, behind an interface so that code without widgets (error reactions,
// request handlers) can be tested with a recording fake (tests/support/RecordingDialogPresenter.h).
//
//   kit::DialogPresenter::shared()->showAlert("Notice", error.localizedDescription, "OK", {});
//   kit::DialogPresenter::shared()->showPopup("Update available", "A newer version is ready.", {"Update", "Later"}, 0,
//       [](int index) { if (index == 0) openUpdatePage(); });
//
// Both return at once; the dialog stays until a button is tapped. The handler runs after the
// dialog has closed (it is gone from the screen when the handler starts), once, with the index
// of the tapped button. Dialogs shown while others are open stack above them. A popup given an
// owner (a page's view) belongs to it: it covers that view only, and goes out of sight and
// comes back with it (a page pushed over its page, an overlay over the window); without one it
// covers the whole key window. Main thread only.
class DialogPresenter : public Service<DialogPresenter> {
public:
    using Handler = std::function<void()>;
    using ChoiceHandler = std::function<void(int buttonIndex)>;

    virtual ~DialogPresenter() = default;

    // A title, a message and one confirming button.
    virtual void showAlert(const QString &title, const QString &message, const QString &button, Handler handler) = 0;
    // A title, a detail text and one or two buttons (more are cut to two; none gives the
    // integration's default button, kit::Phrase::DialogDefaultButton);
    // `highlighted` (-1 for none) is drawn as the preferred choice.
    virtual void showPopup(const QString &title, const QString &detail, const QStringList &buttons, int highlighted,
                           ChoiceHandler handler, QWidget *owner = nullptr) = 0;
    // showPopup() for a choice that must be made: only a button closes it, Escape chooses
    // nothing. For an alert whose one button is its only way out (a forced update), where the
    // key that usually dismisses would take a step the person did not ask for.
    virtual void showRequiredPopup(const QString &title, const QString &detail, const QStringList &buttons,
                                   int highlighted, ChoiceHandler handler) = 0;

    // Alignment of the detail text of every popup dialog shown from now on (centred until set).
    static Qt::Alignment popupDetailAlignment();
    static void setPopupDetailAlignment(Qt::Alignment alignment);

    // The button list a popup really shows for `buttons`.
    static QStringList normalizedButtons(const QStringList &buttons);
};

// The presenter the app uses (shared()): the widget one unless another was installed.
template <>
std::shared_ptr<DialogPresenter> Service<DialogPresenter>::makeDefault();

} // namespace kit
