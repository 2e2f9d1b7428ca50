#include "detail/pages/CustomerCallDialer.h"

#include "kit/system/TelephoneDialer.h"
#include "kit/ui/dialogs/DialogPresenter.h"

bool CustomerCallDialer::dial(const QString &number)
{
    if (kit::TelephoneDialer::dial(number)) return true;
    // An alert, not a passing notice: the merchant needs the number for as long as he takes to
    // dial it on his phone.
    kit::DialogPresenter::shared()->showAlert(QStringLiteral("无法拨打电话"),
                                              QStringLiteral("本机没有可拨打电话的程序，请用手机拨打：%1").arg(number),
                                              QStringLiteral("确定"), {});
    return false;
}
