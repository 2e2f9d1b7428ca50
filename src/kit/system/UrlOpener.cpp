#include "kit/system/UrlOpener.h"

#include <QDesktopServices>

namespace kit {

template <>
std::shared_ptr<UrlOpener> Service<UrlOpener>::makeDefault()
{
    return std::make_shared<DesktopUrlOpener>();
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

} // namespace kit
