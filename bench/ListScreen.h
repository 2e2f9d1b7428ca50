#pragma once

#include "foundation/network/OVListDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "kit/core/Registry.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/View.h"
#include "support/TempRoot.h"

#include <QImage>
#include <QPainter>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The scene of the list benchmarks: a phone-sized window holding one table, fed by a list source
// of type Source whose row heights are measured from its cells, drawn offscreen into an image,
// frame by frame.
//
//   struct Screen : ListScreen<ZQBidWaitOrderViewSource> {
//       Screen() : ListScreen(registerMyOrders) {}
//   };
//   Screen &screen = sharedScreen<Screen>();
//   screen.takeRefreshAnswer(screen.source->dataSource().get(), answer);
//   screen.table->reloadData();
//   screen.draw();
template <class Source>
struct ListScreen : kit::TableDelegate {
    kit::test::TempRoot root;
    kit::View window;
    kit::TableView *table = new kit::TableView;
    std::shared_ptr<Source> source;
    QImage frame{375, 667, QImage::Format_ARGB32_Premultiplied};

    // `registerComponents` registers the rows' models and cells (the subsystem's registration).
    explicit ListScreen(void (*registerComponents)())
    {
        registerComponents();
        window.setFrame({0, 0, 375, 667});
        window.addSubview(table);
        table->setFrame({0, 0, 375, 667});
        table->setSeparatorStyle(kit::SeparatorStyle::None);
        source = kit::make<Source>(nullptr);
        table->setDataSource(source.get());
        table->setDelegate(this);
        source->registerCellsToTable(table);
        window.show();
    }
    double heightForRow(kit::TableView *t, const kit::IndexPath &p) override { return source->heightForRow(t, p); }
    void draw()
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
    // `answer` as the list's call hands a refresh answer to the source.
    void takeRefreshAnswer(OVDataSource *call, const QVariantMap &answer)
    {
        call->setNetworkTag(EZQNetworkRefreshTag);
        call->setData(answer);
        source->dataSourceDidFinish(call);
    }
};

// The server-described rows of a generic (kind 7) bid or order `n`: three attributes, the last
// of varying length, two on the first line.
inline void addAttributeRows(QVariantMap &row, int n)
{
    const QVariantList items{
        QVariantMap{{"attriKey", "服务类型"}, {"attriValue", "搬家服务"}},
        QVariantMap{{"attriKey", "预约时间"}, {"attriValue", "明天上午"}, {"attriValueColor", "E12F37"}},
        QVariantMap{{"attriKey", "客户备注"}, {"attriValue", QString("有电梯，东西不多。").repeated(1 + n % 3)}, {"attriType", "0"}}};
    row.insert({{"attriArray", items}, {"perLineNum", QVariantList{2, 1}}});
}

// One screen for all the benchmarks of a program.
template <class Screen>
Screen &sharedScreen()
{
    static Screen *s = new Screen;
    return *s;
}
