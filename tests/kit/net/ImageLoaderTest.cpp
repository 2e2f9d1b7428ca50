/*
 * Tests the image loader against two local HTTP servers. They check that it downloads each address
 * once, keeps the result in memory and in a private disk folder, and reports failures without
 * storing anything. They also check that it follows redirects without resending cookies, and
 * answers its callers only on a later turn while their owner still waits. The fixture starts both
 * servers and builds the pictures. png() encodes the test images, and into() turns a Result into a
 * completion. Each test calls load() or show(), waits with test::waitFor, then compares callback
 * counts and server request counts.
 */
#include "kit/net/HttpTransport.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/NetError.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/LoaderImageFetcher.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"
#include "support/TempRoot.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kit;
using test::HttpTestServer;
using test::TestHttpRequest;
using test::TestHttpResponse;

namespace {

// Encodes a solid picture as PNG bytes in memory, so a test can tell which file was served by the
// decoded size and the colour of a pixel.
QByteArray png(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves /red.png (with a cookie) and /blue.png, "not a picture" at /junk, a picture of 1 MiB at
// /huge.png, redirects to another server at /moved.png and to a file at /to-file.png, 404
// elsewhere; /held/… never answers. The other server serves its own blue picture.
class ImageLoaderTest : public ::testing::Test {
protected:
    // Both servers start before any test runs. The /moved.png answer asks other for its address at
    // request time, so other must already be serving by then.
    void SetUp() override
    {
        other.setHandler([this](const TestHttpRequest &) { return TestHttpResponse::withType("image/png", blue); });
        ASSERT_TRUE(other.start());
        server.setHandler([this](const TestHttpRequest &r) {
            // Held requests get no answer until the test calls respond() or the client drops them,
            // which keeps a download pending for as long as a test needs.
            if (r.path.startsWith("/held/")) return TestHttpResponse::held();
            if (r.path == "/red.png") return TestHttpResponse::withType("image/png", red).addHeader("Set-Cookie", "sid=s1; Path=/");
            if (r.path == "/blue.png") return TestHttpResponse::withType("image/png", blue);
            if (r.path == "/junk") return TestHttpResponse::withType("image/png", "not a picture");
            // Streams 1 MiB, far above the 64 KiB limit that the redirect test sets, so the loader
            // has to refuse it.
            if (r.path == "/huge.png") return TestHttpResponse::streamed(1024 * 1024, true);
            if (r.path == "/moved.png")
                return TestHttpResponse::withType("text/html", "", 302).addHeader("Location", other.url("/elsewhere.png").toUtf8());
            if (r.path == "/to-file.png")
                return TestHttpResponse::withType("text/html", "", 302).addHeader("Location", "file:///etc/passwd");
            return TestHttpResponse::withType("text/html", "missing", 404);
        });
        ASSERT_TRUE(server.start());
    }

    QUrl url(const QString &path) const { return QUrl(server.url(path)); }
    // Every loader made here shares one transport and one cache folder under the temp root, so a
    // second loader finds the first one's disk copies.
    std::unique_ptr<ImageLoader> makeLoader() { return std::make_unique<ImageLoader>(transport, root.file("cache/images")); }

    test::TempRoot root;
    HttpTestServer server;
    HttpTestServer other;
    std::shared_ptr<HttpTransport> transport = std::make_shared<HttpTransport>();
    // Red is 4x3 and blue is 2x2, so image.size() alone tells which picture arrived.
    QByteArray red = png(4, 3, Qt::red);
    QByteArray blue = png(2, 2, Qt::blue);
};

// Holds what a completion last reported; calls lets a test require exactly one delivery, or none.
struct Result {
    QImage image;
    Error error;
    int calls = 0;
};

// r is captured by reference, so it must outlive every delivery the loader might still make.
ImageLoader::Completion into(Result &r)
{
    return [&r](const QImage &image, const Error &error) {
        r.image = image;
        r.error = error;
        ++r.calls;
    };
}

} // namespace

TEST_F(ImageLoaderTest, DownloadsOnceThenAnswersFromMemoryAndDisk)
{
    auto loader = makeLoader();
    QObject view;
    Result first;
    loader->load(url("/red.png"), &view, into(first));
    // The completion has not run when load() returns, even for a fresh download.
    EXPECT_EQ(first.calls, 0);
    ASSERT_TRUE(test::waitFor([&] { return first.calls == 1; }));
    EXPECT_FALSE(first.error.isSet());
    EXPECT_EQ(first.image.size(), QSize(4, 3));
    EXPECT_EQ(first.image.pixelColor(0, 0), QColor(Qt::red));

    // The disk copy may appear after the callback has run, hence the wait. The file must be
    // readable by the owner only (0600) and the folder closed to others (0700).
    const QString file = loader->diskCachePath(url("/red.png"));
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo::exists(file); }));
    EXPECT_EQ(test::posixMode(file), 0600);
    EXPECT_EQ(test::posixMode(loader->diskCacheDir()), 0700);

    Result again;
    loader->load(url("/red.png"), &view, into(again));
    EXPECT_EQ(again.calls, 0); // even a memory hit answers later
    ASSERT_TRUE(test::waitFor([&] { return again.calls == 1; }));
    EXPECT_EQ(again.image.size(), QSize(4, 3));

    // A new loader over the same folder reads the disk copy.
    auto other = makeLoader();
    Result fromDisk;
    other->load(url("/red.png"), &view, into(fromDisk));
    ASSERT_TRUE(test::waitFor([&] { return fromDisk.calls == 1; }));
    EXPECT_EQ(fromDisk.image.size(), QSize(4, 3));
    // Three loads caused one request: the second came from memory and the third from the disk
    // copy.
    EXPECT_EQ(server.requestCount(), 1);

    // With both caches cleared, cachedImage() is null and the next load has to go to the server,
    // which raises the count to 2.
    other->clearMemoryCache();
    other->clearDiskCache();
    EXPECT_TRUE(other->cachedImage(url("/red.png")).isNull());
    Result fetched;
    other->load(url("/red.png"), &view, into(fetched));
    ASSERT_TRUE(test::waitFor([&] { return fetched.calls == 1; }));
    EXPECT_EQ(server.requestCount(), 2);
}

// Each failing load must call back once with a null image and the expected code, and must leave no
// disk file for that address.
TEST_F(ImageLoaderTest, FailuresReportAnErrorAndStoreNothing)
{
    auto loader = makeLoader();
    struct Case {
        const char *name;
        QUrl url;
        qint64 code;
    };
    const QList<Case> cases = {
        {"not found", url("/nothing.png"), NetError::BadServerResponse},
        {"bytes that are no picture", url("/junk"), NetError::CannotParseResponse},
        {"not a web address", QUrl("file:///etc/passwd"), NetError::BadUrl},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        // With a null owner the completion is still delivered.
        loader->load(c.url, nullptr, into(r));
        ASSERT_TRUE(test::waitFor([&] { return r.calls == 1; }));
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(r.error.code, c.code);
        EXPECT_FALSE(QFileInfo::exists(loader->diskCachePath(c.url)));
    }
}

TEST_F(ImageLoaderTest, RedirectsLeadToOtherHostsWithoutTheCookieAndHugePicturesAreRefused)
{
    auto loader = makeLoader();
    // 64 KiB is well below /huge.png's 1 MiB, so that case must fail with ResponseTooLarge.
    loader->setMaxImageBytes(64 * 1024);
    Result first; // sets a cookie that no later load sends back
    loader->load(url("/red.png"), nullptr, into(first));
    ASSERT_TRUE(test::waitFor([&] { return first.calls == 1; }));

    struct Case {
        const char *name;
        QString path;
        qint64 code;
    };
    const QList<Case> cases = {
        {"moved to another server", "/moved.png", 0},
        {"moved out of http(s)", "/to-file.png", NetError::UnsupportedUrl},
        {"larger than the limit", "/huge.png", NetError::ResponseTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        loader->load(url(c.path), nullptr, into(r));
        ASSERT_TRUE(test::waitFor([&] { return r.calls == 1; }));
        EXPECT_EQ(r.error.code, c.code);
        EXPECT_EQ(r.image.isNull(), c.code != 0);
    }
    // Only the redirect reached the other server, and it asked for the path named in Location.
    ASSERT_EQ(other.requestCount(), 1);
    EXPECT_EQ(other.requests()[0].path, "/elsewhere.png");
    // /red.png set a cookie, yet no request to either server carries a Cookie header or a ppu
    // header.
    for (const TestHttpRequest &seen : server.requests() + other.requests()) {
        EXPECT_TRUE(seen.header("Cookie").isEmpty()) << seen.target.constData();
        EXPECT_TRUE(seen.header("ppu").isEmpty());
    }
}

// Shows that loads are grouped per address, that each owner waits for only one address at a time,
// and that a download with no waiters left is stopped.
TEST_F(ImageLoaderTest, ViewsShareADownloadAndGoneOrReplacedViewsHearNothing)
{
    auto loader = makeLoader();
    Result a, b, gone, replaced;
    QObject viewA, viewB;
    auto viewC = std::make_unique<QObject>();

    // Two views, one address: one download, both answered.
    loader->load(url("/held/shared.png"), &viewA, into(a));
    loader->load(url("/held/shared.png"), &viewB, into(b));
    // A view that goes away, and one whose load is replaced by another address.
    loader->load(url("/held/gone.png"), viewC.get(), into(gone));
    QObject viewD;
    loader->load(url("/held/old.png"), &viewD, into(replaced));
    // Four loads make three requests, because the two views on shared.png share one download.
    // pendingCount() still counts every waiting owner, which gives 4.
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 3; }));
    EXPECT_EQ(loader->pendingCount(), 4);

    // Destroying viewC, and giving viewD a new address, leave gone.png and old.png with nobody
    // waiting, so the server sees both held requests dropped.
    viewC.reset();
    Result current;
    loader->load(url("/blue.png"), &viewD, into(current));
    // Nobody waits for "gone" and "old" any more: their downloads stop.
    ASSERT_TRUE(test::waitFor([&] { return server.disconnectedHeldCount() == 2 && current.calls == 1; }));
    EXPECT_EQ(current.image.size(), QSize(2, 2));

    // This removes only viewB's wait. viewA still waits, so the shared download goes on.
    loader->cancel(&viewB);
    int shared = -1;
    for (const TestHttpRequest &r : server.requests()) {
        if (r.path == "/held/shared.png") shared = r.index;
    }
    // The held request is answered by its index, found among the server's recorded requests.
    ASSERT_TRUE(server.respond(shared, TestHttpResponse::withType("image/png", red)));
    ASSERT_TRUE(test::waitFor([&] { return a.calls == 1; }));
    // Spins the event loop a little longer, so any late callback to b, gone or replaced would be
    // counted before the check.
    test::drainEvents(20);
    EXPECT_EQ(a.image.size(), QSize(4, 3));
    EXPECT_EQ(b.calls + gone.calls + replaced.calls, 0);
    EXPECT_EQ(loader->pendingCount(), 0);
}

// show() applies the placeholder at once, then the picture when it arrives; a failed load leaves
// only the placeholder.
TEST_F(ImageLoaderTest, ShowPutsThePlaceholderFirstAndKeepsItOnFailure)
{
    auto loader = makeLoader();
    QImage placeholder(1, 1, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    QObject view;
    QList<QSize> shown;
    auto apply = [&](const QImage &image) { shown << image.size(); };

    loader->show(url("/nothing.png"), &view, placeholder, apply);
    EXPECT_EQ(shown, QList<QSize>{QSize(1, 1)});
    // The result of the wait is not asserted. drainEvents() then makes sure no late apply slips in
    // after the failure.
    test::waitFor([&] { return loader->pendingCount() == 0; });
    test::drainEvents();
    EXPECT_EQ(shown, QList<QSize>{QSize(1, 1)});

    shown.clear();
    loader->show(url("/red.png"), &view, placeholder, apply);
    ASSERT_TRUE(test::waitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown, (QList<QSize>{QSize(1, 1), QSize(4, 3)}));

    // Cached: the image at once, no placeholder, no download.
    shown.clear();
    loader->show(url("/red.png"), &view, placeholder, apply);
    EXPECT_EQ(shown, QList<QSize>{QSize(4, 3)});
    // The two requests are /nothing.png and the first /red.png; the cached show added none.
    EXPECT_EQ(server.requestCount(), 2);
}

// Image views load through the loader by default; a view given another address or destroyed
// cancels its own load only.
TEST_F(ImageLoaderTest, ImageViewsLoadThroughTheLoaderAndCancelTheirOwnLoads)
{
    // The fetcher takes shared ownership of the loader, so the unique_ptr is turned into a
    // shared_ptr.
    auto loader = std::shared_ptr<ImageLoader>(makeLoader());
    auto fetcher = std::make_shared<LoaderImageFetcher>(loader);
    // Installing the fetcher as the shared one makes every ImageView load through this loader; it
    // is reset at the end so later tests start without it.
    ImageFetcher::setShared(fetcher);

    ImageView shown;
    int shownCalls = 0;
    shown.setImageUrl(url("/red.png"), Image(), [&](const Image &image, const Error &error) {
        ++shownCalls;
        EXPECT_FALSE(error);
        EXPECT_EQ(image.image().pixelColor(0, 0), QColor(Qt::red));
    });
    auto gone = std::make_unique<ImageView>();
    int goneCalls = 0;
    gone->setImageUrl(url("/held/never.png"), Image(), [&](const Image &, const Error &) { ++goneCalls; });
    // Each view's load counts, so two are pending.
    EXPECT_EQ(fetcher->pendingCount(), 2);
    gone.reset();
    // Destroying a view cancels its load straight away, before any event runs; the other view's
    // load is untouched.
    EXPECT_EQ(fetcher->pendingCount(), 1);

    ASSERT_TRUE(test::waitFor([&] { return shownCalls == 1; }));
    test::drainEvents();
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(fetcher->pendingCount(), 0);
    EXPECT_EQ(shown.image().image().pixelColor(0, 0), QColor(Qt::red));
    ImageFetcher::setShared(nullptr);
}
