#pragma once

#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include <QPointer>

// The about page's footer: the row "官网 | 服务条款 | 隐私政策" (185 wide, centred) and the
// operator's copyright line under it, grey on the page grey. Nothing in it reacts to taps.
class ZQBidCopyRightView : public kit::View {
    Q_OBJECT
public:
    static const QString kCopyRightText;

    explicit ZQBidCopyRightView(QWidget *parent = nullptr);
    ~ZQBidCopyRightView() override;

    kit::Label *bottomCopyRightLabel() const { return bottomCopyRightLabel_; }

private:
    QPointer<kit::View> topView_;
    QPointer<kit::Label> officalNetworkLabel_;
    QPointer<kit::View> leftSeperateView_;
    QPointer<kit::Label> serviceLabel_;
    QPointer<kit::View> rightSeperateView_;
    QPointer<kit::Label> privateLabel_;
    QPointer<kit::Label> bottomCopyRightLabel_;
};
