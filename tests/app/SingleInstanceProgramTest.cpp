#include "SandboxedProgramTest.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

// One running program per data folder, with two real belvix processes (against the sandbox,
// so that neither reaches out to the built-in servers).

namespace {

class OneProgramPerFolder : public apptest::SandboxedProgramTest {};

} // namespace

TEST_F(OneProgramPerFolder, ASecondStartRaisesTheRunningWindowAndEnds)
{
    const auto first = runner.start(arguments, QStringLiteral("minimise"));
    ASSERT_TRUE(runner.waitForProbe(*first, QStringLiteral("minimised")));

    EXPECT_EQ(runner.run(arguments, QString()), 0) << qPrintable(runner.output);
    EXPECT_TRUE(runner.output.contains(QLatin1String("already running with the data folder"))) << qPrintable(runner.output);
    EXPECT_TRUE(runner.output.contains(QLatin1String("brought to the front"))) << qPrintable(runner.output);

    EXPECT_EQ(runner.finish(*first), 0) << qPrintable(runner.output.right(3000));
    EXPECT_EQ(runner.probe, QStringList{"raised"}) << "the running window came back";
}

// A second start changes nothing of the running program's: the evidence photos its return
// form holds (temporary files) are still there for the upload.
TEST_F(OneProgramPerFolder, ASecondStartLeavesTheRunningProgramsPhotosAlone)
{
    const auto first = runner.start(arguments, QStringLiteral("minimise"));
    ASSERT_TRUE(runner.waitForProbe(*first, QStringLiteral("minimised")));
    QString temp;
    for (QDirIterator it(dir.filePath(QStringLiteral("data")), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
        if (it.next().endsWith(QLatin1String("/ZQBidTemp"))) temp = it.filePath();
    }
    ASSERT_FALSE(temp.isEmpty()) << "the running program made its folder of temporary photos";
    QFile picked(temp + QStringLiteral("/1700000000000.jpg"));
    ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
    picked.write("a picked photo");
    picked.close();

    EXPECT_EQ(runner.run(arguments, QString()), 0) << qPrintable(runner.output);
    EXPECT_TRUE(picked.exists()) << "the second start deleted a photo of the running form";

    EXPECT_EQ(runner.finish(*first), 0) << qPrintable(runner.output.right(3000));
}

TEST_F(OneProgramPerFolder, TheFolderOfAProgramThatDiedIsFreeAgain)
{
    const auto first = runner.start(arguments, QStringLiteral("minimise"));
    ASSERT_TRUE(runner.waitForProbe(*first, QStringLiteral("minimised")));
    first->kill(); // no clean end: its lock and its socket stay behind
    first->waitForFinished();

    EXPECT_EQ(runner.run(arguments, QStringLiteral("frame:kit.window")), 0) << qPrintable(runner.output);
    ASSERT_EQ(runner.probe.size(), 1) << qPrintable(runner.output);
    EXPECT_TRUE(runner.probe[0].startsWith(QLatin1String("frame "))) << "it started and drew its window";
}
