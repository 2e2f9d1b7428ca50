/*
 * Turns a detail answer into table rows and page extras. dataSourceDidFinish() reads "other"
 * first, collects its log and bottom area and tells the page. It then builds one model for each
 * recognised "data" row and replaces or appends the rows by the request's tag, before the base
 * class finishes. prepareCell() stamps each shown model with the page's order id.
 */
#include "detail/framework/ZQDetailViewSource.h"

#include "detail/framework/ZQDetailDataSource.h"
#include "detail/framework/ZQDetailModel.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/network/OVNetworkTag.h"
#include "kit/core/Values.h"

namespace {
const QString kDataKey = QStringLiteral("data");
const QString kOtherKey = QStringLiteral("other");
const QString kLogKey = QStringLiteral("log");
const QString kBottomKey = QStringLiteral("bottom_view_area");
} // namespace

std::shared_ptr<OVListDataSource> ZQDetailViewSource::createDataSource()
{
    // Kept so that myDataSource() names the same request object that is returned to the base
    // class.
    myDataSource_ = detailDataSource();
    return myDataSource_;
}

ComponentTableSource::Components ZQDetailViewSource::registerComponents()
{
    return {{QStringLiteral("default"), QStringLiteral("ZQDefault")}};
}

void ZQDetailViewSource::prepareCell(ZQBaseCell *cell, const kit::IndexPath &indexPath)
{
    ZQBaseTableViewSource::prepareCell(cell, indexPath);
    if (auto model = std::dynamic_pointer_cast<ZQDetailModel>(modelAt(indexPath))) model->setOrderID(orderID_);
    if (cell) cell->setSelectionStyle(kit::CellSelectionStyle::None);
}

void ZQDetailViewSource::dataSourceDidFinish(OVDataSource *dataSource)
{
    const QVariant answer = dataSource ? dataSource->data() : QVariant();
    const QVariant data = kit::lookup(answer, kDataKey);
    const QVariant other = kit::lookup(answer, kOtherKey);
    const QVariantMap log = kit::lookup(other, kLogKey).toMap();

    if (kit::isDictionary(other)) {
        const QVariant logEntry = kit::lookup(other, kLogKey);
        const QVariant bottom = kit::lookup(other, kBottomKey);
        if (logEntry.isValid()) {
            otherDataArray_.append(logEntry);
            // Only a map replaces newestLog_; a log of another shape is still appended but leaves
            // the previous newest log in place.
            if (kit::isDictionary(logEntry)) newestLog_ = logEntry.toMap();
        }
        if (bottom.isValid()) otherDataArray_.append(bottom);
        if (ZQDetailViewSourceDelegate *page = otherDataDelegate()) page->otherDataDidResoulved();
    }

    if (data.isValid()) {
        const QVariantList rows = kit::toList(data);
        ParsedRows parsed;
        parsed.rows = rows;
        for (const QVariant &row : rows) {
            const QVariantMap entry = row.toMap();
            if (entry.isEmpty()) continue;
            // Only the row's first key counts: {"price_area": {…}} asks for the model named
            // "price_area", and a row that yields no detail model is dropped.
            auto model = std::dynamic_pointer_cast<ZQDetailModel>(detailModelWithName(entry.cbegin().key()));
            if (!model) continue;
            model->setDic(entry.cbegin().value());
            model->setLogDic(log);
            model->fillModelWithDic(model->dic());
            parsed.models.append(model);
        }
        const qint64 tag = dataSource ? dataSource->networkTag() : 0;
        // Any other tag discards the models built from this answer and leaves the rows unchanged.
        if (tag == EZQNetworkRefreshTag) replaceRows(parsed);
        else if (tag == EZQNetworkLoadMoreTag) appendRows(parsed);
    }
    ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
}
