#include "ui/cells/ZQBaseCommonOrderCell.h"

#include "kit/core/Values.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

namespace {

// A caption keeps its computed width unless that would run past its line or half, which the
// required caps below forbid.
constexpr double kCaptionWidthPriority = kit::priority::Required - 1;
// The last line's values pull the container's bottom up to the lower of them; weaker than the
// labels' own hugging, so that no value is stretched to meet the other.
constexpr double kBottomHoldPriority = 200;

} // namespace

ZQBaseCommonOrderCell::ZQBaseCommonOrderCell(QWidget *parent) : ZQBaseCell(parent) {}

ZQBaseCommonOrderCell::~ZQBaseCommonOrderCell() = default;

void ZQBaseCommonOrderCell::setAttriView(kit::View *view)
{
    if (view == attriView_) return;
    clearLabels();
    attriView_ = view;
}

void ZQBaseCommonOrderCell::updateAttributes(const QVariantList &items, const QVariantList &perLineCounts)
{
    attriItems_ = items;
    QList<AttributeItem> parsed;
    parsed.reserve(items.size());
    for (const QVariant &item : items) parsed.append(AttributeItem::fromServer(item));
    QList<qint64> counts;
    for (const QVariant &count : perLineCounts) counts.append(kit::integerValue(count));
    if (!attriView_) return;

    bool sameLayout = parsed.size() == built_.size() && counts == builtCounts_;
    for (qsizetype k = 0; sameLayout && k < parsed.size(); ++k) sameLayout = parsed.at(k).sameLayout(built_.at(k));
    if (!sameLayout) {
        clearLabels();
        built_ = parsed;
        builtCounts_ = counts;
        attriPerLineArray_ = perLineCounts;
        if (!built_.isEmpty()) {
            buildLabels();
            createAttriLabelLayout();
            kit::layoutIfNeeded(this);
        }
    }
    for (qsizetype k = 0; k < parsed.size(); ++k) {
        attriLabelKeyArray_.at(k)->setText(parsed.at(k).key);
        attriLabelValueArray_.at(k)->setText(parsed.at(k).value);
    }
}

void ZQBaseCommonOrderCell::clearLabels()
{
    for (const QList<kit::Label *> *labels : {&attriLabelKeyArray_, &attriLabelValueArray_}) {
        for (kit::Label *label : *labels) {
            kit::removeConstraints(label);
            delete label;
        }
    }
    attriLabelKeyArray_.clear();
    attriLabelValueArray_.clear();
    built_.clear();
    builtCounts_.clear();
    attriPerLineArray_.clear();
}

void ZQBaseCommonOrderCell::buildLabels()
{
    auto makeLabel = [this](const AttributeItem &item, const QColor &color, int lines) {
        auto *label = new kit::Label(attriView_);
        label->setFontSize(item.fontSize);
        label->setTextColor(color);
        label->setNumberOfLines(lines);
        label->setTextAlignment(kit::TextAlignment::Left);
        attriView_->addSubview(label);
        return label;
    };
    for (const AttributeItem &item : built_) {
        attriLabelKeyArray_.append(makeLabel(item, item.keyColor, 1));
        attriLabelValueArray_.append(makeLabel(item, item.valueColor, item.lines));
    }
}

void ZQBaseCommonOrderCell::createAttriLabelLayout()
{
    const int n = int(attriLabelKeyArray_.size());
    if (n == 0 || !attriView_) return;
    if (n == 1) {
        kit::View *box = attriView_;
        kit::Label *caption = attriLabelKeyArray_.first();
        kit::Label *value = attriLabelValueArray_.first();
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::topOf(box));
            make.right().equalTo(kit::rightOf(box));
            make.bottom().equalTo(kit::bottomOf(box));
        });
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.centerY().equalTo(kit::centerYOf(value));
            make.left().equalTo(kit::leftOf(box));
            make.right().equalTo(kit::leftOf(value)).offset(-kSingleItemGap);
            make.right().lessThanOrEqualTo(kit::rightOf(box)).offset(-kSingleItemGap);
            make.width().equalTo(built_.first().captionWidth()).priority(kCaptionWidthPriority);
        });
        return;
    }
    // Counts place items in order; what they do not reach, or run past, goes one per line.
    int i = 0;
    for (qint64 count : builtCounts_) {
        if (i >= n) break;
        if (count == 2 && i + 1 < n) {
            perLineTwoAttriLabelLayout(i);
            i += 2;
        } else if (count == 2 || count == 1) {
            perLineOneAttriLabelLayout(i);
            i += 1;
        }
    }
    for (; i < n; ++i) perLineOneAttriLabelLayout(i);
}

kit::Label *ZQBaseCommonOrderCell::valueAbove(int index) const
{
    return index > 0 ? attriLabelValueArray_.at(index - 1) : nullptr;
}

void ZQBaseCommonOrderCell::perLineOneAttriLabelLayout(int index)
{
    const int n = int(attriLabelKeyArray_.size());
    if (index < 0 || index >= n || !attriView_) return;
    kit::View *box = attriView_;
    kit::Label *caption = attriLabelKeyArray_.at(index);
    kit::Label *value = attriLabelValueArray_.at(index);
    kit::Label *above = valueAbove(index);
    kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
        if (above) make.top().equalTo(kit::bottomOf(above)).offset(kLineGap);
        else make.top().equalTo(kit::topOf(box));
        make.right().equalTo(kit::rightOf(box));
        if (index == n - 1) make.bottom().equalTo(kit::bottomOf(box));
    });
    kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(value));
        make.left().equalTo(kit::leftOf(box));
        make.right().equalTo(kit::leftOf(value));
        make.right().lessThanOrEqualTo(kit::rightOf(box));
        make.width().equalTo(built_.at(index).captionWidth()).priority(kCaptionWidthPriority);
    });
}

void ZQBaseCommonOrderCell::perLineTwoAttriLabelLayout(int index)
{
    const int n = int(attriLabelKeyArray_.size());
    if (index + 1 >= n) {
        perLineOneAttriLabelLayout(index); // a pair that runs past the items is a line of one
        return;
    }
    if (index < 0 || !attriView_) return;
    kit::View *box = attriView_;
    kit::Label *leftCaption = attriLabelKeyArray_.at(index);
    kit::Label *leftValue = attriLabelValueArray_.at(index);
    kit::Label *rightCaption = attriLabelKeyArray_.at(index + 1);
    kit::Label *rightValue = attriLabelValueArray_.at(index + 1);
    kit::Label *above = valueAbove(index);
    kit::makeConstraints(leftValue, [&](kit::ConstraintMaker &make) {
        if (above) make.top().equalTo(kit::bottomOf(above)).offset(kLineGap);
        else make.top().equalTo(kit::topOf(box));
        make.right().equalTo(kit::centerXOf(box)).offset(-kHalfGap);
    });
    kit::makeConstraints(leftCaption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(leftValue));
        make.left().equalTo(kit::leftOf(box));
        make.right().equalTo(kit::leftOf(leftValue));
        make.right().lessThanOrEqualTo(kit::centerXOf(box)).offset(-kHalfGap);
        make.width().equalTo(built_.at(index).captionWidth()).priority(kCaptionWidthPriority);
    });
    kit::makeConstraints(rightCaption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(leftValue));
        make.left().equalTo(kit::centerXOf(box)).offset(kHalfGap);
        make.right().equalTo(kit::leftOf(rightValue));
        make.right().lessThanOrEqualTo(kit::rightOf(box));
        make.width().equalTo(built_.at(index + 1).captionWidth()).priority(kCaptionWidthPriority);
    });
    kit::makeConstraints(rightValue, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(rightCaption));
        make.right().equalTo(kit::rightOf(box));
    });
    if (index + 2 == n) holdBottom({leftValue, rightValue});
}

void ZQBaseCommonOrderCell::holdBottom(QList<kit::Label *> values)
{
    kit::View *box = attriView_;
    for (kit::Label *value : values) {
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            make.bottom().lessThanOrEqualTo(kit::bottomOf(box));
            make.bottom().equalTo(kit::bottomOf(box)).priority(kBottomHoldPriority);
        });
    }
}
