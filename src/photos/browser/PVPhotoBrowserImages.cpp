#include "photos/browser/PVPhotoBrowserImages.h"

kit::Image PVPhotoBrowserImages::imageForResourcePath(const QString &path, const QString &type)
{
    Q_UNUSED(type); // kit::Image::named() looks for every format it reads
    if (!path.startsWith(QLatin1String("PVPhotoBrowser.bundle/"))) return {};
    return kit::Image::named(path);
}
