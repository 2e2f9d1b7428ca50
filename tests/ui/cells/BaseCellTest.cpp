/*
 * Checks ZQBaseCell's row-position rule from index and count, that setting a cell model replaces
 * an earlier background type with the model's own, and that a grab reaches the action delegate
 * with the cell, the grab tag and the model only while that delegate exists.
 */
#include "ui/UiFixture.h"
#include "ui/TestComponents.h"

using namespace uitest;

namespace {

TEST(BaseCell, RowPositionByIndexAndCount)
{
    struct Case {
        qint64 index, count, type;
    };
    // A count of zero or less gives 0 and a single row gives 4; in three rows, indexes 0, 1 and 2
    // give 1, 2 and 3.
    for (const Case &c : {Case{0, 0, 0}, Case{0, -1, 0}, Case{0, 1, 4}, Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 3}})
        EXPECT_EQ(ZQBaseCell::plainStyleWithIndex(c.index, c.count), c.type) << c.index << " of " << c.count;
}

TEST(BaseCell, ModelSetsTheRowPosition)
{
    RowCell cell;
    EXPECT_EQ(cell.bgType(), ZQCellBgTypeNone);
    cell.setBgType(ZQCellBgTypeFirst);
    auto model = kit::make<RowModel>();
    model->setCellType(ZQCellBgTypeLast);
    cell.setCellModel(model);
    EXPECT_EQ(cell.bgType(), ZQCellBgTypeLast);
    EXPECT_EQ(cell.cellModel(), model);
}

TEST(BaseCell, ActionsReachThePageOnlyWhileItLives)
{
    struct Page : ZQCellToControllerActionProtocal {
        void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override
        {
            from = view;
            heard = tag;
            model = std::any_cast<std::shared_ptr<ZQBaseModel>>(parameter);
        }
        QWidget *from = nullptr;
        qint32 heard = -1;
        std::shared_ptr<ZQBaseModel> model;
    };
    RowCell cell;
    auto model = kit::make<RowModel>();
    cell.setCellModel(model);
    {
        Page page;
        cell.setActionDelegate(&page);
        cell.grab();
        EXPECT_EQ(page.from, &cell);
        EXPECT_EQ(page.heard, ZQCellActionTagGrab);
        EXPECT_EQ(page.model, model);
    }
    // Destroying the page cleared the cell's delegate, so the grab after it has nowhere to go.
    EXPECT_EQ(cell.actionDelegate(), nullptr);
    cell.grab(); // the page is gone: nothing is sent
}

} // namespace
