/*
 * Builds a category card from its table: header parts by outlet name, then a rows view holding one
 * caption and value label per field, then the footer below the rows. Captions share one column as
 * wide as the widest caption, and each row stacks under the previous value, so the card's height
 * follows its rows. configViewWithData later finds each value label again by the object name the
 * constructor gave it, and fills it from the model field that the same table entry names.
 */
#include "grab/cards/CategoryRobOrderView.h"

#include "grab/cards/ZQBiddingRoborderModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

#include <QFontMetricsF>

namespace {
namespace categoryCardStyle {
constexpr double margin = 20;
constexpr double fieldFontSize = 14;
constexpr double captionGap = 4; // between a caption and its value
const QString unfilled = QStringLiteral("未填写");
} // namespace categoryCardStyle
} // namespace

CategoryRobOrderView::CategoryRobOrderView(const RobOrderCategory &category, QWidget *parent)
    : ZQBiddingRobOrderView(parent), category_(category)
{
    setObjectName(category.cardClass);
    buildParts({.title = QStringLiteral("titleLabel"),
                .marker = QStringLiteral("commingLabel"),
                .timer = QStringLiteral("timerLabel"),
                .price = QStringLiteral("priceLabel"),
                .orgPrice = QStringLiteral("orgPriceLabel"),
                .rob = QStringLiteral("robOrderButton"),
                .next = QStringLiteral("showNextButton"),
                .speech = QStringLiteral("speechButton")},
               0);
    layoutHeader();

    auto *rows = new kit::View(this);
    kit::makeConstraints(rows, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(titleLabel())).offset(kFieldsGap);
        make.left().equalTo(kit::leftOf(this)).offset(categoryCardStyle::margin);
        make.right().equalTo(kit::rightOf(this)).offset(-categoryCardStyle::margin);
    });
    // One caption column, as wide as the card's longest caption.
    double captionWidth = 0;
    // Each caption's advance is rounded up before the maximum is taken, so advances of 69.3 and
    // 70.1 give a 71-point column and no caption is clipped by a fraction of a point.
    const QFontMetricsF metrics(kit::systemFont(categoryCardStyle::fieldFontSize));
    for (const RobOrderCategoryField &f : category.fields)
        captionWidth = std::max(captionWidth, std::ceil(metrics.horizontalAdvance(f.caption)));

    kit::Label *above = nullptr;
    for (const RobOrderCategoryField &f : category.fields) {
        auto *caption = new kit::Label(rows);
        caption->setObjectName(f.captionLabel);
        caption->setFontSize(categoryCardStyle::fieldFontSize);
        caption->setTextColor(kGrey);
        caption->setText(f.caption);
        auto *value = new kit::Label(rows);
        value->setObjectName(f.valueLabel);
        value->setFontSize(categoryCardStyle::fieldFontSize);
        value->setTextColor(f.red ? kRed : Qt::black);
        value->setTextAlignment(kit::TextAlignment::Left);
        if (f.multiline) value->setNumberOfLines(0);
        if (f.wordWrap) value->setLineBreakMode(kit::LineBreakMode::WordWrap);
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(rows));
            make.top().equalTo(kit::topOf(value));
            make.width().equalTo(captionWidth);
        });
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            // The first row starts at the rows view's top, and every later one sits kRowGap (12)
            // below the value above it. The value is always the lower-ending part of its row,
            // because it shares the caption's top and is at least the caption's height.
            if (above) make.top().equalTo(kit::bottomOf(above)).offset(kRowGap);
            else make.top().equalTo(kit::topOf(rows));
            make.left().equalTo(kit::rightOf(caption)).offset(categoryCardStyle::captionGap);
            make.right().equalTo(kit::rightOf(rows));
            make.height().greaterThanOrEqualTo(kit::heightOf(caption));
        });
        above = value;
    }
    // Only the last value closes the rows view at the bottom, which gives the rows their height;
    // with no fields there is nothing to pin, and the guard skips it.
    if (above) kit::makeConstraints(above, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::bottomOf(rows)); });
    layoutFooter(rows, kGrabGap);
}

kit::Label *CategoryRobOrderView::outlet(const QString &name) const
{
    // findChild searches recursively by default, which is needed because the field labels are
    // children of the rows view, not of the card; an empty name gives null without a search.
    return name.isEmpty() ? nullptr : findChild<kit::Label *>(name);
}

void CategoryRobOrderView::configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model)
{
    ZQBiddingRobOrderView::configViewWithData(model);
    if (!model) return;
    titleLabel()->setText(model->title());
    for (const RobOrderCategoryField &f : category_.fields) {
        QString text = model->textForKey(f.field);
        // This applies only to fields whose table sets unfilledWhenEmpty, such as the business
        // scope on cards 2 and 3; other fields show an empty text as it is.
        if (f.unfilledWhenEmpty && OVCommonTools::isEmptyString(text)) text = categoryCardStyle::unfilled;
        outlet(f.valueLabel)->setText(text);
    }
    fillPrices(*model, category_.alwaysStrikeOriginal);
}
