/*
 * Builds a card from a DetailComponentSpec: a heading, a hairline and one caption/value row per
 * field, stacked top to bottom by constraints, then fills the values from the detail model.
 * values_ keeps the value labels in the spec's field order, so updateCell can use the same index i
 * for the field and its label. The spec is held by reference, so it must outlive the cell.
 * resetCell clears the texts only when the spec sets resetClearsTexts.
 */
#include "detail/components/fields/DetailFieldsCell.h"

#include "detail/components/fields/DetailFieldsModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include <QFontMetricsF>

#include <algorithm>

#include <cmath>

namespace {
const QString kUnfilled = QStringLiteral("未填写");
} // namespace

DetailFieldsCell::DetailFieldsCell(const DetailComponentSpec &spec, QWidget *parent)
    : ZQDetailBaseComponent(parent), spec_(spec)
{
    containerView_ = makeContainer();
    titleLabel_ = makeTitle(containerView_);
    separateView_ = makeSeparator(containerView_, titleLabel_);

    // The caption column is as wide as the widest caption, rounded up. For example, captions
    // measuring 55.2 and 63.7 points give 64, so every value starts at the same x. With no fields
    // the width stays 0.
    double captionWidth = 0;
    const QFontMetricsF metrics(kit::systemFont(kTextFontSize));
    for (const DetailField &f : spec.fields)
        captionWidth = std::max(captionWidth, std::ceil(metrics.horizontalAdvance(f.caption)));

    kit::Label *above = nullptr;
    for (const DetailField &f : spec.fields) {
        kit::Label *caption = makeCaption(containerView_, f.captionLabel(), f.caption);
        kit::Label *value = makeValue(containerView_, f.label);
        value->setNumberOfLines(f.lines);
        value->setLineBreakMode(f.lineBreak);
        // The caption's top follows its value's top, so a multi-line value keeps its caption
        // beside the first line.
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(containerView_)).offset(kPadding);
            make.top().equalTo(kit::topOf(value));
            make.width().equalTo(captionWidth);
        });
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            // The first row hangs kFieldsTop below the hairline, and each later row hangs kRowGap
            // below the previous value.
            if (above) make.top().equalTo(kit::bottomOf(above)).offset(kRowGap);
            else make.top().equalTo(kit::bottomOf(separateView_)).offset(kFieldsTop);
            make.left().equalTo(kit::rightOf(caption)).offset(kCaptionGap);
            make.right().equalTo(kit::rightOf(containerView_)).offset(-kPadding);
            // An empty or one-line value is still at least as tall as its caption, so rows never
            // collapse.
            make.height().greaterThanOrEqualTo(kit::heightOf(caption));
        });
        values_.append(value);
        above = value;
    }
    // The bottom of the last value, or of the hairline when the spec has no fields, is pinned to
    // the card's bottom, so the card's height follows its rows.
    QWidget *last = above ? static_cast<QWidget *>(above) : separateView_;
    kit::makeConstraints(last, [&](kit::ConstraintMaker &make) {
        make.bottom().equalTo(kit::bottomOf(containerView_)).offset(-kFieldsTop);
    });
}

DetailFieldsCell::~DetailFieldsCell() = default;

kit::Label *DetailFieldsCell::outlet(const QString &name) const
{
    // An empty name returns null without searching. Only the container's direct children are
    // searched.
    return name.isEmpty() ? nullptr : containerView_->findChild<kit::Label *>(name, Qt::FindDirectChildrenOnly);
}

void DetailFieldsCell::updateCell()
{
    ZQDetailBaseComponent::updateCell();
    const auto model = detailModel();
    // Without a model, the labels keep whatever they showed before.
    if (!model) return;
    titleLabel_->setText(model->text(QStringLiteral("title")));
    for (int i = 0; i < spec_.fields.size(); ++i) {
        const DetailField &f = spec_.fields.at(i);
        QString text = model->text(f.property);
        // The placeholder is used only for fields the spec marks unfilledWhenEmpty. Other empty
        // values stay blank.
        if (f.unfilledWhenEmpty && OVCommonTools::isEmptyString(text)) text = kUnfilled;
        values_.at(i)->setText(text);
    }
}

void DetailFieldsCell::resetCell()
{
    ZQDetailBaseComponent::resetCell();
    // When the spec does not set resetClearsTexts, the old texts stay until the next update.
    if (!spec_.resetClearsTexts) return;
    titleLabel_->setText(QString());
    for (kit::Label *value : values_) value->setText(QString());
}
