#include "ui/cells/AttributeGrid.h"

#include "kit/core/Values.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

namespace {

// A caption keeps its computed width unless that would run past its line or half, which the
// required caps below forbid.
constexpr double kCaptionWidthPriority = kit::Priority::Required - 1;
// A caption before a one-line value gives up the room its computed width holds beyond its own
// text (the width counts characters, a colon as wide as a Chinese one) before the value is cut:
// weaker than the value's resistance to being cut, stronger than nothing else.
constexpr double kGivingCaptionWidthPriority = kit::Priority::High - 10;
// Its own text, though, stays whole against the value.
constexpr double kCaptionTextPriority = kit::Priority::High + 10;
// The two halves of a pair meet at the container's centre, unless one side's one-line value
// would be cut while the other side has room to spare: then the line between them moves
// (after the caption gave what it could), and never so far that the other side is cut.
constexpr double kSplitPriority = kit::Priority::High - 5;
// The last line's values pull the container's bottom up to the lower of them; weaker than the
// labels' own hugging, so that no value is stretched to meet the other.
constexpr double kBottomHoldPriority = 200;

} // namespace

AttributeGrid::AttributeGrid(Metrics metrics) : metrics_(metrics) {}

void AttributeGrid::setAttriView(kit::View *view)
{
    if (view == attriView_) return;
    clearLabels();
    attriView_ = view;
}

bool AttributeGrid::update(const QVariantList &items, const QVariantList &perLineCounts)
{
    items_ = items;
    QList<AttributeItem> parsed;
    parsed.reserve(items.size());
    for (const QVariant &item : items) parsed.append(AttributeItem::fromServer(item));
    QList<qint64> counts;
    for (const QVariant &count : perLineCounts) counts.append(kit::integerValue(count));
    if (!attriView_) return false;

    bool sameLayout = parsed.size() == built_.size() && counts == builtCounts_;
    for (qsizetype k = 0; sameLayout && k < parsed.size(); ++k) sameLayout = parsed.at(k).sameLayout(built_.at(k));
    bool rebuilt = false;
    if (!sameLayout) {
        clearLabels();
        built_ = parsed;
        builtCounts_ = counts;
        perLineCounts_ = perLineCounts;
        if (!built_.isEmpty()) {
            buildLabels();
            createLayout();
            // Place the new labels before their texts change: texts set first sometimes
            // left labels at stale frames after the next pass (repeated runs of the grid tests).
            kit::layoutIfNeeded(attriView_);
            rebuilt = true;
        }
    }
    for (qsizetype k = 0; k < parsed.size(); ++k) {
        keyLabels_.at(k)->setText(parsed.at(k).key);
        valueLabels_.at(k)->setText(parsed.at(k).value);
    }
    return rebuilt;
}

void AttributeGrid::clearLabels()
{
    for (const QList<kit::Label *> *labels : {&keyLabels_, &valueLabels_}) {
        for (kit::Label *label : *labels) {
            kit::removeConstraints(label);
            delete label;
        }
    }
    keyLabels_.clear();
    valueLabels_.clear();
    built_.clear();
    builtCounts_.clear();
    perLineCounts_.clear();
}

void AttributeGrid::buildLabels()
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
        kit::Label *caption = makeLabel(item, item.keyColor, 1);
        kit::setContentCompressionResistancePriority(caption, kit::Axis::Horizontal, kCaptionTextPriority);
        keyLabels_.append(caption);
        valueLabels_.append(makeLabel(item, item.valueColor, item.lines));
    }
}

double AttributeGrid::captionWidth(int index) const
{
    return built_.at(index).captionWidth(metrics_.captionSizeWhenEmpty);
}

double AttributeGrid::captionPriority(int index) const
{
    // A value of several lines wraps instead of being cut: its caption keeps its width.
    return built_.at(index).lines == 1 ? kGivingCaptionWidthPriority : kCaptionWidthPriority;
}

void AttributeGrid::createLayout()
{
    const int n = int(keyLabels_.size());
    if (n == 0 || !attriView_) return;
    if (n == 1) {
        kit::View *box = attriView_;
        kit::Label *caption = keyLabels_.first();
        kit::Label *value = valueLabels_.first();
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::topOf(box));
            make.right().equalTo(kit::rightOf(box));
            make.bottom().equalTo(kit::bottomOf(box));
        });
        kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
            make.centerY().equalTo(kit::centerYOf(value));
            make.left().equalTo(kit::leftOf(box));
            make.right().equalTo(kit::leftOf(value)).offset(-metrics_.singleItemGap);
            make.right().lessThanOrEqualTo(kit::rightOf(box)).offset(-metrics_.singleItemGap);
            make.width().equalTo(captionWidth(0)).priority(captionPriority(0));
        });
        return;
    }
    // Counts place items in order; what they do not reach, or run past, goes one per line.
    int i = 0;
    for (qint64 count : builtCounts_) {
        if (i >= n) break;
        if (count == 2 && i + 1 < n) {
            layoutTwo(i);
            i += 2;
        } else if (count == 2 || count == 1) {
            layoutOne(i);
            i += 1;
        }
    }
    for (; i < n; ++i) layoutOne(i);
}

kit::Label *AttributeGrid::valueAbove(int index) const
{
    return index > 0 ? valueLabels_.at(index - 1) : nullptr;
}

void AttributeGrid::layoutOne(int index)
{
    const int n = int(keyLabels_.size());
    if (index < 0 || index >= n || !attriView_) return;
    kit::View *box = attriView_;
    kit::Label *caption = keyLabels_.at(index);
    kit::Label *value = valueLabels_.at(index);
    kit::Label *above = valueAbove(index);
    kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
        if (above) make.top().equalTo(kit::bottomOf(above)).offset(metrics_.lineGap);
        else make.top().equalTo(kit::topOf(box));
        make.right().equalTo(kit::rightOf(box));
        if (index == n - 1) make.bottom().equalTo(kit::bottomOf(box));
    });
    kit::makeConstraints(caption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(value));
        make.left().equalTo(kit::leftOf(box));
        make.right().equalTo(kit::leftOf(value));
        make.right().lessThanOrEqualTo(kit::rightOf(box));
        make.width().equalTo(captionWidth(index)).priority(captionPriority(index));
    });
}

void AttributeGrid::layoutTwo(int index)
{
    const int n = int(keyLabels_.size());
    if (index + 1 >= n) {
        layoutOne(index); // a pair that runs past the items is a line of one
        return;
    }
    if (index < 0 || !attriView_) return;
    kit::View *box = attriView_;
    kit::Label *leftCaption = keyLabels_.at(index);
    kit::Label *leftValue = valueLabels_.at(index);
    kit::Label *rightCaption = keyLabels_.at(index + 1);
    kit::Label *rightValue = valueLabels_.at(index + 1);
    kit::Label *above = valueAbove(index);
    const double halfGap = metrics_.halfGap;
    kit::makeConstraints(leftValue, [&](kit::ConstraintMaker &make) {
        if (above) make.top().equalTo(kit::bottomOf(above)).offset(metrics_.lineGap);
        else make.top().equalTo(kit::topOf(box));
        make.right().equalTo(kit::centerXOf(box)).offset(-halfGap).priority(kSplitPriority);
    });
    kit::makeConstraints(leftCaption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(leftValue));
        make.left().equalTo(kit::leftOf(box));
        make.right().equalTo(kit::leftOf(leftValue));
        make.right().lessThanOrEqualTo(kit::centerXOf(box)).offset(-halfGap);
        make.width().equalTo(captionWidth(index)).priority(captionPriority(index));
    });
    kit::makeConstraints(rightCaption, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(leftValue));
        make.left().equalTo(kit::rightOf(leftValue)).offset(2 * halfGap);
        make.right().equalTo(kit::leftOf(rightValue));
        make.right().lessThanOrEqualTo(kit::rightOf(box));
        make.width().equalTo(captionWidth(index + 1)).priority(captionPriority(index + 1));
    });
    kit::makeConstraints(rightValue, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(rightCaption));
        make.right().equalTo(kit::rightOf(box));
    });
    if (index + 2 == n) holdBottom({leftValue, rightValue});
}

void AttributeGrid::holdBottom(const QList<kit::Label *> &values)
{
    kit::View *box = attriView_;
    for (kit::Label *value : values) {
        kit::makeConstraints(value, [&](kit::ConstraintMaker &make) {
            make.bottom().lessThanOrEqualTo(kit::bottomOf(box));
            make.bottom().equalTo(kit::bottomOf(box)).priority(kBottomHoldPriority);
        });
    }
}
