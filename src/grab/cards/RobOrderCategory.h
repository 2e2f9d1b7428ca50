#pragma once

#include <QList>
#include <QString>

// One field of a category card: where its value comes from in the push "info", the model
// field that keeps it, the card's caption and value labels (by object name) and how the value
// is shown.
struct RobOrderCategoryField {
    QString pushKey;
    QString field;
    QString valueLabel;
    QString captionLabel;
    QString caption;
    bool red = false;                // the value in red
    bool multiline = false;          // the value on as many lines as it needs
    bool wordWrap = false;           // … broken at word boundaries
    bool unfilledWhenEmpty = false;  // "未填写" for an empty value
};

// The six categories whose cards show fixed fields (displayType 1 to 6): one table per
// category that both its model (the key map) and its card (labels, captions, looks) are built
// from.
//
//   const RobOrderCategory *c = RobOrderCategory::forDisplayType(3);
//   for (const RobOrderCategoryField &f : c->fields) …
//
// Fixed data; any thread.
struct RobOrderCategory {
    qint64 displayType = 0;
    QString cardClass;
    QString modelClass;
    QList<RobOrderCategoryField> fields; // in the card's order, top to bottom
    bool alwaysStrikeOriginal = false;   // the struck price shows even when it equals the price

    static const RobOrderCategory &decorate();
    static const RobOrderCategory &personalRegistration();
    static const RobOrderCategory &companyRegistration();
    static const RobOrderCategory &joinInvest();
    static const RobOrderCategory &babySitter();
    static const RobOrderCategory &washClean();
    static const QList<const RobOrderCategory *> &all();
    // Null outside 1 to 6.
    static const RobOrderCategory *forDisplayType(qint64 displayType);
};
