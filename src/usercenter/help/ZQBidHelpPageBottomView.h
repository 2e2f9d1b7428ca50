#pragma once

#include "usercenter/help/ZQHelpCallPhoneDelegate.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include <QPointer>

// The help page's customer-service bar: the caption "直接拔打客服电话" centred on its top edge
// between two hairlines, the framed button with the telephone icon and the hotline in red, and
// the working hours below. A tap on the button hands the number shown to phoneDelegate() (held
// weakly); without one the tap does nothing. Main thread only.
class ZQBidHelpPageBottomView : public kit::View {
    Q_OBJECT
public:
    // The operator's hotline, shown and dialled as it stands.
    static const QString kCustomerServiceNumber;

    explicit ZQBidHelpPageBottomView(QWidget *parent = nullptr);
    ~ZQBidHelpPageBottomView() override;

    void setPhoneDelegate(ZQHelpCallPhoneDelegate *delegate) { phoneDelegate_ = delegate; }
    ZQHelpCallPhoneDelegate *phoneDelegate() const { return phoneDelegate_.get(); }

    kit::Button *phoneViewButton() const { return phoneViewButton_; }
    kit::Label *phoneNumberLabel() const { return phoneNumberLabel_; }
    kit::Label *topTitleLabel() const { return topTitleLabel_; }
    kit::Label *workTimeLabel() const { return workTimeLabel_; }

    // The button's action.
    void callPhone();

private:
    kit::WeakRef<ZQHelpCallPhoneDelegate> phoneDelegate_;
    QPointer<kit::View> leftSeperateLine_;
    QPointer<kit::Label> topTitleLabel_;
    QPointer<kit::View> rightSeperateLine_;
    QPointer<kit::View> mainView_;
    QPointer<kit::Button> phoneViewButton_;
    QPointer<kit::ImageView> phoneIconView_;
    QPointer<kit::Label> phoneNumberLabel_;
    QPointer<kit::Label> workTimeLabel_;
};
