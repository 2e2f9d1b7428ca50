/*
 * Turns one server dictionary into an AttributeItem by reading each key through a helper that maps
 * empty values to defaults; sameLayout compares only the fields that shape the labels and the
 * caption width.
 */
#include "ui/cells/AttributeItem.h"

#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QColor colorOf(const QVariant &text)
{
    // An empty colour gives black; otherwise the parsed integer is split by bytes, so 0x336699
    // gives red 51, green 102, blue 153.
    if (kit::isEmptyValue(text)) return Qt::black;
    const qint64 rgb = ZQBiddingTools::colorValueOfHexString(kit::describe(text));
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The usable size, or nullopt for none.
std::optional<double> fontSizeOf(const QVariant &size)
{
    if (kit::isEmptyValue(size)) return std::nullopt;
    const double points = kit::doubleValue(size);
    // NaN, infinity, zero and negatives count as no size; others are clamped, so 60 becomes 40 and
    // 5 becomes 8.
    if (!std::isfinite(points) || points <= 0) return std::nullopt;
    return std::clamp(points, AttributeItem::kMinFontSize, AttributeItem::kMaxFontSize);
}

int linesOf(const QVariant &type)
{
    if (kit::isEmptyValue(type)) return 1;
    const qint64 lines = kit::integerValue(type);
    // A negative count falls back to one line, a count above int's range is capped instead of
    // wrapped, and 0 passes through.
    return lines < 0 ? 1 : int(std::min<qint64>(lines, std::numeric_limits<int>::max()));
}

QString textOf(const QVariant &text) { return kit::isEmptyValue(text) ? QString() : kit::describe(text); }

} // namespace

AttributeItem AttributeItem::fromServer(const QVariant &item)
{
    AttributeItem result;
    if (!kit::isDictionary(item)) return result;
    result.key = textOf(kit::lookup(item, QStringLiteral("attriKey")));
    result.value = textOf(kit::lookup(item, QStringLiteral("attriValue")));
    result.lines = linesOf(kit::lookup(item, QStringLiteral("attriType")));
    const std::optional<double> size = fontSizeOf(kit::lookup(item, QStringLiteral("attriFontSize")));
    result.fontSize = size.value_or(kDefaultFontSize);
    result.fontSizeGiven = size.has_value();
    result.keyColor = colorOf(kit::lookup(item, QStringLiteral("attriKeyColor")));
    result.valueColor = colorOf(kit::lookup(item, QStringLiteral("attriValueColor")));
    return result;
}

bool AttributeItem::sameLayout(const AttributeItem &other) const
{
    // Key length stands in for the key text because caption width depends only on length; values
    // never affect the layout.
    return key.size() == other.key.size() && lines == other.lines && fontSize == other.fontSize
        && fontSizeGiven == other.fontSizeGiven && keyColor == other.keyColor && valueColor == other.valueColor;
}
