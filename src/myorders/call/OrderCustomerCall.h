#pragma once

#include <memory>

class ZQOrderModel;

// The customer call of a my-orders row, the same from every row cell: a confirmation dialog
// ("拨打电话" with the row's phone as the server sent it, buttons "取消" and "拨打电话"), and on
// "拨打电话", for the row the button belonged to when it was tapped:
//   1. the phone is dialled (CustomerCallDialer, which tells the merchant, with the number,
//      where the desktop cannot place calls);
//   2. usage event "321" (type 31) with the order id, the order's state ("serviceState": 1, 2,
//      or 3 for both finished states 31 and 32) and "callStyle" "0" (a list row);
//   3. the statistics event "ZQBidMOListPagePhoneBtn";
//   4. the call report with source 0 (ZQBidCallPhoneDataSource), not awaited.
// Steps 2 to 4 follow only a call that was dialled: "取消" leaves no trace, and a phone that
// does not read as a phone number gets no dialog, only the notice "电话号码有误，无法拨打".
//
//   QObject::connect(phoneIcon, &kit::Control::touchUpInside, cell, [cell] {
//       OrderCustomerCall::callNumber(std::static_pointer_cast<ZQOrderModel>(cell->cellModel()));
//   });
//
// Main thread.
class OrderCustomerCall {
public:
    OrderCustomerCall() = delete;

    static void callNumber(const std::shared_ptr<ZQOrderModel> &model);
};
