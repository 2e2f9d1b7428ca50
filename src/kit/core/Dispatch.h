#pragma once

#include "kit/core/ThreadHandOff.h"

#include <QDeadlineTimer>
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
//
// A worker whose thread may wait without end for another program (a library call that waits
// for a server's answer, inside an OutsideWait) ends with finish(), which lets the thread go
// rather than wait for that answer.
class Worker {
public:
    // A scope on a worker's thread around a call that waits for another program and may never
    // return (a speech server that takes the connection and never answers). Only while the
    // thread is inside one may finish() let it go; a thread let go that gets back out of the
    // scope stops there for good, since what it would run next may use what the program has
    // ended meanwhile. Elsewhere it does nothing. Scopes nest.
    //
    //   { const kit::Worker::OutsideWait wait; reply = askTheServer(); }
    class OutsideWait {
    public:
        OutsideWait();
        ~OutsideWait();
        OutsideWait(const OutsideWait &) = delete;
        OutsideWait &operator=(const OutsideWait &) = delete;
    };

    explicit Worker(const QString &name = QString());
    ~Worker(); // stops and joins
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    void start();
    void stop();
    // Runs what is queued, then ends the thread, which is asked to stop meanwhile (work that
    // tests QThread::isInterruptionRequested() ends early). True once it has ended (the worker
    // is stopped, as by stop()): that is waited for until `deadline`, and past it for as long as
    // the thread runs code of its own, which ends. False when the thread is inside an
    // OutsideWait at the deadline or later: it is let go, and the worker counts as stopped (it
    // posts nothing, does not start again, and its end waits for nothing). The thread then never
    // runs anything more of the program's: it stops where it leaves that wait, if it ever does,
    // and what it holds is kept for good. Not from the worker's own thread.
    bool finish(QDeadlineTimer deadline);
    bool isRunning() const;
    // Queues fn on the worker; returns false (and drops fn) when the worker is not running.
    bool post(std::function<void()> fn);
    // Runs fn on the worker and waits for it; runs it inline when called from the worker itself.
    bool postAndWait(std::function<void()> fn);
    // Null once finish() has let the thread go.
    QThread *thread() const { return thread_.get(); }
    // An object living on the worker thread, usable as the context of queued calls and timers.
    QObject *context() const { return context_; }

private:
    struct Control;
    // The control of the worker whose thread calls it; null on other threads.
    static std::shared_ptr<Control> &threadControl();
    void ended();

    std::shared_ptr<Control> control_; // shared with the thread and its OutsideWaits
    std::unique_ptr<QThread> thread_;
    QObject *context_ = nullptr;
    // The thread's end as stop() sees it: QThread::wait() is no join that the thread sanitizer
    // knows of.
    ThreadHandOff ended_;
};

} // namespace kit
