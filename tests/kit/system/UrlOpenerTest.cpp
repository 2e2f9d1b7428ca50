/*
 * Checks that DesktopUrlOpener hands an address to its opening function only where the scheme has
 * an application in the given folders. Each case writes desktop entries and association lists into
 * a fresh SchemeHandlerFolder. It then builds an opener over that folder's places with a recording
 * function and compares openUrl's result with what was recorded. https and file addresses pass
 * with no files at all, while tel needs a handler that is both installed and not removed.
 */
#include "kit/system/UrlOpener.h"
#include "support/SchemeHandlerFolder.h"

#include <gtest/gtest.h>

using namespace kit;

// The desktop's opener answers that it opened an address of any scheme, also where no
// application takes it (it then tries web browsers, or nothing): here it always says yes.
TEST(DesktopUrlOpener, HandsAnAddressOnOnlyWhereTheDesktopHasAnApplicationForItsScheme)
{
    struct Case {
        const char *name;
        const char *url;
        // Paths under the folder's data, share and config places, each with the text written
        // there.
        test::SchemeHandlerFolder::Files files;
        // Whether openUrl should pass the address on and report success.
        bool handedOn;
    } cases[] = {
        {"a call, nothing declared", "tel:13800138000", {}, false},
        {"a call, a dialler installed", "tel:13800138000",
         {{"data/applications/io.example.Dialer.desktop", test::kTelDialer},
          {"data/applications/mimeinfo.cache",
           "[MIME Cache]\nx-scheme-handler/https=browser.desktop;\nx-scheme-handler/tel=io.example.Dialer.desktop;\n"}},
         true},
        {"a call, a dialler declared by its own file only", "tel:13800138000",
         {{"data/applications/io.example.Dialer.desktop", test::kTelDialer}}, true},
        {"a call, a dialler chosen", "tel:13800138000",
         {{"share/applications/io.example.Dialer.desktop", test::kPlainApp},
          {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=io.example.Dialer.desktop\n"}},
         true},
        {"a call, a dialler in the older list", "tel:13800138000",
         {{"share/applications/io.example.Dialer.desktop", test::kPlainApp},
          {"data/applications/defaults.list", "[Default Applications]\nx-scheme-handler/tel=io.example.Dialer.desktop\n"}},
         true},
        {"a call, the dialler removed", "tel:13800138000",
         {{"data/applications/io.example.Dialer.desktop", test::kTelDialer},
          {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/tel=io.example.Dialer.desktop;\n"}},
         false},
        {"a call, the chosen dialler uninstalled", "tel:13800138000",
         {{"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=io.example.Dialer.desktop\n"},
          {"data/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/tel=io.example.Dialer.desktop;\n"}},
         false},
        {"a call, only a chat scheme of a like name", "tel:13800138000",
         {{"data/applications/io.example.Chat.desktop",
           "[Desktop Entry]\nType=Application\nName=Chat\nExec=true %u\nMimeType=x-scheme-handler/telegram;\n"}},
         false},
        {"a web page", "https://example.com/update", {}, true},
        {"a file", "file:///tmp/photo.jpg", {}, true},
        {"no address", "", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const test::SchemeHandlerFolder folder(c.files);
        ASSERT_TRUE(folder.made);
        QList<QUrl> handed;
        // The opening function records each address it gets and answers yes, so openUrl's result
        // here comes from the scheme check alone.
        DesktopUrlOpener opener(folder.places(), [&](const QUrl &url) {
            handed.append(url);
            return true;
        });
        EXPECT_EQ(opener.openUrl(QUrl(c.url)), c.handedOn);
        // A refused address never reaches the function; an accepted one reaches it exactly once.
        EXPECT_EQ(handed, c.handedOn ? QList<QUrl>{QUrl(c.url)} : QList<QUrl>{});
    }

    // A desktop that refuses what it was given: not opened.
    const test::SchemeHandlerFolder nothing;
    // An https address passes the scheme check with no files, so a false result can only come from
    // this function's refusal.
    DesktopUrlOpener refusing(nothing.places(), [](const QUrl &) { return false; });
    EXPECT_FALSE(refusing.openUrl(QUrl("https://example.com")));
}
