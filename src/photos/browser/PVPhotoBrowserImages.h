#pragma once

#include "kit/ui/views/Image.h"

#include <QString>

// The photo browser's own icons, in the resource folder "PVPhotoBrowser.bundle" of the app's
// images.
//
//   kit::Image error = PVPhotoBrowserImages::imageForResourcePath("PVPhotoBrowser.bundle/ImageError", "png");
//
// Null when there is no such icon. Main thread.
class PVPhotoBrowserImages {
public:
    PVPhotoBrowserImages() = delete;
    // `type` names the picture format the icon was made in; the drawn (SVG) form of the same name
    // is taken first.
    static kit::Image imageForResourcePath(const QString &path, const QString &type);
};
