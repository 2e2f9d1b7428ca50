/*
 * Drives the return application page against the returns sandbox, with the real photo picker
 * behind the evidence add tile, over a three-photo library. The first test picks two photos and
 * checks their order and sizes on the page, then opens one in the browser. It then submits and
 * checks the two stored photo records and that the uploaded files are gone. The second checks that
 * access is asked on the first tap of the add tile rather than on opening, and that a refusal
 * opens an empty picker with the access notice. settleLibrary() follows each step that starts
 * loads, since answers come from the thread pool and the library.
 */
#include "photos/PhotosFixture.h"
#include "returns/ReturnsFixture.h"

#include "photos/PhotosRegistration.h"
#include "photos/picker/ZQBidPhotoAccessView.h"

#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/views/ZQBidCancelReasonArea.h"
#include "returns/views/ZQBidMediaControl.h"

#include "kit/ui/UiTestSupport.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/TextView.h"

#include <QJsonArray>
#include <QThreadPool>

// The return application page with the real evidence picker behind its add tile, over a small
// generated photo library, submitted to the sandbox.

namespace photostest {
namespace {

// Sandbox fixture with its own folder, library and scoped library service, so the registered
// picker reads these photos.
class ReturnEvidence : public returnstest::ReturnsSandbox {
protected:
    ReturnEvidence()
    {
        // Newest first in the picker: square (0), portrait (1), landscape (2).
        folder.addPhoto("landscape.jpg", {800, 600}, day(1));
        folder.addPhoto("portrait.jpg", {600, 800}, day(2));
        folder.addPhoto("square.jpg", {400, 400}, day(3));
        // The library is rooted and authorized before each body runs; the second test changes
        // authorization afterwards.
        library->setRootFolder(folder.path());
        library->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
    }
    void SetUp() override
    {
        ReturnsSandbox::SetUp();
        registerPhotos(); // over the fixture's picker that hands pictures over at once
    }
    void TearDown() override
    {
        // After the sandbox tears down, the evidence picker's preparer is set back to an empty
        // one, so the next test starts without it.
        ReturnsSandbox::TearDown();
        ::EvidencePicker::setPreparer({});
    }
    // Lets the library's loads and decodings answer, and what they queued run.
    void settleLibrary(kit::Page *page)
    {
        // The order matters: thread-pool work first, then what it queued, then the library's
        // pending requests, then one more settle for what their answers queued.
        QThreadPool::globalInstance()->waitForDone();
        settle(page);
        EXPECT_TRUE(kit::test::waitFor([&] { return library->pendingRequestCount() == 0; }));
        settle(page);
    }
    template <class T>
    static T *presentedRoot(kit::Page *page)
    {
        // Null when nothing is presented, when the presented page is not a navigation controller,
        // when its stack is empty or when its root is not a T.
        auto *presented = qobject_cast<kit::NavigationController *>(page->presentedPage());
        return presented && !presented->pages().isEmpty() ? qobject_cast<T *>(presented->pages().first().get()) : nullptr;
    }

    kit::test::PhotoFolder folder;
    std::shared_ptr<kit::PhotoLibrary> library = std::make_shared<kit::PhotoLibrary>();
    kit::test::ScopedService<kit::PhotoLibrary> scopedLibrary{library};
};

TEST_F(ReturnEvidence, TwoPhotosChosenInThePickerAreUploadedAndStored)
{
    const QString orderId = newOrder(1);
    auto page = open<ZQBidCancelOrderViewController>("ZQBidCancelOrderViewController", {{"orderId", orderId}});
    ASSERT_TRUE(page);
    settleLibrary(page.get()); // the page loaded the library's photos as it appeared

    emit page->mediaControl()->addButton()->touchUpInside();
    time.advance(0.6);
    settleLibrary(page.get());
    PVPhotoBrowser *browser = presentedRoot<PVPhotoBrowser>(page.get());
    ASSERT_TRUE(browser) << "the add tile opened the picker";
    ASSERT_EQ(browser->numberOfPhotos(), 3u);
    ASSERT_TRUE(browser->gridController()) << "on its grid";
    look();
    // Landscape (2) is picked before portrait (1); the page's source keeps that order.
    pressSelectionButton(browser, 2);
    pressSelectionButton(browser, 1);
    EXPECT_EQ(browser->doneCustomerButton()->title(), QStringLiteral("完成(2/9)"));
    kit::test::screenshotIfAsked(&window, QStringLiteral("picker"));

    browser->doneButtonPressed();
    ASSERT_TRUE(kit::test::waitFor([&] { return !page->presentedPage(); })) << "the page closed the picker";
    settle(page.get());
    const auto &source = page->mediaModel()->source();
    ASSERT_EQ(source.size(), 2);
    EXPECT_EQ(source[0]->thumbImage().size(), QSize(668, 501)) << "in the order chosen";
    EXPECT_EQ(source[1]->thumbImage().size(), QSize(501, 668));
    EXPECT_TRUE(page->mediaControl()->imageViewAtIndex(2)) << "two tiles and the add tile";
    // The file paths are kept now so their removal after the upload can be checked.
    const QStringList files = {source[0]->fileURL(), source[1]->fileURL()};
    kit::test::screenshotIfAsked(&window, QStringLiteral("grid"));

    // A tapped tile opens the photo browser over the grid's pictures, at that picture.
    page->mediaControlDidSelectAtIndex(page->mediaControl(), 1);
    settle(page.get());
    PVPhotoBrowser *viewer = presentedRoot<PVPhotoBrowser>(page.get());
    ASSERT_TRUE(viewer);
    settleLibrary(viewer);
    EXPECT_EQ(viewer->numberOfPhotos(), 2u);
    // The browser opens at the tapped tile's index.
    EXPECT_EQ(viewer->currentIndex(), 1u);
    PVZoomingScrollView *shown = viewer->pageDisplayedAtIndex(1);
    ASSERT_TRUE(shown) << "the tapped picture is on screen";
    EXPECT_EQ(shown->photoImageView()->image().image().size(), QSize(501, 668));
    EXPECT_EQ(viewer->pagingScrollView()->contentOffset(), viewer->contentOffsetForPageAtIndex(1));
    kit::test::screenshotIfAsked(&window, QStringLiteral("browser"));
    look();
    // Leaving through the back arrow dismisses the browser; the page stays.
    kit::test::tapCenter(viewer->backButton()->customView());
    settle(page.get());
    EXPECT_FALSE(page->presentedPage()) << "its back arrow leaves, as Escape does";

    // A reason and a detail text are filled in before submitting.
    page->cancelReasonsView()->clickSelect(page->cancelReasonsView()->reasonButtonAtIndex(0));
    page->reasonDetailTextView()->setText(QStringLiteral("the customer did not answer"));
    page->applyToSubmit();
    ASSERT_TRUE(waitForDialogs(1));
    EXPECT_EQ(dialogs->shown.last().message, QStringLiteral("提交成功，请耐心等待客服审核！"));
    // Stored in the order chosen: image1 is the landscape photo (668 wide), image2 the portrait
    // (668 high).
    const QJsonArray stored = returnOf(orderId).value("photos").toArray();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].toObject().value("part").toString(), QStringLiteral("image1"));
    EXPECT_EQ(stored[0].toObject().value("width").toInt(), 668);
    EXPECT_EQ(stored[1].toObject().value("part").toString(), QStringLiteral("image2"));
    EXPECT_EQ(stored[1].toObject().value("height").toInt(), 668);
    for (const QString &file : files) EXPECT_FALSE(QFile::exists(file)) << "uploaded files go";
}

TEST_F(ReturnEvidence, TheAccessQuestionComesWithTheFirstTapOnTheAddTileAndARefusalIsExplained)
{
    // Undetermined access makes the first tap of the add tile ask.
    library->setAuthorizationStatus(kit::PhotoAuthorization::NotDetermined);
    auto page = open<ZQBidCancelOrderViewController>("ZQBidCancelOrderViewController", {{"orderId", newOrder(1)}});
    ASSERT_TRUE(page);
    settleLibrary(page.get());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "opening the page asks nothing";

    auto tapAdd = [&] {
        emit page->mediaControl()->addButton()->touchUpInside();
        time.advance(0.6);
        settleLibrary(page.get());
    };
    tapAdd();
    ASSERT_EQ(dialogs->shown.size(), 1) << "the first tap asks";
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList({"不允许", "好"}));
    EXPECT_FALSE(dialogs->shown[0].message.contains(folder.path())) << "no folder path";
    EXPECT_FALSE(page->presentedPage()) << "the picker waits for the answer";
    // Taps the second of the two buttons, after which the picker opens.
    dialogs->tap(1);
    settleLibrary(page.get());
    PVPhotoBrowser *browser = presentedRoot<PVPhotoBrowser>(page.get());
    ASSERT_TRUE(browser) << "allowed: the picker opens on the photos";
    EXPECT_EQ(browser->numberOfPhotos(), 3u);
    EXPECT_FALSE(browser->noPhotosView());
    // The picker is dismissed so the refused case starts from the page alone.
    page->dismissPage(false);
    settleLibrary(page.get());

    // Refused (here, or in the settings): the picker opens empty, says why, and its back arrow
    // leaves; nothing asks again.
    library->setAuthorizationStatus(kit::PhotoAuthorization::Denied);
    // The dialog count stays at one: a refusal asks nothing again.
    tapAdd();
    EXPECT_EQ(dialogs->shown.size(), 1);
    browser = presentedRoot<PVPhotoBrowser>(page.get());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->numberOfPhotos(), 0u) << "not even the photos an earlier load found";
    ASSERT_TRUE(qobject_cast<ZQBidPhotoAccessView *>(browser->noPhotosView()));
    kit::test::screenshotIfAsked(&window, QStringLiteral("refused"));
    // The refused picker's back arrow closes it.
    qobject_cast<kit::Button *>(browser->backButton()->customView())->touchUpInside();
    settleLibrary(page.get());
    EXPECT_FALSE(page->presentedPage());
}

} // namespace
} // namespace photostest
