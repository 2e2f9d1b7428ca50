/*
 * Shared fixture for the return tests. RecordingDelegate records what a data source reports, and
 * pictures() makes images whose sizes tell them apart. ReturnsSandbox starts one sandbox process
 * per suite; before each test it points the server settings at it and signs in the demo merchant
 * with the session's ppu and token. It also clears the sandbox's faults and recorded requests,
 * registers the return pages, replaces the evidence picker and viewer with recorders, and counts
 * status-change notifications. Helpers create orders, read returns and requests back, build
 * evidence models backed by temporary files, wait for answers and open return pages. TearDown
 * undoes the page and picker setup.
 */
#pragma once

#include "ui/PageFixture.h"

#include "returns/ReturnsRegistration.h"
#include "returns/models/ZQBidMediaModel.h"
#include "returns/photos/EvidencePhotoFiles.h"
#include "returns/photos/EvidencePicker.h"

#include "ui/pages/PageFactory.h"

#include "foundation/network/OVDataSource.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/constraints/Layout.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"
#include "support/Screenshots.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace returnstest {

using kit::test::SandboxProcess;

// Records what a data source reports.
class RecordingDelegate : public OVDataSourceDelegate {
public:
    void dataSourceDidFinish(OVDataSource *ds) override
    {
        finished = true;
        // The data is copied when the call finishes, so it stays readable after the data source
        // goes.
        data = ds->data();
    }
    void dataSourceFailed(OVDataSource *, const kit::Error &e) override { error = e; }
    void dataSourceProgress(OVDataSource *, double fraction) override { progress << fraction; }
    bool finished = false;
    QVariant data;
    std::optional<kit::Error> error;
    QList<double> progress;
    // True once either report came, success or failure.
    bool done() const { return finished || error.has_value(); }
};

// Pictures a test "picks": distinct sizes, so that the server's decoded sizes tell them apart.
inline QList<QImage> pictures(int count)
{
    QList<QImage> out;
    for (int i = 0; i < count; ++i) {
        // Width 60 + i lets the server's decoded picture width name the item, e.g. the third
        // picture is 62 wide.
        QImage image(60 + i, 40 + i, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 180, 230));
        out << image;
    }
    return out;
}

// The return pages and calls against one sandbox per suite, signed in as the demo merchant, the
// return pages registered, and a picker that hands the test's pictures over at once.
class ReturnsSandbox : public uitest::PageTest {
protected:
    static void SetUpTestSuite()
    {
        sandbox = new SandboxProcess;
        // A failed start is kept, not asserted, so that each test fails in SetUp with the
        // sandbox's error text.
        started = sandbox->start();
    }
    static void TearDownTestSuite()
    {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started) << qPrintable(sandbox->errorText());
        // The server settings come from the sandbox's own info, passed as compact JSON.
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet()) << "the sandbox's test authority is trusted";
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        OVRequestCache::sharedCache()->setStoragePath(QString());
        const QJsonObject session = sandbox->openSession(SandboxProcess::demoUserId());
        signIn(SandboxProcess::demoUserId());
        // The session's values are stored under "ppu" and "userAccess_token"; the latter is the
        // login token the calls send.
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        sandbox->clearFaults();
        sandbox->clearRequests();
        registerReturns();
        // The stub records the room it was asked for and hands over at once min(room, toPick)
        // pictures, skipping the hand-over when there are none, and always ends the pick.
        EvidencePicker::setOpener([this](kit::Page *, qint64 room, EvidencePickerDelegate *delegate) {
            pickerRooms << room;
            const QList<QImage> chosen = pictures(int(std::min<qint64>(room, toPick)));
            if (!chosen.isEmpty()) delegate->assetsDidPicked(chosen);
            delegate->assetsPickFinished();
        });
        // Records how many images the viewer got and which index it opened at.
        EvidencePicker::setViewer([this](kit::Page *, const QList<QImage> &images, qint64 index, QWidget *) {
            viewed = {int(images.size()), int(index)};
        });
        statusChanged = kit::NotificationCenter::defaultCenter().observe(QStringLiteral("cancelOrderStatusChanged"),
                                                                         [this](const kit::Notification &) { ++posts; });
    }
    void TearDown() override
    {
        // The root page is cleared before the navigation goes, so no page outlives its navigation.
        if (nav) {
            window.setRootPage(nullptr);
            nav.reset();
        }
        kit::test::drainEvents();
        // The picker hooks capture this fixture, so they are cleared before it goes.
        EvidencePicker::setPreparer({});
        EvidencePicker::setOpener({});
        EvidencePicker::setViewer({});
        PageFactory::clear();
    }

    // A new order of the demo merchant in `refundState`.
    static QString newOrder(int refundState)
    {
        // The sandbox's control interface makes the order and answers with its new orderId.
        return sandbox->controlPost("/orders", {{"userId", SandboxProcess::demoUserId()}, {"refundState", refundState}})
            .body.value("orderId")
            .toString();
    }
    static QJsonObject returnOf(const QString &orderId) { return sandbox->controlGet("/returns?orderId=" + orderId).body; }
    // The sandbox's requests to `path`.
    static QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> out;
        // Filters all requests the sandbox recorded since the last clearRequests by their path.
        for (const QJsonValue &r : sandbox->requests())
            if (r.toObject().value("path").toString() == path) out << r.toObject();
        return out;
    }
    // An evidence list of `count` temporary photo files.
    static std::shared_ptr<ZQBidMediaModel> evidence(int count)
    {
        // Each item carries the picture both as a thumbnail and as a temporary JPEG file, the file
        // being what an upload sends.
        auto model = kit::make<ZQBidMediaModel>();
        for (const QImage &image : pictures(count)) {
            auto item = kit::make<ZQBidMediaModelItem>();
            item->setMediaType(1);
            item->setThumbImage(image);
            item->setTemporaryFile(EvidencePhotoFiles::writeTemporaryPhoto(image));
            model->source().append(item);
        }
        return model;
    }
    static bool wait(const RecordingDelegate &d)
    {
        // Waits for either report, then runs the events queued behind it so follow-up work is done
        // before the test checks.
        const bool ok = kit::test::waitFor([&] { return d.done(); });
        kit::test::drainEvents();
        return ok;
    }

    // Opens a return page as the order detail does, and waits for its information.
    template <class Page>
    std::shared_ptr<Page> open(const char *className, const QVariantMap &context)
    {
        auto c = std::make_shared<ZQContext>();
        c->setContextDic(context);
        // The page is made by class name; a wrong class name or type gives null, and the test
        // fails here.
        auto page = std::dynamic_pointer_cast<Page>(PageFactory::create(QLatin1String(className), c));
        EXPECT_TRUE(page) << className;
        if (!page) return nullptr;
        // The first page opened shows a base controller to get a navigation to push onto.
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        if (const auto info = page->cancelOrderDataSource()) {
            // A page with an information call is only settled once that request has stopped
            // running.
            EXPECT_TRUE(kit::test::waitFor([&] { return !info->request()->isExecuting(); }));
        }
        settle(page.get());
        return page;
    }
    static void settle(kit::Page *page)
    {
        // Events are drained both before and after layout, since layout may queue further work.
        kit::test::drainEvents();
        if (QWidget *v = page->viewIfLoaded()) kit::layoutIfNeeded(v);
        kit::test::drainEvents();
    }
    // Waits until the sandbox answered the page's upload (its overlay went or a dialog came).
    bool waitForDialogs(int count)
    {
        // Counts dialogs shown since the test began, so the count asked for includes earlier ones.
        const bool ok = kit::test::waitFor([&] { return dialogs->shown.size() >= count; });
        kit::test::drainEvents();
        return ok;
    }

    static inline SandboxProcess *sandbox = nullptr;
    static inline bool started = false;
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    qint64 toPick = 0;
    QList<qint64> pickerRooms;
    std::pair<int, int> viewed{-1, -1};
    int posts = 0;
    kit::Observation statusChanged;
};

} // namespace returnstest
