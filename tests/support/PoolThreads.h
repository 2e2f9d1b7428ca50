#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThreadPool>

// Whether something handed work to Qt's global thread pool while this object lived: Qt's raster
// engine splits a large blend across that pool's threads and waits for them.
//
//   kit::test::PoolThreads pool;
//   view.render(&picture);
//   EXPECT_EQ(pool.started(), 0);
//
// The pool first lets its idle threads go, so that work given to it afterwards starts a thread,
// and from then on names the threads it starts with a mark of this object's own (the pool names
// its threads after itself): a thread that bears the mark was started meanwhile. Comparing the
// threads that run before and after would not do: the threads let go end a while after the pool
// has let them go (on a busy machine, after the work watched here), and a listing of the
// process's threads taken while some end can miss others that the next listing shows.
namespace kit::test {

class PoolThreads {
public:
    PoolThreads() : previousName_(pool()->objectName()), mark_(nextMark())
    {
        pool()->waitForDone();
        pool()->setObjectName(QString::fromLatin1(mark_));
    }
    ~PoolThreads() { pool()->setObjectName(previousName_); }
    PoolThreads(const PoolThreads &) = delete;
    PoolThreads &operator=(const PoolThreads &) = delete;

    // The pool's threads started since.
    qsizetype started() const
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        qsizetype marked = 0;
        for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(id + QStringLiteral("/comm")));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == mark_) ++marked;
        }
        return marked;
    }

private:
    static QThreadPool *pool() { return QThreadPool::globalInstance(); }
    // A name no earlier watch used, short enough to be a thread's whole name (15 bytes).
    static QByteArray nextMark()
    {
        static int watches = 0;
        return "Pool watch " + QByteArray::number(++watches % 10000);
    }

    const QString previousName_;
    const QByteArray mark_;
};

} // namespace kit::test
