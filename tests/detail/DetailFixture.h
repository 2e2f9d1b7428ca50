#pragma once

#include "ui/PageFixture.h"

#include "detail/DetailRegistration.h"
#include "detail/framework/ZQDetailDataSource.h"
#include "detail/framework/ZQDetailModel.h"
#include "detail/framework/ZQDetailViewSource.h"
#include "detail/pages/ZQBiddingBidDetailViewController.h"
#include "detail/pages/ZQBiddingDetailViewControllerFactory.h"
#include "detail/pages/ZQBiddingOrderDetailViewController.h"
#include "grab/GrabRegistration.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/pages/PageFactory.h"
#include "ui/table/ComponentRegistry.h"

#include "foundation/log/ZQLogKey.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"
#include "support/RecordingUrlOpener.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include <utility>

namespace detailtest {

// A page opened through PageFactory (the return pages): its class name and context.
class OpenedPage : public ZQBaseViewController {
    Q_OBJECT
public:
    OpenedPage(const QString &name, const QVariantMap &context) : name(name), context(context) { setTitle(name); }
    const QString name;
    const QVariantMap context;
};

// {areaKey: fields}, one row of a detail answer.
inline QVariantMap area(const QString &key, const QVariantMap &fields) { return {{key, fields}}; }

// The detail subsystem registered on a phone-sized window (PageTest), recording pages for the
// return pages, the recording URL opener, and a business server on loopback that answers each
// path with what the test set (an empty detail until then).
class DetailTest : public uitest::PageTest {
protected:
    DetailTest()
    {
        registerGrab();
        registerDetail();
        for (const char *name :
             {"ZQBidCancelNotStartViewController", "ZQBidCancelOrderViewController", "ZQBidCancelStatusViewController"}) {
            const QString n = QString::fromLatin1(name);
            PageFactory::add(n, [n](const std::shared_ptr<ZQContext> &context) {
                return kit::make<OpenedPage>(n, context ? context->contextDic() : QVariantMap());
            });
        }
        server.setHandler([this](const kit::test::TestHttpRequest &r) {
            requests.append(QString::fromUtf8(r.target));
            const QVariantMap result = answers.value(QString::fromUtf8(r.path), QVariantMap{{"data", QVariantList()}});
            const QJsonObject envelope{{"status", "0"}, {"msg", ""}, {"result", QJsonObject::fromVariantMap(result)}};
            return kit::test::TestHttpResponse::json(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
        });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        scopedServers.emplace(settings);
        OVRequestCache::sharedCache()->setStoragePath(QString());
    }
    ~DetailTest() override
    {
        kit::test::drainEvents();
        PageFactory::clear();
    }

    // Pushes `page` over a plain first page and waits for its first load (the answer taken in).
    template <class Page>
    std::shared_ptr<Page> open(std::shared_ptr<Page> page)
    {
        if (!nav) show(kit::make<ZQBaseViewController>());
        const int before = int(requests.size());
        nav->pushPage(page, false);
        EXPECT_TRUE(waitForLoad(page.get(), before));
        return page;
    }
    // Waits until the page's request after the first `before` ones was answered and shown.
    bool waitForLoad(ZQDetailBaseViewController *page, int before)
    {
        const bool sent = kit::test::waitFor([&] { return requests.size() > before; });
        const auto request = page->detailSource() ? page->detailSource()->myDataSource() : nullptr;
        const bool answered = request && kit::test::waitFor([&] { return !request->request()->isExecuting(); });
        kit::test::drainEvents();
        if (page->tableView()) kit::layoutIfNeeded(page->view());
        return sent && answered;
    }
    // Covers the top page `page` with another and comes back, which reloads it.
    bool reappear(ZQDetailBaseViewController *page)
    {
        nav->pushPage(kit::make<ZQBaseViewController>(), false);
        const int before = int(requests.size());
        nav->popPage(false);
        return waitForLoad(page, before);
    }

    // The cells on screen, top to bottom.
    static QList<ZQBaseCell *> cells(ZQDetailBaseViewController *page)
    {
        QList<ZQBaseCell *> out;
        kit::TableView *table = page->tableView();
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            if (auto *cell = qobject_cast<ZQBaseCell *>(table->cellForRow(row))) out.append(cell);
        return out;
    }
    static QStringList cellClasses(ZQDetailBaseViewController *page)
    {
        QStringList out;
        for (ZQBaseCell *cell : cells(page)) out << QString::fromLatin1(cell->metaObject()->className());
        return out;
    }
    template <class Cell>
    static Cell *cellOf(ZQDetailBaseViewController *page)
    {
        for (ZQBaseCell *cell : cells(page))
            if (auto *c = qobject_cast<Cell *>(cell)) return c;
        return nullptr;
    }

    static std::shared_ptr<ZQContext> context(const QVariantMap &values)
    {
        auto c = std::make_shared<ZQContext>();
        c->setContextDic(values);
        return c;
    }

    static void click(kit::Control *control)
    {
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
        QCoreApplication::sendEvent(control, &release);
    }
    // The event codes of the usage records queued since the last call.
    static QStringList takeEventCodes()
    {
        QStringList codes;
        for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
        return codes;
    }
    // The usage records queued since the last call, less the pages' stay records.
    static QList<QVariantMap> takeActionEvents()
    {
        QList<QVariantMap> events = takeEvents();
        events.removeIf([](const QVariantMap &e) { return e.contains(ZQLogKey::cs); });
        return events;
    }
    // The statistics event ids reported since the last call.
    QStringList takeReports()
    {
        QStringList lines = std::exchange(reporters->lines, {});
        lines.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("event ")); });
        for (QString &l : lines) l = l.section(u' ', 1, 1);
        return lines;
    }

    // The "result" each path answers with.
    QHash<QString, QVariantMap> answers;
    // Every request's path and query, in order.
    QStringList requests;
    kit::test::HttpTestServer server;
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
    kit::test::RecordingUrlOpener opener;
};

} // namespace detailtest
