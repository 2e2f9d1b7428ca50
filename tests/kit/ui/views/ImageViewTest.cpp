#include "kit/ui/Display.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/views/ImageView.h"

#include "support/ProcessEvents.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Answers fetches only when told, like a loader whose download ends later.
class FakeFetcher : public kit::ImageFetcher {
public:
    Ticket fetch(const QUrl &url, Completion done) override
    {
        const Ticket t = ++next;
        pending.insert(t, {url, std::move(done)});
        return t;
    }
    void cancel(Ticket ticket) override
    {
        pending.remove(ticket);
        ++cancelled;
    }
    void answer(const QUrl &url, const QImage &image, const kit::Error &error = {})
    {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->url != url) continue;
            auto done = it->done;
            pending.erase(it);
            done(image, error);
            return;
        }
    }
    struct Pending {
        QUrl url;
        Completion done;
    };
    QHash<Ticket, Pending> pending;
    Ticket next = 0;
    int cancelled = 0;
};

QImage solid(QColor c, QSize size = QSize(40, 20))
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// A 10 x 10 picture: red corners of 3 points, blue elsewhere.
QImage cornerPicture()
{
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if ((x < 3 || x >= 7) && (y < 3 || y >= 7)) img.setPixelColor(x, y, Qt::red);
    return img;
}

} // namespace

TEST(ImageView, NamedImagesHaveTheirSizeInPoints)
{
    const kit::Image svg = kit::Image::named("kit_picture");
    ASSERT_FALSE(svg.isNull());
    EXPECT_EQ(svg.size(), QSizeF(120, 80));
    EXPECT_EQ(svg.scale(), kit::Display::scale());
    EXPECT_EQ(svg.image().size(), QSize(int(120 * kit::Display::scale()), int(80 * kit::Display::scale())));
    EXPECT_TRUE(kit::Image::named("no_such_image").isNull());
    EXPECT_TRUE(kit::Image::named("../secret").isNull());

    kit::ImageView view(svg);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(120, 80));
    view.setImage(kit::Image());
    EXPECT_LT(view.intrinsicContentSize().width(), 0);
}

// Pictures drawn ahead on a worker are the ones named() would draw itself.
TEST(ImageView, PreparedPicturesAreThoseNamedWouldDraw)
{
    kit::Image::clearCache();
    const QImage drawn = kit::Image::named("kit_picture").image();
    kit::Image::clearCache();
    kit::Image::prepare({"kit_picture", "no_such_image", ""});
    const kit::Image prepared = kit::Image::named("kit_picture");
    EXPECT_EQ(prepared.image(), drawn);
    EXPECT_EQ(prepared.name(), "kit_picture");
    EXPECT_FALSE(prepared.svgSource().isEmpty());
    EXPECT_TRUE(kit::Image::named("no_such_image").isNull());
    // A picture still being drawn when the cache is emptied is waited for, not left running.
    kit::Image::prepare({"kit_picture"});
    kit::Image::clearCache();
    EXPECT_EQ(kit::Image::named("kit_picture").image(), drawn);
}

TEST(ImageView, ContentModesPlaceTheImage)
{
    kit::ImageView view(kit::Image::named("kit_picture")); // 120 x 80
    view.setFrame({0, 0, 60, 60});
    struct Case {
        kit::ContentMode mode;
        QRectF rect;
    } cases[] = {
        {kit::ContentMode::ScaleToFill, {0, 0, 60, 60}},
        {kit::ContentMode::AspectFit, {0, 10, 60, 40}},
        {kit::ContentMode::AspectFill, {-15, 0, 90, 60}},
        {kit::ContentMode::Center, {-30, -10, 120, 80}},
    };
    for (const Case &c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(), c.rect);
    }
    // Aspect fit leaves the bands above and below the picture empty.
    view.setContentMode(kit::ContentMode::AspectFit);
    view.setBackgroundColor(Qt::white);
    const QImage shot = kit::ui::screenshot(&view);
    EXPECT_EQ(shot.pixelColor(30, 5), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(30, 15), QColor(Qt::white));
}

// A scaled picture is kept between paints: what shows must still follow a new picture, a
// picture changed in place, a new size and a new content mode.
TEST(ImageView, ScaledPictureFollowsPictureSizeAndMode)
{
    kit::ImageView view(kit::Image(solid(Qt::red, QSize(4, 4))));
    view.setBackgroundColor(Qt::white);
    view.setFrame({0, 0, 20, 20});
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(15, 15), QColor(Qt::red));

    view.setImage(kit::Image(solid(Qt::blue, QSize(4, 4))));
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(15, 15), QColor(Qt::blue));

    QImage changing = solid(Qt::green, QSize(4, 4));
    view.setImage(kit::Image(changing));
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(15, 15), QColor(Qt::green));
    changing.fill(Qt::black); // a copy of the shown picture: the view keeps green
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(15, 15), QColor(Qt::green));

    view.setFrame({0, 0, 40, 40});
    const QImage grown = kit::ui::screenshot(&view);
    EXPECT_EQ(grown.pixelColor(35, 35), QColor(Qt::green)) << "drawn at the old size";
    EXPECT_EQ(grown.pixelColor(2, 2), QColor(Qt::green));

    view.setImage(kit::Image(solid(Qt::red, QSize(4, 2))));
    view.setContentMode(kit::ContentMode::AspectFit); // 40 x 20, centred
    const QImage fit = kit::ui::screenshot(&view);
    EXPECT_EQ(fit.pixelColor(20, 5), QColor(Qt::white));
    EXPECT_EQ(fit.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(fit.pixelColor(39, 29), QColor(Qt::red));
    EXPECT_EQ(fit.pixelColor(20, 35), QColor(Qt::white));
}

// An SVG is drawn again at the size it is shown, not scaled from its pixels: a hard edge
// stays hard however far the picture is stretched.
TEST(ImageView, StretchedSvgIsDrawnAtItsShownSize)
{
    const QByteArray halves = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"1\" viewBox=\"0 0 2 1\">"
                              "<rect width=\"1\" height=\"1\" fill=\"#ff0000\"/>"
                              "<rect x=\"1\" width=\"1\" height=\"1\" fill=\"#0000ff\"/></svg>";
    const kit::Image svg = kit::Image::fromData(halves);
    ASSERT_FALSE(svg.isNull());
    EXPECT_EQ(svg.svgSource(), halves);
    EXPECT_TRUE(kit::Image(solid(Qt::red)).svgSource().isEmpty());

    kit::ImageView view(svg);
    view.setFrame({0, 0, 100, 10});
    const QImage shot = kit::ui::screenshot(&view);
    EXPECT_EQ(shot.pixelColor(49, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(50, 5), QColor(Qt::blue));

    // Another picture in the same view is drawn, not the first one kept.
    view.setImage(kit::Image::fromData(QByteArray(halves).replace("#ff0000", "#00ff00")));
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(49, 5), QColor(Qt::green));
}

TEST(ImageView, NineSliceKeepsTheCorners)
{
    const QImage img = cornerPicture();
    kit::ImageView view(kit::Image(img).resizable({3, 3, 3, 3}));
    view.setFrame({0, 0, 100, 50});
    const QImage shot = kit::ui::screenshot(&view);
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(98, 48), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(4, 1), QColor(Qt::blue));  // the corner did not grow
    EXPECT_EQ(shot.pixelColor(50, 25), QColor(Qt::blue));
    // The classic form: caps at half the size leave one stretching point.
    const kit::Image half = kit::Image(img).stretchable(5, 5);
    EXPECT_EQ(half.capInsets(), (kit::EdgeInsets{5, 5, 4, 4}));
}

TEST(ImageView, LoadsFromAUrlWithAPlaceholder)
{
    auto fetcher = std::make_shared<FakeFetcher>();
    kit::ImageView view;
    view.setImageFetcher(fetcher);
    const kit::Image placeholder = kit::Image::named("kit_icon");
    const QUrl first("https://img.example/1.png"), second("https://img.example/2.png");

    int calls = 0;
    kit::Error lastError;
    view.setImageUrl(first, placeholder, [&](const kit::Image &, const kit::Error &e) {
        ++calls;
        lastError = e;
    });
    EXPECT_TRUE(view.image() == placeholder);
    EXPECT_TRUE(view.isLoadingImage());
    fetcher->answer(first, solid(Qt::green));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view.image().size(), QSizeF(40, 20));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(40, 20));
    EXPECT_FALSE(view.isLoadingImage());

    // A second URL while the first loads: the first is cancelled and its answer, if it still
    // came, would change nothing.
    view.setImageUrl(first, placeholder);
    auto staleDone = fetcher->pending.begin()->done;
    view.setImageUrl(second, placeholder);
    EXPECT_EQ(fetcher->cancelled, 1);
    staleDone(solid(Qt::red), {});
    EXPECT_TRUE(view.image() == placeholder);
    fetcher->answer(second, solid(Qt::blue, QSize(8, 8)));
    EXPECT_EQ(view.image().size(), QSizeF(8, 8));

    // A failure keeps the placeholder and reports the error.
    calls = 0;
    view.setImageUrl(first, placeholder, [&](const kit::Image &img, const kit::Error &e) {
        ++calls;
        lastError = e;
        EXPECT_TRUE(img.isNull());
    });
    fetcher->answer(first, QImage(), kit::Error{"net", -1001, "timeout", {}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastError.code, -1001);
    EXPECT_TRUE(view.image() == placeholder);

    // Setting an image by hand cancels a load; destroying the view does too.
    view.setImageUrl(second, placeholder);
    view.setImage(kit::Image());
    EXPECT_EQ(fetcher->cancelled, 2);
    {
        kit::ImageView shortLived;
        shortLived.setImageFetcher(fetcher);
        shortLived.setImageUrl(second);
    }
    EXPECT_EQ(fetcher->cancelled, 3);
    EXPECT_TRUE(fetcher->pending.isEmpty());
}

// A stretched picture is kept as drawn between paints; it follows a new size, new caps on the
// same pixels, and a new picture.
TEST(ImageView, KeptStretchedPictureFollowsSizeCapsAndPicture)
{
    const QImage img = cornerPicture();
    kit::ImageView view(kit::Image(img).resizable({3, 3, 3, 3}));
    view.setFrame({0, 0, 100, 50});
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(98, 48), QColor(Qt::red));

    view.setFrame({0, 0, 60, 80});
    const QImage resized = kit::ui::screenshot(&view);
    EXPECT_EQ(resized.pixelColor(58, 78), QColor(Qt::red)) << "drawn at the old size";
    EXPECT_EQ(resized.pixelColor(58, 40), QColor(Qt::blue));

    view.setImage(kit::Image(img).resizable({0, 0, 0, 0})); // same pixels, stretched whole
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(5, 5), QColor(Qt::red)) << "the old caps";

    view.setImage(kit::Image(solid(Qt::green, QSize(10, 10))).resizable({3, 3, 3, 3}));
    EXPECT_EQ(kit::ui::screenshot(&view).pixelColor(30, 40), QColor(Qt::green));

    // A picture at its own size between two pixels is kept as drawn there, and follows moves.
    kit::ImageView centred(kit::Image(solid(Qt::red, QSize(4, 4))));
    centred.setContentMode(kit::ContentMode::Center);
    centred.setBackgroundColor(Qt::white);
    centred.setFrame({0, 0, 11, 11});
    EXPECT_EQ(kit::ui::screenshot(&centred).pixelColor(5, 5), QColor(Qt::red));
    centred.setFrame({0, 0, 31, 31});
    EXPECT_EQ(kit::ui::screenshot(&centred).pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(kit::ui::screenshot(&centred).pixelColor(5, 5), QColor(Qt::white));
}
