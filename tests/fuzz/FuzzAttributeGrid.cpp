#include "FuzzApp.h"

#include "ui/cells/ZQBaseCommonOrderCell.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

#include <cmath>

// The attribute grid of the generic category with the rows a server sends ("attriArray",
// "perLineNum"), shown one after the other in one reused row as a list shows them: every
// label gets a finite frame inside the row's width, whatever the sizes, counts and colours.
//
// Input: a JSON object {"attriArray": [...], "perLineNum": [...]}.
namespace {

constexpr double kFuzzCellWidth = 330;

class FuzzGridCell : public ZQBaseCommonOrderCell {
public:
    using ZQBaseCommonOrderCell::updateAttributes;
    FuzzGridCell()
    {
        auto *grid = new kit::View(contentView());
        kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(contentView()).offset(10);
            make.left().equalTo(contentView()).offset(15);
            make.right().equalTo(contentView()).offset(-15);
        });
        setAttriView(grid);
        setFrame(QRectF(0, 0, kFuzzCellWidth, 600));
    }
};

bool finiteInside(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && r.width() >= 0 && r.height() >= 0 && r.width() <= kFuzzCellWidth + 0.5;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::shared();
    static auto *cell = new FuzzGridCell;
    const QVariant row = kit::json::parse(fuzz::bytes(data, size));
    const QVariantList items = kit::toList(kit::lookup(row, QStringLiteral("attriArray")));
    const QVariantList counts = kit::toList(kit::lookup(row, QStringLiteral("perLineNum")));
    for (const QVariant &item : items) (void)AttributeItem::fromServer(item);
    cell->updateAttributes(items, counts);
    kit::layoutIfNeeded(cell);
    for (const kit::Label *label : cell->attriLabelKeyArray()) FUZZ_CHECK(finiteInside(label->frame()));
    for (const kit::Label *label : cell->attriLabelValueArray()) FUZZ_CHECK(finiteInside(label->frame()));
    app.settle();
    return 0;
}
