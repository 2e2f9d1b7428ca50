#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QThreadPool>

// Whether something handed work to Qt's global thread pool while this object lived: Qt's raster
// engine splits a large blend across that pool's threads and waits for them.
//
//   kit::test::PoolThreads pool;
//   view.render(&picture);
//   EXPECT_EQ(pool.started(), 0);
//
// The pool first lets its idle threads go, so work given to it afterwards starts a thread: one
// of the pool's (by its name) that runs now and did not at the start (a thread's id is not used
// again so soon). Other threads the process starts meanwhile do not count.
namespace kit::test {

class PoolThreads {
public:
    PoolThreads()
    {
        QThreadPool::globalInstance()->waitForDone();
        before_ = threads();
    }
    PoolThreads(const PoolThreads &) = delete;
    PoolThreads &operator=(const PoolThreads &) = delete;

    // The pool's threads started since.
    qsizetype started() const { return (threads() - before_).size(); }

private:
    static QSet<QString> threads()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        QSet<QString> pooled;
        for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(id + QStringLiteral("/comm")));
            if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)")) pooled.insert(id);
        }
        return pooled;
    }

    QSet<QString> before_;
};

} // namespace kit::test
