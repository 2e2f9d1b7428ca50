/*
 * Supplies the parts the UI tests build list pages from. RowModel and RowCell show one row map as
 * a card, and registerTestComponents registers that pair under kRowStem. row and rowsFrom build
 * row maps with ids, titles and times. FakeListDataSource sends no request: it records each page
 * asked for and waits for the test to answer, fail or cancel it through the real delegate
 * messages. ListSource parses an answer into rows, replaces or appends them by the call's tag, and
 * offers more only after a full page of three.
 */
#pragma once

#include "ui/cells/ZQBaseCell.h"
#include "ui/table/ComponentRegistry.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/network/OVListDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace uitest {

// A list row: a white card with a title, a time and a detail line, on the lists' grey.
class RowModel : public ZQBaseModel {
public:
    QString title() const { return dic().value(QStringLiteral("title")).toString(); }
    QString time() const { return dic().value(QStringLiteral("time")).toString(); }
    QString detail() const { return dic().value(QStringLiteral("detail")).toString(); }
};

class RowCell : public ZQBaseCell {
public:
    RowCell()
    {
        contentView()->setBackgroundColor(kit::rgb(246, 247, 249));
        // The card must exist before the labels, because label() makes each one as a child of
        // card.
        card = new kit::View(contentView());
        card->setBackgroundColor(Qt::white);
        card->setCornerRadius(4);
        title = label(16, Qt::black);
        time = label(12, kit::rgb(128, 128, 128));
        detail = label(14, kit::rgb(128, 128, 128));
        kit::makeConstraints(card, [&](kit::ConstraintMaker &make) {
            make.edges().equalTo(contentView()).insets({10, 10, 0, 10});
        });
        kit::makeConstraints(title, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(card)).offset(12);
            make.top().equalTo(kit::topOf(card)).offset(12);
            // The title's right edge may not pass 8 points left of the time, which is pinned 12
            // from the card's right.
            make.right().lessThanOrEqualTo(kit::leftOf(time)).offset(-8);
        });
        kit::makeConstraints(time, [&](kit::ConstraintMaker &make) {
            make.right().equalTo(kit::rightOf(card)).offset(-12);
            make.centerY().equalTo(kit::centerYOf(title));
        });
        kit::makeConstraints(detail, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(title));
            make.right().equalTo(kit::rightOf(card)).offset(-12);
            make.top().equalTo(kit::bottomOf(title)).offset(8);
            // The detail's bottom pins the card's height, so a row is as tall as title plus detail
            // plus padding.
            make.bottom().equalTo(kit::bottomOf(card)).offset(-12);
        });
    }
    void resetCell() override
    {
        ZQBaseCell::resetCell();
        // Counts how often the cell was reset, so tests can see reuse.
        ++resets;
    }
    void updateCell() override
    {
        ZQBaseCell::updateCell();
        // The static cast relies on only RowModel being registered under kRowStem.
        auto model = std::static_pointer_cast<RowModel>(cellModel());
        title->setText(model->title());
        time->setText(model->time());
        detail->setText(model->detail());
    }
    // Reports a grab, as the grabbable rows do.
    void grab() { reportAction(this, ZQCellActionTagGrab, cellModel()); }

    kit::View *card;
    kit::Label *title;
    kit::Label *time;
    kit::Label *detail;
    int resets = 0;

private:
    kit::Label *label(double size, const QColor &color)
    {
        auto *l = new kit::Label(card);
        l->setFontSize(size);
        l->setTextColor(color);
        return l;
    }
};

inline const QString kRowStem = QStringLiteral("UiTestRow");

// The test library's one registration function.
inline void registerTestComponents() { ComponentRegistry::shared().add<RowModel, RowCell>(kRowStem); }

inline QVariantMap row(const QString &id, const QString &displayType = QStringLiteral("1"))
{
    // The time takes the id's last character, so id "12" gives "10:22" and id "4" gives "10:24".
    return {{QStringLiteral("displayType"), displayType},
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), QStringLiteral("订单 ") + id},
            {QStringLiteral("time"), QStringLiteral("10:2%1").arg(id.right(1))},
            {QStringLiteral("detail"), QStringLiteral("朝阳区 · 预算 5万元")}};
}

// Ids run from first for count rows: rowsFrom(3, 2) gives ids "3" and "4", and a count of 0 gives
// an empty list.
inline QVariantList rowsFrom(int first, int count)
{
    QVariantList rows;
    for (int i = first; i < first + count; ++i) rows.append(row(QString::number(i)));
    return rows;
}

// A list call that sends nothing: it records the pages asked for and is answered by the test,
// through the same delegate messages a real call delivers.
class FakeListDataSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;
    void getPageWithNumber(qint64 number) override
    {
        // Records (tag, page) and tells the delegate a request started; nothing finishes until the
        // test calls answer, fail or cancelled.
        requested.append({networkTag(), number});
        if (auto d = delegate()) d->dataSourceWillStart(this);
    }
    void answer(const QVariantList &rows)
    {
        // Wraps the rows under "data", where ListSource looks for them, before reporting the call
        // finished.
        setData(QVariantMap{{QStringLiteral("data"), rows}});
        if (auto d = delegate()) d->dataSourceDidFinish(this);
    }
    void fail(const kit::Error &error)
    {
        if (auto d = delegate()) d->dataSourceFailed(this, error);
    }
    void cancelled()
    {
        if (auto d = delegate()) d->dataSourceCancelled(this);
    }
    QList<QPair<qint64, qint64>> requested; // (tag, page)
};

// A list source of pages of three rows; a shorter page is the last. Kinds "1" and "2" are rows,
// "9" names a stem no library registered, anything else is no component. An answer without a
// row list is rejected.
class ListSource : public ZQBaseTableViewSource {
public:
    static constexpr int kPageSize = 3;
    using ZQBaseTableViewSource::ZQBaseTableViewSource;

    std::shared_ptr<OVListDataSource> createDataSource() override
    {
        // The fake call is given the source's own data-source delegate, so its messages reach this
        // source.
        return kit::make<FakeListDataSource>(dataSourceDelegate());
    }
    Components registerComponents() override
    {
        return {{QStringLiteral("1"), kRowStem}, {QStringLiteral("2"), kRowStem}, {QStringLiteral("9"), QStringLiteral("UiMissing")}};
    }
    void dataSourceDidFinish(OVDataSource *dataSource) override
    {
        const QVariant data = kit::lookup(dataSource->data(), QStringLiteral("data"));
        // A missing or non-list "data" rejects the answer and leaves the current rows untouched.
        if (!kit::isList(data)) {
            rejectAnswer(dataSource);
            return;
        }
        const QVariantList rows = kit::toList(data);
        const ParsedRows parsed = parseRows(rows, [](const QVariant &row) {
            return kit::lookup(row, QStringLiteral("displayType")).toString();
        });
        // A refresh replaces the rows and a load-more appends them; any other tag changes neither,
        // yet cell types and the load-more flag are still updated.
        if (dataSource->networkTag() == EZQNetworkRefreshTag) replaceRows(parsed);
        else if (dataSource->networkTag() == EZQNetworkLoadMoreTag) appendRows(parsed);
        updateCellTypes();
        // Only an exactly full page offers more: 3 rows keep the footer offering more, while 2 or
        // 0 rows end the list.
        setLoadMore(rows.size() == kPageSize);
        ZQBaseTableViewSource::dataSourceDidFinish(dataSource);
    }
    // The cast holds because createDataSource always makes a FakeListDataSource.
    FakeListDataSource *fake() const { return static_cast<FakeListDataSource *>(dataSource().get()); }
    QStringList ids() const
    {
        QStringList result;
        // Ids come out in row order, with an empty string for a row without an id.
        for (const QVariant &r : rows()) result.append(kit::lookup(r, QStringLiteral("id")).toString());
        return result;
    }
};

} // namespace uitest
