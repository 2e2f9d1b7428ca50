/*
 * Tests LocalLogReporters, which writes reporting calls as timestamped lines in a log file. The
 * first test shows what is kept once usage statistics have started, and that keys and app ids
 * appear only as "set". The second shows a log that cannot be read left untouched and noted once
 * with UnreadableFiles.
 */
#include "kit/system/Reporters.h"
#include "kit/core/UnreadableFiles.h"
#include "support/ManualTime.h"
#include "support/TempRoot.h"
#include "support/UnreadableFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kit;

TEST(LocalLogReporters, CountsUsageOnlyOnceStartedAndNeverWritesKeys)
{
    test::TempRoot root;
    // The manual clock stands still, so every line carries the same stamp, built below from its
    // now().
    test::ManualTime time;
    LocalLogReporters reporters;
    reporters.event("ZQBidPopWindowRobBtn", "ZQBidPopWindowRobBtn"); // not started: dropped
    // Also dropped: statistics have not started yet.
    reporters.beginPageView("ZQMainViewController");
    // The issue reporter's own start is logged even before statistics start; true shows as
    // crashes=1.
    reporters.startIssueReporter("0123456789abcdef0123456789abcdef", 2, true);
    reporters.startUsageStatistics("a3f91c07e2", "1.0.0");
    reporters.event("ZQBidPopWindowRobBtn", "ZQBidPopWindowRobBtn");
    reporters.beginPageView("ZQMainViewController");
    reporters.endPageView("ZQMainViewController");
    reporters.startCrashReporter();

    QFile file(reporters.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString at = time.clock->now().toString(Qt::ISODateWithMs) + " ";
    EXPECT_EQ(lines, (QStringList{
                         at + "issue reporter start key=set invocation=2 crashes=1",
                         at + "statistics start version=1.0.0 appId=set",
                         at + "event ZQBidPopWindowRobBtn label=ZQBidPopWindowRobBtn",
                         at + "page begin ZQMainViewController",
                         at + "page end ZQMainViewController",
                         at + "crash reporter start",
                     }));
    // Owner read and write only.
    EXPECT_EQ(test::posixMode(reporters.path()), 0600);
    EXPECT_TRUE(reporters.path().startsWith(root.path()));
}

// A log that is there but cannot be read is left as it is, noted once as a log (the app tells of
// it): nothing of this run is recorded.
TEST(LocalLogReporters, ALogThatCannotBeReadIsLeftAsItIsAndNotedOnce)
{
    test::TempRoot root;
    LocalLogReporters reporters;
    ASSERT_TRUE(test::makeUnreadable(reporters.path(), test::Unreadable::Folder));
    // The fingerprints before and after three calls that would write show the log left as it was.
    const QString before = test::fingerprint(reporters.path());
    reporters.startUsageStatistics("a3f91c07e2", "1.0.0");
    reporters.event("ZQBidPopWindowRobBtn", "ZQBidPopWindowRobBtn");
    reporters.startCrashReporter();

    EXPECT_EQ(test::fingerprint(reporters.path()), before);
    const auto entries = UnreadableFiles::shared()->entries();
    // One entry, though three calls reached the log.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().path, reporters.path());
    EXPECT_EQ(entries.first().use, UnreadableFiles::Use::Log);
}
