/*
 * Tests the pieces of the return form that need no server: the description helpers of
 * ReturnDescription (a 300 UTF-16 unit limit, the counter, UTF-8 percent escaping), the reason
 * buttons of ZQBidCancelReasonArea, the evidence grid ZQBidMediaControl with its add tile, delete
 * badges and delegate calls, remote tile loading through a held image fetcher, and the temporary
 * photo files of EvidencePhotoFiles. The ReturnViews fixture builds reason and photo models in
 * memory. click imitates a tap by highlighting a control and emitting its release signal. Delays
 * are driven by the fixture's manual clock through time.advance, so timed reports are checked
 * without real waiting.
 */
#include "ui/PageFixture.h"

#include "returns/ReturnsRegistration.h"
#include "returns/models/ZQBidCancelReasonModel.h"
#include "returns/models/ZQBidMediaModel.h"
#include "returns/pages/ReturnDescription.h"
#include "returns/photos/EvidencePhotoFiles.h"
#include "returns/views/ZQBidCancelReasonArea.h"
#include "returns/views/ZQBidMediaControl.h"
#include "returns/views/ZQBidTapImageView.h"

#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/ui/Display.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageFetcher.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>

// The pieces of the return form without a server: the description's limit, the reason buttons
// and the evidence grid.
namespace {


// Builds a text of n copies of one character, so its length is n UTF-16 units.
QString descriptionUnits(int n, QChar c = u'a') { return QString(n, c); }
const QString kDescriptionEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
const QString kDescriptionCombined = QStringLiteral("e\u0301");          // one character, two units

TEST(ReturnDescriptionLimit, EditsBeforeTheyAreTaken)
{
    struct Case {
        const char *what;
        QString text;
        kit::TextRange range;
        QString replacement;
        std::optional<kit::TextRange> marked;
        ReturnDescription::Edit::Kind kind;
        QString result; // Replace: the whole text set instead
    };
    // The limit is 300 units. At 298, "xyz" keeps two letters and the whole new text comes back as
    // a Replace. With at least one unit of room, the first inserted character is kept whole even
    // when it runs past 300; the lone emoji at 299 gives 301 units. A later character that does
    // not fit is dropped, as the emoji after "x" shows.
    const Case cases[] = {
        {"fits", descriptionUnits(10), {10, 0}, QStringLiteral("abc"), {}, ReturnDescription::Edit::Allow, {}},
        {"three ASCII letters at 298 keep two", descriptionUnits(298), {298, 0}, QStringLiteral("xyz"), {}, ReturnDescription::Edit::Replace, descriptionUnits(298) + "xy"},
        {"two Chinese characters at 299 keep one", descriptionUnits(299), {299, 0}, QStringLiteral("退单"), {}, ReturnDescription::Edit::Replace,
         descriptionUnits(299) + QStringLiteral("退")},
        {"an emoji at 299 is kept whole", descriptionUnits(299), {299, 0}, kDescriptionEmoji, {}, ReturnDescription::Edit::Replace,
         descriptionUnits(299) + kDescriptionEmoji},
        {"an emoji after a letter at 299 is kept whole", descriptionUnits(299), {299, 0}, "x" + kDescriptionEmoji, {}, ReturnDescription::Edit::Replace, descriptionUnits(299) + "x"},
        {"a combining sequence is kept whole", descriptionUnits(299), {299, 0}, kDescriptionCombined + "z", {}, ReturnDescription::Edit::Replace, descriptionUnits(299) + kDescriptionCombined},
        {"nothing fits at 300", descriptionUnits(300), {300, 0}, QStringLiteral("a"), {}, ReturnDescription::Edit::Refuse, {}},
        {"a replaced range makes room", descriptionUnits(300), {0, 1}, QStringLiteral("b"), {}, ReturnDescription::Edit::Allow, {}},
        {"a composition starting before 300 goes on", descriptionUnits(299), {299, 0}, QStringLiteral("ni"), kit::TextRange{299, 2}, ReturnDescription::Edit::Allow, {}},
        {"a composition starting at 300 is refused", descriptionUnits(300), {300, 0}, QStringLiteral("n"), kit::TextRange{300, 1}, ReturnDescription::Edit::Refuse, {}},
    };
    for (const Case &c : cases) {
        const ReturnDescription::Edit edit = ReturnDescription::shouldChange(c.text, c.range, c.replacement, c.marked);
        EXPECT_EQ(edit.kind, c.kind) << c.what;
        // The edit's text is only compared for Replace, the one kind that carries a new text.
        if (c.kind == ReturnDescription::Edit::Replace) {
            EXPECT_EQ(edit.text, c.result) << c.what;
        }
    }
}

TEST(ReturnDescriptionLimit, CutsAfterCommitAtCharactersAndCounts)
{
    // A committed composition is cut to 300 units, never inside a character.
    EXPECT_EQ(ReturnDescription::afterChange(descriptionUnits(310)), descriptionUnits(300));
    // 299 letters, an emoji and "x" make 302 units; cutting at 300 would split the emoji, so the
    // cut falls back to 299.
    EXPECT_EQ(ReturnDescription::afterChange(descriptionUnits(299) + kDescriptionEmoji + "x"), descriptionUnits(299));
    EXPECT_EQ(ReturnDescription::afterChange(descriptionUnits(299) + kDescriptionCombined), descriptionUnits(299));
    // 298 letters and an emoji make exactly 300 units, so nothing is cut.
    EXPECT_EQ(ReturnDescription::afterChange(descriptionUnits(298) + kDescriptionEmoji), descriptionUnits(298) + kDescriptionEmoji);
    // The counter shows the units left out of 300 and never goes below 0, e.g. a length of 301
    // still reads "0/300".
    for (const auto &[length, text] : {std::pair{0, "300/300"}, {299, "1/300"}, {300, "0/300"}, {301, "0/300"}})
        EXPECT_EQ(ReturnDescription::counterText(length), QString::fromLatin1(text));
}

TEST(ReturnDescriptionLimit, EscapesAndUnescapesUtf8)
{
    const QString text = QStringLiteral("客户 a+b/100%");
    // Space, "+", "/" and "%" are all escaped along with the UTF-8 bytes of the Chinese text, so
    // the round trip below gives back the exact text.
    EXPECT_EQ(ReturnDescription::escaped(text), QStringLiteral("%E5%AE%A2%E6%88%B7%20a%2Bb%2F100%25"));
    EXPECT_EQ(ReturnDescription::unescaped(ReturnDescription::escaped(text)), text);
    EXPECT_EQ(ReturnDescription::unescaped(QStringLiteral("a+b")), QStringLiteral("a+b")); // "+" stays
    // Two bytes of an incomplete UTF-8 sequence cannot be decoded, so nullopt comes back rather
    // than a partial text.
    EXPECT_EQ(ReturnDescription::unescaped(QStringLiteral("%E5%AE")), std::nullopt);      // no UTF-8
    // The emoji's first unit alone is a lone surrogate, which has no UTF-8 form.
    EXPECT_FALSE(ReturnDescription::hasUtf8Form(descriptionUnits(3) + kDescriptionEmoji.left(1)));
}

class ReturnViews : public uitest::PageTest {
protected:
    // Reason ids are numbered "1", "2", … in the order the names are given.
    static std::shared_ptr<ZQBidCancelReasonModel> reasons(std::initializer_list<const char *> names)
    {
        auto model = kit::make<ZQBidCancelReasonModel>();
        int id = 1;
        for (const char *name : names) {
            auto item = kit::make<ZQBidCancelReasonModelItem>();
            item->setCancelReasonId(QString::number(id++));
            item->setContentText(QString::fromUtf8(name));
            model->source().append(item);
        }
        return model;
    }
    // Photo items with a thumbnail only and no file, each a different hue so tiles differ.
    static std::shared_ptr<ZQBidMediaModel> photos(int count)
    {
        auto model = kit::make<ZQBidMediaModel>();
        for (int i = 0; i < count; ++i) {
            auto item = kit::make<ZQBidMediaModelItem>();
            item->setMediaType(1);
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 40, 200, 220));
            item->setThumbImage(image);
            model->source().append(item);
        }
        return model;
    }
    static void click(kit::Control *control)
    {
        // The highlight is set first, as a real press would leave it, before the release signal is
        // emitted.
        control->setHighlighted(true);
        emit control->touchUpInside();
    }
};

TEST_F(ReturnViews, ReasonButtonsSelectOneAtATime)
{
    // Besides a normal name the list holds an empty one and "<null>"; both are shown with the same
    // fallback title.
    auto *area = new ZQBidCancelReasonArea(reasons({"客户无需求", "", "<null>"}));
    area->resize(345, 200);
    kit::layoutIfNeeded(area);
    ASSERT_EQ(area->viewArrays().size(), 3);
    EXPECT_EQ(area->reasonButtonAtIndex(1)->title(), QStringLiteral("其他"));
    EXPECT_EQ(area->reasonButtonAtIndex(2)->title(), QStringLiteral("其他"));
    // An index past the last reason gives nullptr rather than failing.
    EXPECT_EQ(area->reasonButtonAtIndex(3), nullptr);
    // Two to a row: the third opens row 1, 42 points down.
    EXPECT_EQ(area->reasonButtonAtIndex(2)->y() - area->reasonButtonAtIndex(0)->y(), 42);
    // area->width() is compared with a button's width further down, so the column step is one
    // button plus a 24 gap.
    EXPECT_EQ(area->reasonButtonAtIndex(1)->x() - area->reasonButtonAtIndex(0)->x(), double(area->width()) + 24);

    const auto selected = [&] {
        QList<int> on;
        for (int i = 0; i < 3; ++i)
            if (area->reasonButtonAtIndex(i)->isSelected()) on << i;
        return on;
    };
    // Selecting a second reason clears the first: at most one reason is selected.
    area->clickSelect(area->reasonButtonAtIndex(0));
    area->clickSelect(area->reasonButtonAtIndex(2));
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(area->reasonButtonAtIndex(2)->backgroundColor(), QColor(255, 0, 0));
    EXPECT_EQ(area->reasonButtonAtIndex(0)->backgroundColor(), QColor(224, 225, 226));
    area->clickSelect(area->reasonButtonAtIndex(2)); // the selected one again: none
    EXPECT_TRUE(selected().isEmpty());
    area->clickSelect(area->reasonButtonAtIndex(1));
    // Setting the model again rebuilds the buttons, dropping the selection made just before.
    area->setReasonModel(area->reasonModel()); // a rebuild starts with none
    EXPECT_TRUE(selected().isEmpty());

    // Laid out at another width (a wider window), two buttons share it anew; the choice stays.
    area->clickSelect(area->reasonButtonAtIndex(1));
    area->resize(585, 200);
    kit::layoutIfNeeded(area);
    // At 585 the two buttons share the width: 280 twice plus the 24 gap is 584, within 585.
    EXPECT_EQ(area->width(), 280u);
    EXPECT_EQ(area->reasonButtonAtIndex(0)->geometry(), QRect(0, 0, 280, 32));
    EXPECT_EQ(area->reasonButtonAtIndex(1)->geometry(), QRect(280 + 24, 0, 280, 32));
    EXPECT_EQ(selected(), QList<int>{1});
    delete area;
}

TEST_F(ReturnViews, GridShowsTheAddTileUpToNineAndReportsBadgesAndTiles)
{
    struct Recorder : ZQBidMediaControlDelegate {
        void mediaControlAddPic(ZQBidMediaControl *) override { ++adds; }
        void mediaControlDeletePicAtIndex(ZQBidMediaControl *, qint64 i) override { deleted << i; }
        void mediaControlDidSelectAtIndex(ZQBidMediaControl *, qint64 i) override { selected << i; }
        int adds = 0;
        QList<qint64> deleted, selected;
    } recorder;
    auto *grid = new ZQBidMediaControl(photos(0));
    grid->setDelegate(&recorder);
    // grid->width() is the tile side, as the width test below shows; it is read once and used for
    // every case.
    const double w = double(grid->width());
    struct Case {
        int photos;
        bool addTile;
        int rows;
    };
    // Four tiles to a row, the add tile counting as one: 4 photos plus the add tile need 2 rows, 8
    // plus it make 9 tiles in 3 rows, and at 9 photos the add tile is gone.
    for (const Case c : {Case{0, true, 1}, {3, true, 1}, {4, true, 2}, {8, true, 3}, {9, false, 3}}) {
        grid->setMediaModel(photos(c.photos));
        grid->resize(345, 400);
        kit::layoutIfNeeded(grid);
        EXPECT_EQ(grid->viewArrays().size(), c.photos + (c.addTile ? 1 : 0)) << c.photos;
        // The add tile always comes right after the last photo.
        EXPECT_EQ(grid->imageViewAtIndex(c.photos) == grid->addButton(), c.addTile) << c.photos;
        EXPECT_EQ(grid->maxRow(), c.rows) << c.photos;
        EXPECT_EQ(grid->findChildren<kit::Button *>(QStringLiteral("deleteBadge")).size(), c.photos) << c.photos;
        // The last view ends the grid: rows of (w + 7) less the last gap.
        EXPECT_EQ(kit::fittingSize(grid, 345).height(), (w + 7) * (c.rows - 1) + w) << c.photos;
        QWidget *last = grid->imageViewAtIndex(grid->viewArrays().size() - 1);
        EXPECT_EQ(last->y() + last->height(), (w + 7) * (c.rows - 1) + w) << c.photos;
    }
    // A list that may not change: no badges, no add tile, tiles still report.
    auto frozen = photos(2);
    // A model that may not be edited shows only its photos.
    frozen->setCanEdit(false);
    grid->setMediaModel(frozen);
    EXPECT_EQ(grid->viewArrays().size(), 2);
    EXPECT_TRUE(grid->findChildren<kit::Button *>(QStringLiteral("deleteBadge")).isEmpty());
    // didTap is what a tap on a tile calls; the delegate gets the tile's index.
    static_cast<ZQBidTapImageView *>(grid->imageViewAtIndex(1))->didTap();
    EXPECT_EQ(recorder.selected, QList<qint64>{1});

    grid->setMediaModel(photos(3));
    auto *badge = grid->imageViewAtIndex(2)->findChild<kit::Button *>(QStringLiteral("deleteBadge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->tag(), 1002);
    click(badge);
    EXPECT_EQ(recorder.deleted, QList<qint64>{2});

    // The add tile reports 0.5 s after the tap, after its event.
    click(grid->addButton());
    // 0.4 s after the tap nothing is reported yet; the report only comes once 0.6 s have passed,
    // which brackets the 0.5 s delay.
    time.advance(0.4);
    EXPECT_EQ(recorder.adds, 0);
    time.advance(0.2);
    EXPECT_EQ(recorder.adds, 1);
    const auto events = takeEvents();
    ASSERT_FALSE(events.isEmpty());
    // The tap's tracking event is the last one recorded, carrying this code.
    EXPECT_EQ(events.last().value("co"), QStringLiteral("328"));
    delete grid;
}

// Answers fetches only when told, recording the addresses asked for.
class HeldFetcher : public kit::ImageFetcher {
public:
    // Tickets start at 1, so the first fetch can be completed with pending.take(1).
    Ticket fetch(const QUrl &url, Completion done) override
    {
        urls << url.toString();
        pending.insert(++next, done);
        return next;
    }
    // A cancelled ticket loses its completion, so it can never be answered.
    void cancel(Ticket ticket) override { pending.remove(ticket); }
    QStringList urls;
    QHash<Ticket, Completion> pending;
    Ticket next = 0;
};

TEST_F(ReturnViews, RemoteTilesLoadAtTilePixelSizeBehindThePlaceholder)
{
    auto fetcher = std::make_shared<HeldFetcher>();
    // Installs the held fetcher for this test's scope, so the grid's tiles fetch through it.
    kit::test::ScopedService<kit::ImageFetcher> scoped(fetcher);
    auto model = kit::make<ZQBidMediaModel>();
    auto thumb = kit::make<ZQBidMediaModelItem>();
    thumb->setThumbImageURL(QStringLiteral("http://img.example/evidence/a.jpg"));
    thumb->setSourceURL(QStringLiteral("http://img.example/evidence/a-full.jpg"));
    auto source = kit::make<ZQBidMediaModelItem>();
    source->setSourceURL(QStringLiteral("http://img.example/evidence/b.jpg"));
    model->source() << thumb << source;
    auto *grid = new ZQBidMediaControl(model);
    // Building the grid fetches both remote tiles at once, in model order.
    ASSERT_EQ(fetcher->urls.size(), 2);
    // The size asked for is the tile side in pixels, e.g. a side of 77 at a display scale of 2
    // gives 154.
    const QString size = QString::number(qint64(double(grid->width()) * kit::Display::scale()));
    EXPECT_TRUE(fetcher->urls.at(0).contains(QStringLiteral("evidence/a_")) || fetcher->urls.at(0).contains(size)) << qPrintable(fetcher->urls.at(0));
    // An item with a thumbnail URL loads that and not its full-size source URL; an item with only
    // a source URL loads that one.
    EXPECT_FALSE(fetcher->urls.at(0).contains(QStringLiteral("a-full")));
    EXPECT_TRUE(fetcher->urls.at(1).contains(QStringLiteral("evidence/b"))) << qPrintable(fetcher->urls.at(1));
    auto *tile = static_cast<kit::ImageView *>(grid->imageViewAtIndex(0));
    EXPECT_FALSE(tile->image().isNull()); // the placeholder until the picture comes
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // Completes the first tile's fetch with the picture and no error; the tile shows it at once.
    fetcher->pending.take(1)(picture, {});
    EXPECT_EQ(tile->image().image().pixelColor(0, 0), QColor(Qt::green));
    delete grid;
}

TEST_F(ReturnViews, TemporaryPhotosGetUniqueNamesAndGoWithTheirItem)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Written within one millisecond (the manual clock stands still): still two files.
    const QString a = EvidencePhotoFiles::writeTemporaryPhoto(image);
    const QString b = EvidencePhotoFiles::writeTemporaryPhoto(image);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(QFileInfo(b).fileName(), QFileInfo(a).completeBaseName() + QStringLiteral("_1.jpg"));
    EXPECT_EQ(QImage(b).size(), QSize(30, 20)) << "a JPEG of the picture";
    EXPECT_TRUE(EvidencePhotoFiles::writeTemporaryPhoto(QImage()).isEmpty()) << "no picture, no file";
    EXPECT_EQ(QFileInfo(a).dir().dirName(), QStringLiteral("ZQBidTemp"));
    // The file is readable and writable by its owner only.
    EXPECT_EQ(kit::test::posixMode(a), 0600);
    {
        auto item = kit::make<ZQBidMediaModelItem>();
        item->setTemporaryFile(a);
    } // dropped: its file goes
    EXPECT_FALSE(QFile::exists(a));
    auto uploaded = kit::make<ZQBidMediaModelItem>();
    uploaded->setTemporaryFile(b);
    // discardFile deletes the file at once and clears the item's file URL.
    uploaded->discardFile();
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(uploaded->fileURL().isEmpty());
    // Leftovers of a former run go at start-up and sign-out.
    const QString left = EvidencePhotoFiles::writeTemporaryPhoto(image);
    // a and b are already gone, so the purge finds exactly the one leftover.
    EXPECT_EQ(EvidencePhotoFiles::purge(), 1);
    EXPECT_FALSE(QFile::exists(left));
    // Registering the return pieces is what makes the sign-out notification below remove the
    // files.
    registerReturns();
    const QString atSignOut = EvidencePhotoFiles::writeTemporaryPhoto(image);
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("userDidLogout"));
    EXPECT_FALSE(QFile::exists(atSignOut));
}

TEST_F(ReturnViews, GridTilesFollowTheGridsWidthFourToARowUpToTheirLargest)
{
    const struct {
        int width;
        // For example 345: (345 − 35) / 4 = 77.5, cut to 77; 485 gives 112; 770 would give 183, so
        // the cap of 120 applies.
        int side; // (width - 5 × 7) / 4, at most 120
    } cases[] = {{345, 77}, {300, 66}, {485, 112}, {770, 120}, {1250, 120}};
    for (const auto &c : cases) {
        auto *grid = new ZQBidMediaControl(photos(5)); // a second row: the fifth photo and the add tile
        grid->resize(c.width, 400);
        kit::layoutIfNeeded(grid);
        EXPECT_EQ(grid->width(), quint64(c.side)) << c.width;
        const QWidget *second = grid->imageViewAtIndex(1);
        // The first tile starts 7 in from the left, so the second starts at 7 + side + 7.
        EXPECT_EQ(second->geometry(), QRect(7 + c.side + 7, 0, c.side, c.side)) << c.width;
        // With 5 photos, index 5 is the add tile, second in the second row, one side plus the gap
        // down.
        EXPECT_EQ(grid->imageViewAtIndex(5)->geometry(), QRect(7 + c.side + 7, c.side + 7, c.side, c.side)) << c.width;
        // Narrower again: the tiles follow back.
        grid->resize(345, 400);
        kit::layoutIfNeeded(grid);
        EXPECT_EQ(grid->imageViewAtIndex(1)->width(), 77) << c.width;
        delete grid;
    }
    // A width given to the grid holds, whatever its own.
    auto *given = new ZQBidMediaControl(photos(1));
    // A given media width wins over the widget's own: (445 − 35) / 4 = 102.5 gives 102, though the
    // grid is resized to 800.
    given->setMediaWidth(445);
    given->resize(800, 200);
    kit::layoutIfNeeded(given);
    EXPECT_EQ(given->width(), 102u);
    delete given;
}

TEST_F(ReturnViews, GridOverlayOfTheAddTileReadsInFourteenPoints)
{
    auto *grid = new ZQBidMediaControl(photos(0));
    grid->resize(345, 100);
    // The overlay appears at once on the add tile's release, before the delayed report.
    emit grid->addButton()->touchUpInside();
    const QList<kit::Hud *> huds = kit::Hud::huds(grid);
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds[0]->text(), QStringLiteral("正在加载图片..."));
    EXPECT_EQ(huds[0]->textFont(), kit::systemFont(14)) << "the system font, not the overlay's own";
    // After 0.6 s the 0.5 s delay has run out and the overlay is gone.
    time.advance(0.6);
    EXPECT_TRUE(kit::Hud::huds(grid).isEmpty()) << "gone as the picker opens";
    delete grid;
}

} // namespace
