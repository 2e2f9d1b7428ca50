/*
 * Small app-level helpers: a hexadecimal colour scan, the common back button, and a replaceable
 * lookup of the current page kept in one function-local static.
 */
#include "foundation/tools/ZQBiddingTools.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/views/Image.h"

#include <QIcon>
#include <QPixmap>

qint64 ZQBiddingTools::colorValueOfHexString(const QString &text)
{
    // For example "FF6600" becomes "0xFF6600", which scans to 16737792.
    return OVCommonTools::hexNumberOfString(QStringLiteral("0x") + text).value_or(0);
}

namespace {
std::function<kit::Page *()> &currentPageProvider()
{
    // Starts empty, so getCurrentVC() gives null until setCurrentPageProvider() installs a lookup.
    static std::function<kit::Page *()> provider;
    return provider;
}
} // namespace

kit::BarItem *ZQBiddingTools::createCommonBackButton(std::function<void()> action)
{
    const QImage image = OVCommonTools::imageNamed(QStringLiteral("btn_common_back")).image();
    return kit::BarItem::withImage(QIcon(QPixmap::fromImage(image)), std::move(action));
}

kit::Page *ZQBiddingTools::getCurrentVC()
{
    const auto &provider = currentPageProvider();
    return provider ? provider() : nullptr;
}

void ZQBiddingTools::setCurrentPageProvider(std::function<kit::Page *()> provider)
{
    currentPageProvider() = std::move(provider);
}
