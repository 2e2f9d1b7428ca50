#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The base of every detail component's model. The detail source gives it its area fields
// (setDic(), which cleans them), the answer's "other"."log" (logDic()) and then
// fillModelWithDic() with the cleaned fields: every key that transferDic() maps stores the
// text form of its value ("%@": the number 30 becomes "30") in the property of that name.
//
//   class ZQBiddingTimeAndFeeModel : public ZQDetailModel {
//       KeyMap transferDic() const override
//       { return {{"name", "title"}, {"publishTime", "postTime"}, {"orderFee", "price"}}; }
//   };
//   model->fillModelWithDic(model->dic());
//   label->setText(model->text("postTime"));       // null while the answer had no "publishTime"
//
// The text properties of a model are the targets of its map (propertyNames()). A value whose
// property name the model does not have goes to undefinedKVs() under that name; a key the map
// does not name is left out. Main thread only.
class ZQDetailModel : public ZQBaseModel {
public:
    // Area-field key -> property name, in the map's order.
    using KeyMap = QList<QPair<QString, QString>>;

    // Hook: the model's map. Empty here.
    virtual KeyMap transferDic() const { return {}; }
    // The names of the model's text properties: the map's targets unless a model says more.
    virtual QStringList propertyNames() const;

    // Stores each mapped key's value of `object` (in its key order) as text; an empty object
    // changes nothing.
    virtual void fillModelWithDic(const QVariantMap &object);
    // A property's value; `value` is kept as its text form. Another name ends in
    // setValueForUndefinedKey().
    void setValue(const QVariant &value, const QString &property);
    // Keeps `value` in undefinedKVs() under `key`; an empty key is ignored.
    virtual void setValueForUndefinedKey(const QVariant &value, const QString &key);
    const QVariantMap &undefinedKVs() const { return undefinedKVs_; }

    // A text property: null until the answer filled it.
    QString text(const QString &property) const { return texts_.value(property); }
    bool hasText(const QString &property) const { return texts_.contains(property); }

    // The page's order id, stamped when the row's cell is prepared (empty on the bid page).
    QString orderID() const { return orderID_; }
    void setOrderID(const QString &orderID) { orderID_ = orderID; }
    // The answer's "other"."log" (empty without one).
    const QVariantMap &logDic() const { return logDic_; }
    void setLogDic(const QVariantMap &log) { logDic_ = log; }
    // Carried for components; the framework neither sets nor reads them.
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    qint64 state() const { return state_; }
    void setState(qint64 state) { state_ = state; }

private:
    QHash<QString, QString> texts_;
    QVariantMap undefinedKVs_;
    QString orderID_;
    QVariantMap logDic_;
    double height_ = 0;
    qint64 state_ = 0;
};
