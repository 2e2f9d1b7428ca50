#include "kit/core/Dispatch.h"

#include <QCoreApplication>
#include <QSemaphore>

namespace kit {

bool isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> fn)
{
    auto *app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void dispatchTo(QObject *context, std::function<void()> fn)
{
    if (!context) return;
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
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
    return QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
}

bool Worker::postAndWait(std::function<void()> fn)
{
    if (!isRunning()) return false;
    if (QThread::currentThread() == thread_.get()) {
        fn();
        return true;
    }
    return QMetaObject::invokeMethod(context_, std::move(fn), Qt::BlockingQueuedConnection);
}

} // namespace kit
