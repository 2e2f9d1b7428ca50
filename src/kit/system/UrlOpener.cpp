#include "kit/system/UrlOpener.h"

#include "kit/core/Debug.h"

#include <QDesktopServices>

namespace kit {

namespace {

// Schemes the desktop's opener always has a way for: a web browser, a file's application.
bool isWebOrFile(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

} // namespace

template <>
std::shared_ptr<UrlOpener> Service<UrlOpener>::makeDefault()
{
    return std::make_shared<DesktopUrlOpener>();
}

DesktopUrlOpener::DesktopUrlOpener(SchemeHandlers::Places places, HandOver handOver)
    : places_(std::move(places)),
      handOver_(handOver ? std::move(handOver) : HandOver([](const QUrl &url) { return QDesktopServices::openUrl(url); }))
{
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid()) return false;
    if (!isWebOrFile(url)) {
        // The scheme alone: the rest of the address may be a person's number.
        const QString handler = SchemeHandlers::handlerOf(url.scheme(), places_);
        if (handler.isEmpty()) {
            debugLine(QStringLiteral("openUrl: no application of the desktop takes \"%1\" addresses").arg(url.scheme()));
            return false;
        }
        debugLine(QStringLiteral("openUrl: \"%1\" addresses go to %2").arg(url.scheme(), handler));
    }
    return handOver_(url);
}

} // namespace kit
