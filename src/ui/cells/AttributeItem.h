#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

// One server-described field of a generic-category order, as the attribute grid draws it: a
// caption and a value with their font size, colours and the value's line count. Values that
// size the grid are made safe here: a font size that is missing, empty, not a number or not
// above 0 is 14 points, any other is held to 8–40; a negative line count is 1 line.
//
//   const AttributeItem item = AttributeItem::fromServer(row);   // {"attriKey": "预算", …}
//   label->setFont(kit::systemFont(item.fontSize));
//
// Pure; any thread.
struct AttributeItem {
    QString key;       // "attriKey"
    QString value;     // "attriValue"
    int lines = 1;     // "attriType": the value's line count, 0 unlimited; empty: 1
    double fontSize = kDefaultFontSize; // "attriFontSize", both labels
    bool fontSizeGiven = false;         // "attriFontSize" held a usable size
    QColor keyColor = Qt::black;        // "attriKeyColor", RRGGBB
    QColor valueColor = Qt::black;      // "attriValueColor"

    static constexpr double kDefaultFontSize = 14;
    static constexpr double kMinFontSize = 8;
    static constexpr double kMaxFontSize = 40;

    // Anything that is not a dictionary gives an item with empty texts and the defaults.
    static AttributeItem fromServer(const QVariant &item);
    // The caption column's width: the caption's length in UTF-16 units × the font size.
    double captionWidth() const { return key.size() * fontSize; }
    // The same with `sizeWhenNotGiven` points per unit when the item gave no font size.
    double captionWidth(double sizeWhenNotGiven) const
    {
        return key.size() * (fontSizeGiven ? fontSize : sizeWhenNotGiven);
    }
    // Same look and caption width (the texts themselves may differ).
    bool sameLayout(const AttributeItem &other) const;
};
