/*
 * Renders a widget into a transparent premultiplied ARGB image of its own size, and can save that
 * image as a PNG.
 */
#include "kit/ui/Screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace kit::ui {

QImage screenshot(QWidget *widget)
{
    if (!widget) return {};
    // Polishes first so that the style and palette are in place before the widget is rendered.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

bool saveScreenshot(QWidget *widget, const QString &pngPath)
{
    const QImage image = screenshot(widget);
    if (image.isNull()) return false;
    // The mkpath result is not checked; a directory that cannot be made shows up as save()
    // returning false.
    QDir().mkpath(QFileInfo(pngPath).path());
    return image.save(pngPath, "PNG");
}

} // namespace kit::ui
