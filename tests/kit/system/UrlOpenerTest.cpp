#include "kit/system/UrlOpener.h"
#include "support/SchemeHandlerFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kit;

// The desktop's opener answers that it opened an address of any scheme, also where no
// application takes it (it then tries web browsers, or nothing): here it always says yes.
TEST(DesktopUrlOpener, HandsAnAddressOnOnlyWhereTheDesktopHasAnApplicationForItsScheme)
{
    struct Case {
        const char *name;
        const char *url;
        const char *file; // relative to the searched folder, or null for none
        const char *content;
        bool handedOn;
    } cases[] = {
        {"a call, nothing declared", "tel:13800138000", nullptr, nullptr, false},
        {"a call, a dialler installed", "tel:13800138000", "applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/https=browser.desktop;\nx-scheme-handler/tel=io.example.Dialer.desktop;\n", true},
        {"a call, a dialler chosen", "tel:13800138000", "mimeapps.list",
         "[Default Applications]\nx-scheme-handler/tel=io.example.Dialer.desktop\n", true},
        {"a call, a dialler in the older list", "tel:13800138000", "applications/defaults.list",
         "[Default Applications]\nx-scheme-handler/tel=io.example.Dialer.desktop\n", true},
        {"a call, the dialler removed", "tel:13800138000", "mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/tel=io.example.Dialer.desktop;\n", false},
        {"a call, only a chat scheme of a like name", "tel:13800138000", "applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/telegram=io.example.Chat.desktop;\n", false},
        {"a web page", "https://example.com/update", nullptr, nullptr, true},
        {"a file", "file:///tmp/photo.jpg", nullptr, nullptr, true},
        {"no address", "", nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const test::SchemeHandlerFolder folder(c.file, c.content);
        ASSERT_TRUE(folder.made);
        QList<QUrl> handed;
        DesktopUrlOpener opener(folder.searchDirs(), [&](const QUrl &url) {
            handed.append(url);
            return true;
        });
        EXPECT_EQ(opener.openUrl(QUrl(c.url)), c.handedOn);
        EXPECT_EQ(handed, c.handedOn ? QList<QUrl>{QUrl(c.url)} : QList<QUrl>{});
    }

    // A desktop that refuses what it was given: not opened.
    QTemporaryDir dir;
    DesktopUrlOpener refusing({dir.path()}, [](const QUrl &) { return false; });
    EXPECT_FALSE(refusing.openUrl(QUrl("https://example.com")));
}
