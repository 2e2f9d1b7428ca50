#pragma once

#include "BidRows.h"

#include "ui/UiFixture.h"

#include "bidlist/BidListRegistration.h"
#include "bidlist/cells/BidCard.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/table/ComponentRegistry.h"

#include "foundation/tools/ZQBaseModel.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

#include <QList>

#include <algorithm>
#include <memory>
#include <vector>

namespace bidlisttest {

struct Category {
    int displayType;
    const char *stem;
};
inline constexpr Category kCategories[] = {
    {1, "ZQBidServiceDecoration"},  {2, "ZQBidServiceIndividualIAC"}, {3, "ZQBidServiceIAC"},
    {4, "ZQBidServiceJoinInvest"},  {5, "ZQBidServiceBabySitter"},    {6, "ZQBidServiceWashClean"},
    {7, "ZQBidServiceCommonOrder"},
};
inline QString stemOf(int displayType) { return QString::fromLatin1(kCategories[displayType - 1].stem); }

// Cells of the grabbable-bid list filled as the list source fills them, laid out on a
// 375-point row at their measured height.
class BidCellTest : public uitest::UiTest {
protected:
    BidCellTest() { registerBidList(); }

    ZQBaseCell *makeCell(int displayType)
    {
        cells_.emplace_back(ComponentRegistry::shared().cellFactory(stemOf(displayType))());
        ZQBaseCell *cell = cells_.back().get();
        cell->show();
        return cell;
    }
    // resetCell, the model (its row position from bgType), updateCell, then the row's layout.
    std::shared_ptr<ZQBaseModel> fill(ZQBaseCell *cell, const QVariantMap &row, qint64 bgType = 4,
                                      ZQCellToControllerActionProtocal *actions = nullptr)
    {
        auto model = ComponentRegistry::shared().createModel(stemOf(row.value("displayType").toInt()));
        model->setDic(row);
        model->setCellType(bgType);
        cell->setActionDelegate(actions);
        cell->resetCell();
        cell->setCellModel(model);
        cell->updateCell();
        layOut(cell);
        return model;
    }
    // The content's fitting height at 375 points; the cell takes it (+1, as a table row).
    static double layOut(ZQBaseCell *cell)
    {
        const double height = kit::fittingSize(cell->contentView(), 375).height();
        cell->setFrame(QRectF(0, 0, 375, height + 1));
        kit::layoutIfNeeded(cell);
        return height;
    }
    // The texts of the cell's shown labels in reading order: by line (labels centred on one line
    // share it), then left to right.
    static QStringList shownTexts(ZQBaseCell *cell)
    {
        QList<kit::Label *> labels;
        for (kit::Label *l : cell->findChildren<kit::Label *>())
            if (l->isVisibleTo(cell) && !l->text().isEmpty()) labels << l;
        std::sort(labels.begin(), labels.end(), [cell](kit::Label *a, kit::Label *b) {
            const QPointF ca = frameIn(a, cell).center(), cb = frameIn(b, cell).center();
            return std::abs(ca.y() - cb.y()) > 4 ? ca.y() < cb.y() : ca.x() < cb.x();
        });
        QStringList texts;
        for (kit::Label *l : labels) texts << l->text();
        return texts;
    }
    // The exact frame of `view` in the coordinates of its ancestor.
    static QRectF frameIn(QWidget *view, QWidget *ancestor)
    {
        QRectF f = kit::frameOf(view);
        for (QWidget *p = view->parentWidget(); p && p != ancestor; p = p->parentWidget())
            f.translate(kit::frameOf(p).topLeft());
        return f;
    }

private:
    std::vector<std::unique_ptr<ZQBaseCell>> cells_;
};

} // namespace bidlisttest
