/*
 * Creates the readable column as a view that takes no input and sits below its siblings, then
 * constrains it with the builder.
 */
#include "kit/ui/constraints/ReadableColumn.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/View.h"

namespace kit {

View *makeReadableColumn(QWidget *parent, double maxWidth)
{
    auto *column = new View(parent);
    column->setObjectName(QStringLiteral("kit.readableColumn"));
    column->setUserInteractionEnabled(false);
    column->lower();
    makeConstraints(column, [&](ConstraintMaker &make) {
        make.top().bottom().centerX().equalTo(parent);
        make.width().lessThanOrEqualTo(maxWidth);
        // The required cap outranks this High equality: an 800-wide parent gets a 480-wide column
        // centred from 160 to 640, while a 375-wide parent gets one 375 wide.
        make.width().equalTo(parent).priorityHigh();
    });
    return column;
}

} // namespace kit
