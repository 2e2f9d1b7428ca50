#pragma once

#include "detail/framework/ZQDetailModel.h"

#include "kit/ui/views/Label.h"

#include <QList>
#include <QString>

// One value label of a detail component with fixed fields: the model property it shows, its
// outlet name ("budgetLabel"; its caption label is "budgetFrontLabel"), the caption, how it
// wraps, and whether an empty value shows "未填写".
struct DetailField {
    QString property;
    QString label;
    QString caption;
    int lines = 0; // 0: as many as the text needs
    kit::LineBreakMode lineBreak = kit::LineBreakMode::WordWrap;
    bool unfilledWhenEmpty = false;

    // The caption label's outlet name: the value label's with "FrontLabel" for "Label".
    QString captionLabel() const;
};

// The table one detail component with fixed fields is built from: the model's key map
// (transferDic) and the card's value labels, top to bottom, under the heading that shows the
// property "title". The common-information components of the bid detail, the order-detail
// components of the order page, the time-and-fee and franchise supplement components share
// this one mechanism; the service-type, price and supplement models take only their key maps
// from here.
//
//   const DetailComponentSpec &spec = DetailComponentSpec::named("ZQBiddingICRCommonInfo");
//   for (const DetailField &f : spec.fields) …
//
// Fixed data; any thread.
struct DetailComponentSpec {
    QString stem;
    ZQDetailModel::KeyMap keyMap;
    QList<DetailField> fields;
    // resetCell() empties the heading and the values (every member but the franchise supplement).
    bool resetClearsTexts = true;

    // The table of a stem; an empty table for a stem without one.
    static const DetailComponentSpec &named(const QString &stem);
    static const QList<DetailComponentSpec> &all();
};
