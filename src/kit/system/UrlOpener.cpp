#include "kit/system/UrlOpener.h"

#include <QDesktopServices>
#include <QMutex>

namespace kit {

namespace {
QMutex g_mutex;
std::shared_ptr<UrlOpener> g_shared;
} // namespace

std::shared_ptr<UrlOpener> UrlOpener::shared()
{
    QMutexLocker lock(&g_mutex);
    if (!g_shared) g_shared = std::make_shared<DesktopUrlOpener>();
    return g_shared;
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener)
{
    QMutexLocker lock(&g_mutex);
    g_shared = std::move(opener);
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

} // namespace kit
