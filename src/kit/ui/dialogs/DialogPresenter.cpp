/*
 * Keeps the detail alignment shared by every popup, supplies the default presenter, and trims a
 * popup's button list.
 */
#include "kit/ui/dialogs/DialogPresenter.h"

#include "kit/core/Integration.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"

namespace kit {

namespace {

Qt::Alignment g_detailAlignment = Qt::AlignHCenter;

} // namespace

// Unless another presenter is installed, shared() yields the widget-based one.
template <>
std::shared_ptr<DialogPresenter> Service<DialogPresenter>::makeDefault()
{
    return std::make_shared<WidgetDialogPresenter>();
}

Qt::Alignment DialogPresenter::popupDetailAlignment() { return g_detailAlignment; }

void DialogPresenter::setPopupDetailAlignment(Qt::Alignment alignment) { g_detailAlignment = alignment; }

QStringList DialogPresenter::normalizedButtons(const QStringList &buttons)
{
    // mid(0, 2) keeps at most the first two buttons, so {"A","B","C"} becomes {"A","B"}; an empty
    // list gets the integration's default button phrase instead.
    QStringList result = buttons.mid(0, 2);
    if (result.isEmpty()) result << phrase(Phrase::DialogDefaultButton);
    return result;
}

} // namespace kit
