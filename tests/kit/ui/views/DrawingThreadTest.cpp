// The views a list and a pop-up card are made of draw on the calling thread, whole or a part of
// them: none of their drawing reaches Qt's thread pool, whose threads the main thread would
// wake and wait for.

#include "kit/ui/views/Button.h"
#include "kit/ui/views/Image.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ScrollView.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/PoolThreads.h"
#include "support/ProcessEvents.h"

#include <QImage>
#include <QRegion>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A picture with a pattern and see-through pixels, so that every way of drawing it blends.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 9) % 256, (y * 7) % 256, 90, 120 + (x + y) % 120));
    return image;
}

QImage blank(double ratio)
{
    QImage image(QSize(300, 400) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The top of the window and a strip along its right side, where a list's scroll bar is.
QRegion twoPieces() { return QRegion(0, 0, 300, 130) + QRegion(290, 0, 10, 400); }

} // namespace

TEST(DrawingThread, ListAndCardViewsDrawWithoutQtsThreadPool)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated{1.0};
    struct Case {
        const char *what;
        // Puts the views on `window` (300 × 400 points).
        std::function<void(kit::View &window)> build;
        // A part of the window drawn again; twoPieces() when empty.
        QRegion region;
    };
    const auto scrolled = [&time](kit::View &window) {
        auto *scroll = new kit::ScrollView;
        window.addSubview(scroll);
        scroll->setFrame({0, 0, 300, 400});
        scroll->setContentSize({300, 1200});
        window.show();
        scroll->setContentOffset({0, 500}, true);
        time.advance(0.1); // the bar shows while the list moves
    };
    const auto stretched = [](kit::View &window) {
        // A cell's frame: a small picture stretched by its caps over a tall view.
        auto *frame = new kit::ImageView(kit::Image(pattern({24, 24}), 2).stretchable(6, 6));
        window.addSubview(frame);
        frame->setFrame({10, 10, 280, 380});
    };
    const auto photo = [](kit::View &window) {
        auto *view = new kit::ImageView(kit::Image(pattern({200, 300})));
        view->setContentMode(kit::ContentMode::AspectFill);
        window.addSubview(view);
        view->setFrame({20, 20, 260, 360});
        return view;
    };
    const Case cases[] = {
        {"a scroll bar", scrolled, {}},
        {"a stretched picture", stretched, {}},
        {"a picture with rounded corners",
         [&photo](kit::View &window) {
             kit::ImageView *view = photo(window);
             view->setCornerRadius(16);
             view->setClipsToBounds(true);
         },
         {}},
        // Where a scroll bar was and where it is now, repainted beneath it too.
        {"a picture repainted where a bar moved", [&photo](kit::View &window) { photo(window); },
         QRegion(268, 30, 7, 240) + QRegion(270, 140, 7, 240)},
        {"a button's stretched background",
         [](kit::View &window) {
             auto *button = new kit::Button;
             button->setBackgroundImage(kit::Image(pattern({20, 20}), 2).stretchable(5, 5), kit::ControlState::Normal);
             window.addSubview(button);
             button->setFrame({10, 10, 280, 380});
         },
         {}},
    };
    for (const Case &c : cases) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << ratio << " pixels a point");
            kit::View window;
            window.setFrame({0, 0, 300, 400});
            c.build(window);
            kit::test::drainEvents();
            const QRegion part = c.region.isEmpty() ? twoPieces() : c.region;
            QImage whole = blank(ratio);
            QImage again = blank(ratio);
            {
                const kit::test::PoolThreads pool;
                window.render(&whole);
                window.render(&again, part.boundingRect().topLeft(), part); // in place
                EXPECT_EQ(pool.started(), 0);
            }
            // Drawn again in part, the part is as it was drawn whole: no row left out.
            for (const QRect &r : part) {
                const QRect pixels(r.topLeft() * ratio, r.size() * ratio);
                EXPECT_TRUE(again.copy(pixels) == whole.copy(pixels)) << "in " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            }
        }
    }
}
