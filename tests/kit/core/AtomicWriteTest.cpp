#include "kit/core/Paths.h"
#include "support/FullDisk.h"
#include "support/TempRoot.h"
#include "support/UnreadableFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kit;

namespace {

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A child process that writes `payload` to `path` over and over until it is killed; killed
// and reaped when this goes out of scope.
class Writer {
public:
    Writer(const QString &path, const QByteArray &payload)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            for (;;) (void)Paths::writePrivateFile(path, payload);
        }
    }
    ~Writer() { kill(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool started() const { return pid_ > 0; }
    void kill()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // True while the child holds a file of `dir` open that has fewer than `below` bytes so
    // far: the write is under way, well before its end.
    bool writingInto(const QString &dir, qint64 below) const
    {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid_);
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QByteArray link = QFile::encodeName(fds + u'/' + fd);
            char target[4096];
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            if (n <= 0 || !QByteArray(target, n).startsWith(QFile::encodeName(dir) + '/')) continue;
            struct stat st {};
            if (::stat(link.constData(), &st) == 0 && st.st_size > 0 && st.st_size < below) return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

} // namespace

TEST(AtomicWrite, AWriteKilledHalfWayLeavesTheOldFileAndNoCopy)
{
    test::TempRoot root;
    const QString dir = root.file("Library");
    const QString path = dir + "/settings.archive";
    const QByteArray old(1 << 20, 'o');
    const QByteArray next(64 << 20, 'n'); // large, so the kill lands inside a write
    ASSERT_TRUE(Paths::writePrivateFile(path, old));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Writer writer(path, next);
        ASSERT_TRUE(writer.started());
        // Waits for the child process, not for time: the deadline only ends a hung run.
        const QDeadlineTimer deadline(30000);
        bool caught = false;
        while (!(caught = writer.writingInto(dir, next.size() / 2)) && !deadline.hasExpired()) {
        }
        ASSERT_TRUE(caught) << "the child never started its write";
        writer.kill();

        EXPECT_EQ(filesIn(dir), QStringList{"settings.archive"});
        const QByteArray now = contentOf(path);
        EXPECT_TRUE(now == old || now == next) << "size " << now.size();
    }

    ASSERT_TRUE(Paths::writePrivateFile(path, "fresh"));
    EXPECT_EQ(filesIn(dir), QStringList{"settings.archive"});
    EXPECT_EQ(contentOf(path), "fresh");
    EXPECT_EQ(test::posixMode(path), 0600);
}

TEST(AtomicWrite, ALeftoverOfAnEarlierRunGoesWithTheNextWriteOfItsFile)
{
    test::TempRoot root;
    const QString dir = root.file("Library");
    const QString path = dir + "/settings.archive";
    const QString outside = root.file("outside.txt");
    ASSERT_TRUE(Paths::writePrivateFile(outside, "untouched"));
    struct Case {
        const char *name;
        bool symlink; // a planted link is removed, never written through
    } cases[] = {{"half-written copy", false}, {"link elsewhere", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Paths::writePrivateFile(path, "old"));
        const QString staging = Paths::stagingPath(path);
        if (c.symlink) {
            ASSERT_TRUE(QFile::link(outside, staging));
        } else {
            QFile f(staging);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half a wri");
        }
        EXPECT_EQ(contentOf(path), "old"); // readers never see the leftover
        ASSERT_TRUE(Paths::writePrivateFile(path, "new", Paths::Flush::Lazily));
        EXPECT_EQ(filesIn(dir), QStringList{"settings.archive"});
        EXPECT_EQ(contentOf(path), "new");
        EXPECT_EQ(contentOf(outside), "untouched");
    }
}

namespace {
using Write = std::function<bool(const QString &, const QByteArray &)>;
const struct {
    const char *name;
    Write write;
} kWrites[] = {
    {"atomic write", [](const QString &p, const QByteArray &b) { return Paths::writePrivateFile(p, b); }},
    {"append", [](const QString &p, const QByteArray &b) { return Paths::appendPrivateFile(p, b); }},
};
} // namespace

// A write that fails says why, so that the program tells a full disk from a folder it may not
// write to: a full disk, for both writes; a write that succeeds clears it. A full disk is tried
// once a write: a nearly full one fills up with each try.
TEST(AtomicWrite, AFailedWriteSaysTheDiskIsFull)
{
    test::TempRoot root;
    const QString path = root.file("data/file");
    for (const auto &w : kWrites) {
        SCOPED_TRACE(w.name);
        QFile::remove(path);
        ASSERT_TRUE(w.write(path, "kept"));
        EXPECT_EQ(Paths::lastWriteFailure().cause, Paths::WriteFailure::Cause::None);
        {
            test::FullDisk full;
            EXPECT_FALSE(w.write(path, "more bytes"));
            EXPECT_EQ(Paths::lastWriteFailure().cause, Paths::WriteFailure::Cause::NoRoom);
            EXPECT_FALSE(Paths::lastWriteFailure().isRefusedByPlace());
            EXPECT_EQ(full.refusals(), 1);
        }
        EXPECT_EQ(contentOf(path), "kept");
        ASSERT_TRUE(w.write(path, "kept"));
        EXPECT_EQ(Paths::lastWriteFailure().cause, Paths::WriteFailure::Cause::None);
    }
}

// A folder of another user (this one may read it, but neither write into it nor change its mode)
// is named as the place that refused the write, for both writes.
TEST(AtomicWrite, AFailedWriteNamesTheFolderThatRefusedIt)
{
    test::TempRoot root;
    const QString folder = root.file("data");
    const QString path = folder + "/file";
    ASSERT_TRUE(Paths::writePrivateFile(path, "kept"));
    test::ForeignFolder foreign(folder);
    if (!foreign.skipReason().isEmpty()) GTEST_SKIP() << foreign.skipReason().toStdString();
    for (const auto &w : kWrites) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(w.write(path, "more bytes"));
        const Paths::WriteFailure failure = Paths::lastWriteFailure();
        EXPECT_EQ(failure.cause, Paths::WriteFailure::Cause::NotPermitted);
        EXPECT_TRUE(failure.isRefusedByPlace());
        EXPECT_EQ(failure.path, folder);
        EXPECT_FALSE(failure.reason.isEmpty());
        EXPECT_EQ(contentOf(path), "kept");
    }
}
