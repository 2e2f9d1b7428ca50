#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The pop-up's model of one new bid, filled from the push "info" through a key map
// (transferDic: push key -> field name). The category models add their fields and map entries
// (CategoryRobOrderModel); the generic category fills itself (ZQBidCommonRobOrderModel).
//
//   auto model = kit::make<ZQBiddingDecorateRobOrderModel>();
//   model->fillModelWithDic(info);     // {"title": …, "fee": "30", "space": "120平米", …}
//   model->setSpeechStr(voice);
//   model->setERobOrderType(1);
//   model->price();                    // "30"
//
// Fields are set by name, as they arrive (a number stays a number); the text getters give the
// "%@" text form of a value and a null text for a missing or null one. A push key the map does
// not name is dropped; a mapped name that is no field of the model lands in undefinedKVs().
// Main thread only.
class ZQBiddingRoborderModel : public ZQBaseModel {
public:
    // The category 1 to 7 (the push's "displayType"); chooses the card.
    qint64 ERobOrderType() const { return ERobOrderType_; }
    void setERobOrderType(qint64 type) { ERobOrderType_ = type; }
    QString speechStr() const { return speechStr_; }
    void setSpeechStr(const QString &text) { speechStr_ = text; }

    QString title() const { return textForKey(QStringLiteral("title")); }
    QString price() const { return textForKey(QStringLiteral("price")); }
    QString originalPrice() const { return textForKey(QStringLiteral("originalPrice")); }
    QString bidID() const { return textForKey(QStringLiteral("bidID")); }

    // The field's value as stored (absent when unset or no field).
    QVariant valueForKey(const QString &field) const { return fields_.value(field); }
    // Its text form; null for a missing or JSON-null value.
    QString textForKey(const QString &field) const;
    // Sets a field of the model by name; false (nothing stored) when it has no such field.
    bool setValueForKey(const QVariant &value, const QString &field);
    // Values whose name is no field; made (empty) by the first setValueForUndefinedKey().
    const std::optional<QVariantMap> &undefinedKVs() const { return undefinedKVs_; }
    // Stores `value` under `name` in undefinedKVs() unless the name is null or empty; an absent
    // value removes the entry.
    void setValueForUndefinedKey(const QVariant &value, const QString &name);

    // A new map on every call: "title" -> title, "fee" -> price, "originalFee" -> originalPrice,
    // "bidId" -> bidID, plus a subclass's own entries.
    virtual QMap<QString, QString> transferDic() const;
    // Stores each key of `dic` (in its order) into the field the map names; anything but a
    // dictionary changes nothing.
    virtual void fillModelWithDic(const QVariant &dic);

protected:
    // The names of the model's fields that the map may name.
    virtual QStringList fieldNames() const;

private:
    qint64 ERobOrderType_ = 0;
    QString speechStr_;
    QVariantMap fields_;
    std::optional<QVariantMap> undefinedKVs_;
};
