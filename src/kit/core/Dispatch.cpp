#include "kit/core/Dispatch.h"

#include <QCoreApplication>
#include <QSemaphore>

#if defined(__SANITIZE_THREAD__)
#define KIT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KIT_TSAN 1
#endif
#endif

#ifdef KIT_TSAN
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

namespace kit {

namespace {

// Qt's event queues hand work from thread to thread with primitives that the thread
// sanitizer cannot see (Qt itself is not instrumented). In such builds each hand-off tells it
// that everything before the post happens before the call, and everything in the call before
// the return of a waiting post; the queue's own bookkeeping of the call (written while it is
// posted) is left out of its view. Other builds post the function unchanged.
struct HandOff {
    explicit HandOff(std::function<void()> f) : fn(std::move(f)) {}
    void run()
    {
#ifdef KIT_TSAN
        __tsan_acquire(this);
#endif
        fn();
#ifdef KIT_TSAN
        __tsan_release(this);
#endif
    }
    std::function<void()> fn;
};

bool postTo(QObject *context, std::function<void()> fn, Qt::ConnectionType type)
{
#ifdef KIT_TSAN
    auto handOff = std::make_shared<HandOff>(std::move(fn));
    HandOff *raw = handOff.get();
    __tsan_release(raw);
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    const bool ok = QMetaObject::invokeMethod(context, [handOff] { handOff->run(); }, type);
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    if (type == Qt::BlockingQueuedConnection) __tsan_acquire(raw);
    return ok;
#else
    return QMetaObject::invokeMethod(context, std::move(fn), type);
#endif
}

} // namespace

bool isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> fn)
{
    auto *app = QCoreApplication::instance();
    if (!app) return;
    postTo(app, std::move(fn), Qt::QueuedConnection);
}

void dispatchTo(QObject *context, std::function<void()> fn)
{
    if (!context) return;
    postTo(context, std::move(fn), Qt::QueuedConnection);
}

Worker::Worker(const QString &name) : thread_(std::make_unique<QThread>())
{
    if (!name.isEmpty()) thread_->setObjectName(name);
}

Worker::~Worker() { stop(); }

void Worker::start()
{
    if (thread_->isRunning()) return;
    context_ = new QObject;
    context_->moveToThread(thread_.get());
    thread_->start();
}

void Worker::stop()
{
    if (!thread_->isRunning()) return;
    thread_->quit();
    thread_->wait();
    // The loop has ended, so nothing on the worker can touch the context any more.
    delete context_;
    context_ = nullptr;
}

bool Worker::isRunning() const { return thread_->isRunning() && context_; }

bool Worker::post(std::function<void()> fn)
{
    if (!isRunning()) return false;
    return postTo(context_, std::move(fn), Qt::QueuedConnection);
}

bool Worker::postAndWait(std::function<void()> fn)
{
    if (!isRunning()) return false;
    if (QThread::currentThread() == thread_.get()) {
        fn();
        return true;
    }
    return postTo(context_, std::move(fn), Qt::BlockingQueuedConnection);
}

} // namespace kit
