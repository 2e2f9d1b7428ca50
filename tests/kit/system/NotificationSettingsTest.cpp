#include "kit/system/NotificationSettings.h"
#include "support/RecordingUrlOpener.h"
#include "support/SchemeHandlerFolder.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(DesktopNotificationSettings, OpensTheSettingsOnlyWhereAHandlerIsDeclared)
{
    struct Case {
        const char *name;
        test::SchemeHandlerFolder::Files files;
        // Whether openSettings reports success and the settings URL is opened.
        bool opened;
    } cases[] = {
        {"nothing declared", {}, false},
        {"cache of the installed applications",
         {{"share/applications/io.example.Settings.desktop", test::kSettingsApp},
          {"share/applications/mimeinfo.cache",
           "[MIME Cache]\nx-scheme-handler/https=browser.desktop;\nx-scheme-handler/settings=io.example.Settings.desktop;\n"}},
         true},
        {"chosen by the user",
         {{"share/applications/io.example.Settings.desktop", test::kPlainApp},
          {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/settings=io.example.Settings.desktop\n"}},
         true},
        {"removed by the user",
         {{"share/applications/io.example.Settings.desktop", test::kSettingsApp},
          {"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/settings=io.example.Settings.desktop;\n"}},
         false},
        {"another scheme only",
         {{"share/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/https=browser.desktop;\n"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the fake desktop folders of the case; made is false if they could not be written.
        const test::SchemeHandlerFolder folder(c.files);
        ASSERT_TRUE(folder.made);
        test::RecordingUrlOpener opener;
        // Given only the fake folders' places, not the running desktop's.
        DesktopNotificationSettings settings(folder.places());
        EXPECT_EQ(settings.openSettings(), c.opened);
        // Exactly one URL is opened when the case expects it, and none otherwise.
        EXPECT_EQ(opener->opened, c.opened ? QList<QUrl>{QUrl("settings://notifications")} : QList<QUrl>{});
        // The app's own alerts, badges and sounds are never the desktop's to withhold.
        EXPECT_EQ(settings.allowedKinds(), NotificationSettings::AllKinds);
    }
}
