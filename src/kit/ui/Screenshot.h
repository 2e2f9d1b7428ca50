#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace kit::ui {

// Renders a widget (a window or any view inside one) as it looks now, at device pixel ratio 1,
// without needing a display (works with the offscreen platform). Main thread only.
QImage screenshot(QWidget *widget);
// Writes screenshot(widget) as PNG; false when the widget is null or the file cannot be written.
bool saveScreenshot(QWidget *widget, const QString &pngPath);

} // namespace kit::ui
