/*
 * Builds text only by appending, and records a run for the appended range unless its attributes
 * are all defaults; runs are kept in the order added and never merged.
 */
#include "kit/ui/views/AttributedText.h"

#include <algorithm>

namespace kit {

AttributedText::AttributedText(const QString &text, const TextAttributes &attributes)
{
    append(text, attributes);
}

AttributedText &AttributedText::append(const QString &text, const TextAttributes &attributes)
{
    const int start = int(text_.size());
    text_ += text;
    if (!(attributes == TextAttributes())) addAttributes(start, int(text.size()), attributes);
    return *this;
}

AttributedText &AttributedText::addAttributes(int start, int length, const TextAttributes &attributes)
{
    const int size = int(text_.size());
    const int from = std::clamp(start, 0, size);
    // Example: start -2 and length 5 on a 10-character text clip to [0, 3); ranges that clip to
    // nothing add no run.
    const int to = std::clamp(start + std::max(0, length), from, size);
    if (to > from) runs_.append({from, to - from, attributes});
    return *this;
}

AttributedText &AttributedText::setLineSpacing(double spacing)
{
    lineSpacing_ = std::max(0.0, spacing);
    return *this;
}

} // namespace kit
