/*
 * Renders a 40×30 widget whose red Window colour fills its background and checks the image's size
 * and centre pixel; a null widget gives a null image.
 */
#include "kit/ui/Screenshot.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(Screenshot, RendersAWidgetOffscreen)
{
    QWidget w;
    w.resize(40, 30);
    w.setAutoFillBackground(true);
    QPalette p = w.palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    w.setPalette(p);
    const QImage img = kit::ui::screenshot(&w);
    ASSERT_EQ(img.size(), QSize(40, 30));
    EXPECT_EQ(img.pixelColor(20, 15), QColor(255, 0, 0));
    EXPECT_TRUE(kit::ui::screenshot(nullptr).isNull());
}
