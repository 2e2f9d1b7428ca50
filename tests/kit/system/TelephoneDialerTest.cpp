/*
 * Checks which strings TelephoneDialer accepts as numbers: telephoneUrl gives each accepted one a
 * tel: address and each refused one an empty address, and dial hands only accepted numbers on to
 * the recording opener.
 */
#include "kit/system/TelephoneDialer.h"
#include "support/RecordingUrlOpener.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(TelephoneDialer, DialsOnlyWhatLooksLikeANumberAndOnlyThroughTheDesktopsTelHandler)
{
    test::RecordingUrlOpener opener;
    // Blanks between digits are dropped and hyphens kept, so "+86 138 0013-8000" becomes
    // tel:+861380013-8000.
    const std::pair<const char *, const char *> rows[] = {
        // number, address (empty: refused)
        {"13800138000", "tel:13800138000"},
        {"+86 138 0013-8000", "tel:+861380013-8000"},
        {"010-6552 9988", "tel:010-65529988"},
        {"110", "tel:110"},
        {"12", ""},                         // too short
        {"", ""},
        {" 13800138000", ""},               // blanks only between digits
        {"13800138000-", ""},
        {"+", ""},
        {"138+00138000", ""},               // "+" only first
        {"13800138000;ext=1", ""},
        {"13800138000,1", ""},
        {"tel:13800138000", ""},
        {"javascript:alert(1)", ""},
        {"138001380001380013800138001380013", ""}, // longer than 32
        {"\xef\xbc\x91\xef\xbc\x93\xef\xbc\x98", ""}, // full-width digits
        {"138\n00138000", ""},
        {"$(reboot)", ""},
    };
    int dialled = 0;
    for (const auto &[number, address] : rows) {
        const QString n = QString::fromUtf8(number);
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(TelephoneDialer::telephoneUrl(n).toString(), QString::fromUtf8(address));
        // dial succeeds exactly when the row's expected address is not empty.
        EXPECT_EQ(TelephoneDialer::dial(n), *address != 0);
        if (*address) ++dialled;
        // The opener's list grows by one for each accepted row, so a refused number never reaches
        // it.
        EXPECT_EQ(opener->opened.size(), dialled);
    }
    for (const QUrl &url : opener->opened) EXPECT_EQ(url.scheme(), "tel");
}
