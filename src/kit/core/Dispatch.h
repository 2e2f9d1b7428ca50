#pragma once

#include "kit/core/ThreadHandOff.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace kit {

// Queues fn to run on the main (GUI) thread's event loop, from any thread. Always asynchronous,
// even when called on the main thread. Dropped if the application is gone.
void dispatchMain(std::function<void()> fn);
// Queues fn on the thread that `context` lives in; dropped if context is destroyed first.
void dispatchTo(QObject *context, std::function<void()> fn);
// Queues fn on Qt's shared thread pool, for short work off the main thread (decoding, disk):
// what the caller did before happens before fn, as the thread sanitizer sees it too.
void dispatchBackground(std::function<void()> fn);
bool isMainThread();
// Queues fn on the main thread behind the drawing already asked for: it runs after every
// frame that was due when it was called (or is asked for later in the same turn of the event
// loop) has been drawn and shown, and after the events queued before it. For work that must
// not hold up what is about to show (a list refreshing behind a pop-up's card). Main thread
// only; dropped if context is destroyed first.
void dispatchAfterPendingPaint(QObject *context, std::function<void()> fn);

// A thread with its own event loop, for work the app keeps off the main thread.
//
//   kit::Worker worker("log");
//   worker.start();
//   worker.post([] { /* runs on the worker thread */ });
//   worker.postAndWait([] {}); // runs what is still queued: stop() drops it
//   worker.stop(); // quits the loop and joins
class Worker {
public:
    explicit Worker(const QString &name = QString());
    ~Worker(); // stops and joins
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    void start();
    void stop();
    bool isRunning() const;
    // Queues fn on the worker; returns false (and drops fn) when the worker is not running.
    bool post(std::function<void()> fn);
    // Runs fn on the worker and waits for it; runs it inline when called from the worker itself.
    bool postAndWait(std::function<void()> fn);
    QThread *thread() const { return thread_.get(); }
    // An object living on the worker thread, usable as the context of queued calls and timers.
    QObject *context() const { return context_; }

private:
    std::unique_ptr<QThread> thread_;
    QObject *context_ = nullptr;
    // The thread's end as stop() sees it: QThread::wait() is no join that the thread sanitizer
    // knows of.
    ThreadHandOff ended_;
};

} // namespace kit
