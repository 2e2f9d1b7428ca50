#include "kit/ui/dialogs/DialogPresenter.h"

#include "kit/ui/dialogs/WidgetDialogPresenter.h"

namespace kit {

namespace {

std::shared_ptr<DialogPresenter> &installed()
{
    static std::shared_ptr<DialogPresenter> presenter;
    return presenter;
}

Qt::Alignment g_detailAlignment = Qt::AlignHCenter;

} // namespace

std::shared_ptr<DialogPresenter> DialogPresenter::shared()
{
    auto &p = installed();
    if (!p) p = std::make_shared<WidgetDialogPresenter>();
    return p;
}

void DialogPresenter::setShared(std::shared_ptr<DialogPresenter> presenter) { installed() = std::move(presenter); }

Qt::Alignment DialogPresenter::popupDetailAlignment() { return g_detailAlignment; }

void DialogPresenter::setPopupDetailAlignment(Qt::Alignment alignment) { g_detailAlignment = alignment; }

QStringList DialogPresenter::normalizedButtons(const QStringList &buttons)
{
    QStringList result = buttons.mid(0, 2);
    if (result.isEmpty()) result << QStringLiteral("确定");
    return result;
}

} // namespace kit
