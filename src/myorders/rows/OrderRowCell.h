#pragma once

#include "myorders/rows/OrderCard.h"

#include "ui/cells/ZQBaseCell.h"

// The base of the six category row cells of the my-orders tabs: the order card (OrderCard),
// the shared part of updateCell() and the customer call. A subclass adds its category rows
// between the card's head and its tail and fills them per row.
//
//   ZQWaitBabySitterOrderCell::ZQWaitBabySitterOrderCell(QWidget *parent)
//       : OrderRowCell({.timeHeight = 14}, parent)
//   {
//       location_ = card().addLabel("locationLabel");   // … and its constraints
//       finishCard(customerName_);                      // the phone row 27 below the name
//   }
//   void fillRow(const ZQOrderModel &row) override { location_->setText(…); }
//
// The generic row, whose base is the attribute-grid cell, uses OrderCard itself. Main thread.
class OrderRowCell : public ZQBaseCell {
    Q_OBJECT
public:
    ~OrderRowCell() override;

    // The base's, then the card (position, shared texts, detail rule), then fillRow().
    void updateCell() override;
    // The customer call of the row shown (OrderCustomerCall).
    void callNumber();

    OrderCard &card() { return card_; }
    const OrderCard &card() const { return card_; }

protected:
    // Builds the cell's look and the card's head.
    explicit OrderRowCell(const OrderCard::Options &options, QWidget *parent = nullptr);
    // The card's tail: the phone row hangs below `above`; its button calls the customer.
    void finishCard(QWidget *above);
    // The category's texts from the row's model (its class is the cell's stem's).
    virtual void fillRow(const ZQOrderModel &model) = 0;

private:
    OrderCard card_;
};
