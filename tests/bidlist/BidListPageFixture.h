#pragma once

#include "BidRows.h"

#include "ui/PageFixture.h"

#include "bidlist/BidListRegistration.h"
#include "bidlist/pages/ZQBiddingRelaxStateViewController.h"
#include "bidlist/pages/ZQBiddingServiceStateViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/Values.h"
#include "kit/net/HttpTransport.h"
#include "kit/system/NotificationSettings.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"
#include "support/TestAuthority.h"

#include <QUrlQuery>

namespace bidlisttest {

// The page the detail factory made: the detail type and context it was asked for.
class DetailStandIn : public ZQBaseViewController {
    Q_OBJECT
public:
    DetailStandIn(qint64 type, QVariantMap context) : type(type), context(std::move(context)) {}
    const qint64 type;
    const QVariantMap context;
};

struct NotificationPermission : kit::NotificationSettings {
    int allowedKinds() const override { return kinds; }
    bool openSettings() override { return false; }
    int kinds = AllKinds;
};

// The two list pages on a phone-sized window, signed in as "10001", against a business server
// on loopback that answers the list with `rows` (the first 10 after the keyset's row) and a
// grab with `grabStatus`; the detail factory makes DetailStandIn pages.
class BidListPageTest : public uitest::PageTest {
protected:
    BidListPageTest()
    {
        registerBidList();
        signIn(QStringLiteral("10001"));
        server.setHandler([this](const kit::test::TestHttpRequest &r) { return answer(r); });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = server.url(QString());
        servers.emplace(settings);
        PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) {
            return std::static_pointer_cast<ZQBaseViewController>(
                kit::make<DetailStandIn>(type, context ? context->contextDic() : QVariantMap()));
        });
    }
    ~BidListPageTest() override
    {
        kit::test::drainEvents();
        PageFactory::clear();
    }

    template <class Page>
    std::shared_ptr<Page> open()
    {
        auto page = kit::make<Page>();
        page->setTitle(QStringLiteral("抢单"));
        show(page);
        return page;
    }
    // Waits for the list call number `count` (from 1) and for the page's source to take it in.
    void waitForList(BidListPage *page, int count = 1)
    {
        EXPECT_TRUE(kit::test::waitFor([&] { return requestsTo("/api/getBids").size() >= count; }));
        EXPECT_TRUE(kit::test::waitFor([&] { return !page->tableViewSource()->isLoading(); }));
        kit::test::drainEvents();
    }
    // The business server speaks TLS from here on, as the real one does, under a test authority
    // that the transport trusts for it.
    void speakTls()
    {
        authority.emplace();
        server.close();
        server.useTls(authority->issue());
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(authority->writeCertificate(root.file(QStringLiteral("ca.pem"))));
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = server.url(QString());
        settings->certificateAuthority = root.file(QStringLiteral("ca.pem"));
        servers.emplace(settings);
        ASSERT_FALSE(settings->trustCertificateAuthority());
    }
    QList<kit::test::TestHttpRequest> requestsTo(const QByteArray &path) const
    {
        QList<kit::test::TestHttpRequest> found;
        for (const auto &r : server.requests())
            if (r.path == path) found << r;
        return found;
    }

    QVariantList rows;
    int listStatus = 200; // another status fails the list call with it
    int grabStatus = 2;
    std::shared_ptr<NotificationPermission> permission = std::make_shared<NotificationPermission>();
    kit::test::ScopedService<kit::NotificationSettings> scopedPermission{permission};
    kit::test::ScopedService<kit::HttpTransport> transport{std::make_shared<kit::HttpTransport>()};
    kit::test::HttpTestServer server;
    std::optional<kit::test::ScopedService<ServerSettings>> servers;
    std::optional<kit::test::TestAuthority> authority; // made by speakTls()

    // The server's answer to `r`: the list's rows, the grab's status, an empty success.
    kit::test::TestHttpResponse answer(const kit::test::TestHttpRequest &r)
    {
        QVariant data;
        if (r.path == "/api/getBids" && listStatus != 200)
            return kit::test::TestHttpResponse::json(R"({"status":"500","msg":"服务器内部错误"})", listStatus);
        if (r.path == "/api/getBids") {
            // As the business server does: nothing after a row it does not list.
            const QString after = QUrlQuery(QString::fromLatin1(r.query)).queryItemValue("bidId");
            qsizetype from = after == QLatin1String("-1") ? 0 : rows.size();
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows.at(i).toMap().value("bidId").toString() == after) from = i + 1;
            data = rows.mid(from, 10);
        } else if (r.path == "/app/order/bidding") {
            data = QVariantMap{{"status", grabStatus}};
        }
        const QVariantMap body{{"status", "0"}, {"msg", ""}, {"result", QVariantMap{{"data", data}}}};
        return kit::test::TestHttpResponse::json(kit::json::write(body));
    }
};

} // namespace bidlisttest
