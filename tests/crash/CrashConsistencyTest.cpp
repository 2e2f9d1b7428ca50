// Kills a writer process with SIGKILL at random moments of its writes, again and again on the
// same files, and after every kill reads the files in this process: each holds the state before
// the interrupted step or after it, never a mix or a damaged file, and no temporary files pile
// up. The seed of each test is printed; BELVIX_CRASH_SEED=N makes the same random choices again
// (which steps, how long to wait), to replay a failure as closely as timing allows.

#include "CrashSteps.h"
#include "CrashWriterProcess.h"

#include "foundation/log/LogFile.h"
#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/store/ObjectStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKillsPerKind = 200;

// Where a kill left a file: as before the interrupted step, as after it, or (only where a
// step writes independent records) with some of the step's whole records.
enum class Landed { Before, After, Partly };

// The writes of one kind, the state they are known to have reached, and how that state is read
// back and checked.
class CrashSubject {
public:
    CrashSubject(const char *kind, QString path) : kind_(kind), path_(std::move(path)) {}
    virtual ~CrashSubject() = default;
    const char *kind() const { return kind_; }
    const QString &path() const { return path_; }
    // The step completed: the known state is the one after it.
    virtual void advance(qint64 step) = 0;
    // Reads the files after a kill during `step` (`finished`: the writer said it was done) and
    // records a failure unless they hold the state before or after it; that state becomes the
    // known one.
    virtual Landed check(qint64 step, bool finished) = 0;
    // Names that may be in the folder after a kill (the file itself among them).
    virtual QSet<QString> allowedFiles() const = 0;
    // One more step written in this process; afterwards the folder holds only `finalFiles()`.
    virtual void writeOnce(qint64 step) = 0;
    virtual QSet<QString> finalFiles() const = 0;

private:
    const char *kind_;
    QString path_;
};

// Files whose state is one whole step's: the number of that step, 0 before the first.
class WholeStepSubject : public CrashSubject {
public:
    using CrashSubject::CrashSubject;
    void advance(qint64 step) override { known_ = step; }

protected:
    // `found` must be the known step or the interrupted one (that one when it had finished).
    Landed landed(qint64 found, qint64 step, bool finished)
    {
        EXPECT_TRUE(found == known_ || found == step) << "step " << found << " after a kill in step " << step;
        if (finished) {
            EXPECT_EQ(found, step);
        }
        known_ = found;
        return found == step ? Landed::After : Landed::Before;
    }

private:
    qint64 known_ = 0;
};

QSet<QString> filesIn(const QString &dir)
{
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

std::string describeFiles(const QSet<QString> &names)
{
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(u", ").toStdString();
}

// A folder for the files of one test. A kill leaves the files as the kernel holds them, whatever
// the disk below, so they go to memory where there is a file system there: the steps' waits for
// the disk would only make the test slow.
QTemporaryDir crashFolder()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return QTemporaryDir(memory.filePath() + QStringLiteral("/belvix-crash-XXXXXX"));
    return QTemporaryDir();
}

quint64 crashSeed()
{
    bool ok = false;
    const quint64 fixed = qEnvironmentVariable("BELVIX_CRASH_SEED").toULongLong(&ok);
    return ok ? fixed : std::random_device{}() * 0x100000000ull + std::random_device{}();
}

// Starts a writer process `kills` times, from the step after the state the files are known to
// hold, kills it at a random moment of one of its next steps, and checks the files.
void killAndCheck(CrashSubject &subject, int kills)
{
    const quint64 seed = crashSeed();
    std::printf("[ crash    ] %s: seed %llu (BELVIX_CRASH_SEED=%llu repeats its choices)\n", subject.kind(),
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    SCOPED_TRACE(testing::Message() << subject.kind() << " seed " << seed);
    std::mt19937_64 random(seed);
    using Clock = std::chrono::steady_clock;

    const QString dir = QFileInfo(subject.path()).path();
    crash::CrashWriterProcess writers(subject.kind(), subject.path());
    ASSERT_TRUE(writers.started());
    // A running mean of how long a step takes the writer, so that the kills spread over whole
    // steps on a fast machine as on a slow one.
    double meanStepMicros = 1000;
    int inside = 0;
    std::map<Landed, int> landings;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 next = 1;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round << " from step " << next);
        ASSERT_TRUE(writers.startWriter(next));
        const qint64 target = next + std::uniform_int_distribution<int>(0, 1)(random);
        // As many short waits as long ones (the same number in every power of ten), so that
        // kills also land in the short calls that write the bytes, not only in the long
        // preparations around them.
        const auto spin = std::chrono::microseconds(qint64(std::exp(
            std::uniform_real_distribution<double>(0, std::log(std::max(2.0, 1.2 * meanStepMicros)))(random))));

        // What the writer said: the last step it began and whether it ended. Every line counts,
        // those read before the kill too: on a busy machine the writer may be steps past the
        // target by the time this process reads its lines.
        pid_t writer = -1;
        qint64 last = -1;
        bool finished = false;
        const auto follow = [&](const crash::ProgressLine &line) {
            if (line.what == "started") {
                writer = pid_t(line.number);
            } else if (line.what == "writing" || line.what == "wrote") {
                last = line.number;
                finished = line.what == "wrote";
                if (finished) meanStepMicros = 0.8 * meanStepMicros + 0.2 * double(line.micros);
            }
        };
        // Reads until the writer began the target step. The deadline only ends a hung run.
        const QDeadlineTimer deadline(20000);
        while (last < target) {
            const auto line = writers.nextLine(deadline);
            ASSERT_TRUE(line) << "the writer never began step " << target;
            ASSERT_NE(line->what, "failed") << line->number;
            follow(*line);
        }
        ASSERT_GT(writer, 0) << "the writer began its steps before it said it started";
        // Yields while it spins: on a busy machine the writer may wait for this very processor.
        for (const auto until = Clock::now() + spin; Clock::now() < until;) sched_yield();
        ASSERT_TRUE(writers.killWriter(writer));
        for (;;) {
            const auto line = writers.nextLine(deadline);
            ASSERT_TRUE(line) << "writer " << writer << " was never reaped";
            ASSERT_NE(line->what, "failed") << line->number;
            if (line->what == "reaped") break;
            follow(*line);
        }
        for (qint64 step = next; step < last; ++step) subject.advance(step);
        const Landed landed = subject.check(last, finished);
        const QSet<QString> files = filesIn(dir);
        EXPECT_TRUE(subject.allowedFiles().contains(files)) << "files: " << describeFiles(files);
        if (testing::Test::HasFailure()) return;
        if (!finished) ++inside;
        ++landings[landed];
        next = landed == Landed::Before ? last : last + 1;
    }
    std::printf(
        "[ crash    ] %s: %d kills in %lld ms, %d inside a step (of %.0f us on average); the files held the state "
        "before it %d times, after it %d times, part of it %d times\n",
        subject.kind(), kills, static_cast<long long>(elapsed.elapsed()), inside, meanStepMicros,
        landings[Landed::Before], landings[Landed::After], landings[Landed::Partly]);
    // The kills must have hit steps under way, or little was tested.
    EXPECT_GE(inside, kills / 10);

    subject.writeOnce(next);
    EXPECT_EQ(filesIn(dir), subject.finalFiles());
}

// --- keyed archive ---------------------------------------------------------------------------

class ArchiveSubject : public WholeStepSubject {
public:
    explicit ArchiveSubject(const QString &dir)
        : WholeStepSubject(crash::kArchive, dir + QStringLiteral("/state.archive"))
    {}

    Landed check(qint64 step, bool finished) override
    {
        const QVariantMap values = kit::Archive::read(path());
        const qint64 found = values.isEmpty() ? 0 : values.value(QStringLiteral("step")).toLongLong();
        if (found > 0) {
            EXPECT_TRUE(values == crash::archiveValues(found)) << "the archive of step " << found << " differs";
        }
        return landed(found, step, finished);
    }

    // Not the file kept aside as unreadable: every archive must read.
    QSet<QString> allowedFiles() const override
    {
        return {QStringLiteral("state.archive"), QFileInfo(kit::Paths::stagingPath(path())).fileName()};
    }
    void writeOnce(qint64 step) override { EXPECT_TRUE(kit::Archive::write(path(), crash::archiveValues(step))); }
    QSet<QString> finalFiles() const override { return {QStringLiteral("state.archive")}; }
};

// --- object store ----------------------------------------------------------------------------

class StoreSubject : public WholeStepSubject {
public:
    explicit StoreSubject(const QString &dir) : WholeStepSubject(crash::kStore, dir + QStringLiteral("/rows.sqlite")) {}

    Landed check(qint64 step, bool finished) override
    {
        kit::Error error;
        auto store = kit::ObjectStore::open(path(), {crash::storeType()}, &error);
        EXPECT_TRUE(store) << error.localizedDescription.toStdString();
        if (!store) return Landed::Before;
        const QList<QVariantMap> rows = store->query(crash::storeType().name, {}, &error);
        EXPECT_FALSE(error.isSet()) << error.localizedDescription.toStdString();
        EXPECT_EQ(integrityCheck(), "ok");
        store.reset();

        const qint64 found = rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("step")).toLongLong();
        if (found > 0) {
            // Every row of that one step, each whole.
            QHash<QString, QVariantMap> expected;
            for (const QVariantMap &row : crash::storeRows(found))
                expected.insert(row.value(QStringLiteral("rowId")).toString(), row);
            EXPECT_EQ(rows.size(), crash::kStoreRows);
            for (const QVariantMap &row : rows) {
                if (row != expected.value(row.value(QStringLiteral("rowId")).toString())) {
                    ADD_FAILURE() << "row " << row.value(QStringLiteral("rowId")).toString().toStdString()
                                  << " is not of step " << found;
                    break;
                }
            }
        }
        return landed(found, step, finished);
    }

    // The store's journal files may be left by a kill; no rollback journal of another mode.
    QSet<QString> allowedFiles() const override
    {
        return {QStringLiteral("rows.sqlite"), QStringLiteral("rows.sqlite-wal"), QStringLiteral("rows.sqlite-shm")};
    }
    void writeOnce(qint64 step) override
    {
        auto store = kit::ObjectStore::open(path(), {crash::storeType()});
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->upsert(crash::storeType().name, crash::storeRows(step)).error.isSet());
    }
    QSet<QString> finalFiles() const override { return {QStringLiteral("rows.sqlite")}; }

private:
    std::string integrityCheck() const
    {
        sqlite3 *db = nullptr;
        std::string result = "cannot open";
        if (sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                result = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
        }
        sqlite3_close_v2(db);
        return result;
    }
};

// --- log file --------------------------------------------------------------------------------

class LogSubject : public CrashSubject {
public:
    explicit LogSubject(const QString &dir) : CrashSubject(crash::kLog, dir + QStringLiteral("/log")) {}
    void advance(qint64 step) override { known_ = after(known_, step); }

    // An append may end with part of its batch: records are independent, and the ones written
    // whole are kept. A torn record never stays.
    Landed check(qint64 step, bool finished) override
    {
        const QByteArray text = LogFile::read(path());
        const QByteArray next = after(known_, step);
        Landed landed = Landed::Before;
        if (text == next) {
            landed = Landed::After; // tested first: a trim that removes nothing leaves the text as it was
        } else if (text == known_) {
            landed = Landed::Before;
        } else if (!crash::isLogTrim(step) && text.startsWith(known_) && text.endsWith("},") &&
                   crash::logBatch(step).startsWith(text.mid(known_.size()))) {
            landed = Landed::Partly;
        } else {
            const QList<QByteArray> records = crash::logRecords(text);
            ADD_FAILURE() << "after a kill in step " << step << " the log holds " << records.size() << " records, "
                          << text.size() << " bytes, ending with \"" << text.right(40).toStdString() << "\"";
        }
        if (finished) {
            EXPECT_EQ(landed, Landed::After);
        }
        known_ = text;
        return landed;
    }

    QSet<QString> allowedFiles() const override
    {
        return {QStringLiteral("log"), QFileInfo(kit::Paths::stagingPath(path())).fileName()};
    }
    void writeOnce(qint64 step) override
    {
        const QByteArray head = crash::logTrimmedHead(known_, step + 3);
        EXPECT_FALSE(head.isEmpty());
        EXPECT_TRUE(LogFile::removeSent(path(), head));
    }
    QSet<QString> finalFiles() const override { return {QStringLiteral("log")}; }

private:
    static QByteArray after(const QByteArray &text, qint64 step)
    {
        if (!crash::isLogTrim(step)) return text + crash::logBatch(step);
        return text.mid(crash::logTrimmedHead(text, step).size());
    }

    QByteArray known_; // no file yet
};

template <class Subject>
void killAndCheckInNewFolder()
{
    const QTemporaryDir folder = crashFolder();
    ASSERT_TRUE(folder.isValid());
    Subject subject(folder.path());
    killAndCheck(subject, kKillsPerKind);
}

} // namespace

TEST(CrashConsistency, AnArchiveReadsAsBeforeOrAfterTheWriteAKillInterrupted)
{
    killAndCheckInNewFolder<ArchiveSubject>();
}

TEST(CrashConsistency, AnUpsertIsWholeOrAbsentAfterAKill) { killAndCheckInNewFolder<StoreSubject>(); }

TEST(CrashConsistency, TheLogKeepsWholeRecordsThroughKilledAppendsAndTrims) { killAndCheckInNewFolder<LogSubject>(); }

TEST(CrashConsistency, AnAppendCutShortByAFullDiskLeavesTheLogAsItWas)
{
    const QTemporaryDir folder = crashFolder();
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("log"));
    const QByteArray before = crash::logBatch(1);
    ASSERT_TRUE(LogFile::write(path, before));

    // A child whose files may not grow past a few kilobytes more: the append stops half-way,
    // as on a full disk.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(before.size() + 5000), rlim_t(before.size() + 5000)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(LogFile::write(path, crash::logBatch(2)) ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the append was reported as done";

    EXPECT_EQ(LogFile::read(path), before);
    ASSERT_TRUE(LogFile::write(path, crash::logBatch(3)));
    EXPECT_EQ(LogFile::read(path), before + crash::logBatch(3));
}
