#pragma once

#include "detail/framework/ZQDetailModel.h"

#include <QVariantList>

// The model of a generic-category component: the heading ("name") and the server-described
// attribute items ("attriArray") with their per-line counts ("perLineNum"), kept as they came
// (no key map, no text forms). A value that is not a list (a null "attriArray" arrives as
// "暂无数据") counts as no items.
//
//   model->fillModelWithDic({{"name", "搬家服务"}, {"attriArray", rows}, {"perLineNum", QVariantList{2, 1}}});
//
// Main thread only.
class GenericAttributeModel : public ZQDetailModel {
public:
    QString title() const { return title_; }
    const QVariantList &attriArray() const { return attriArray_; }
    const QVariantList &attriPerLineArray() const { return attriPerLineArray_; }

    // An empty object changes nothing.
    void fillModelWithDic(const QVariantMap &object) override;

private:
    QString title_;
    QVariantList attriArray_;
    QVariantList attriPerLineArray_;
};
