#include "kit/core/Dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "kit/core/ThreadHandOff.h"

namespace kit {

namespace {

// Qt's event queues hand the call from thread to thread out of the thread sanitizer's sight;
// ThreadHandOff tells it that everything before the post happens before the call, and the
// call before the return of a waiting post (and before the call's captures end, on whichever
// thread Qt drops it).
bool postTo(QObject *context, std::function<void()> fn, Qt::ConnectionType type)
{
    const ThreadHandOff handOff;
    const bool ok = handOff.send([&](auto task) { return QMetaObject::invokeMethod(context, std::move(task), type); },
                                 std::move(fn));
    if (type == Qt::BlockingQueuedConnection) handOff.joined();
    return ok;
}

// Runs its function when delivered (posted at low priority behind the frames' update requests).
class LowPriorityCall final : public QEvent {
public:
    static QEvent::Type kind()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    LowPriorityCall(QPointer<QObject> context, std::function<void()> fn, int hopsLeft)
        : QEvent(kind()), context(std::move(context)), fn(std::move(fn)), hopsLeft(hopsLeft)
    {
    }
    QPointer<QObject> context;
    std::function<void()> fn;
    int hopsLeft;
};

class LowPriorityCalls final : public QObject {
public:
    static LowPriorityCalls *instance()
    {
        static QPointer<LowPriorityCalls> calls;
        if (!calls) calls = new LowPriorityCalls(QCoreApplication::instance());
        return calls;
    }
    void post(QPointer<QObject> context, std::function<void()> fn, int hops)
    {
        QCoreApplication::postEvent(this, new LowPriorityCall(std::move(context), std::move(fn), hops), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != LowPriorityCall::kind()) return QObject::event(event);
        auto *call = static_cast<LowPriorityCall *>(event);
        if (!call->context) return true;
        if (call->hopsLeft > 0) post(call->context, std::move(call->fn), call->hopsLeft - 1);
        else call->fn();
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

void dispatchAfterPendingPaint(QObject *context, std::function<void()> fn)
{
    if (!context || !QCoreApplication::instance()) return;
    // Widgets ask for a frame with an update request posted at low priority, behind what is
    // queued already. Posted twice at that priority, the call comes after every update request
    // posted before it and after those posted later in the same turn (they are queued by the
    // time the first hop runs), so their frames are out first.
    LowPriorityCalls::instance()->post(context, std::move(fn), 1);
}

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

void dispatchBackground(std::function<void()> fn)
{
    const ThreadHandOff handOff;
    handOff.send([](auto task) { QThreadPool::globalInstance()->start(std::move(task)); }, std::move(fn));
}

// What finish() and the thread's OutsideWaits tell each other.
struct Worker::Control {
    std::mutex lock;
    std::condition_variable changed;
    int outsideWaits = 0; // OutsideWaits open on the thread
    bool ended = false;   // the thread's loop has ended
    bool letGo = false;   // finish() let the thread go
};

std::shared_ptr<Worker::Control> &Worker::threadControl()
{
    thread_local std::shared_ptr<Control> control;
    return control;
}

Worker::OutsideWait::OutsideWait()
{
    Control *const control = threadControl().get();
    if (!control) return;
    const std::lock_guard hold(control->lock);
    ++control->outsideWaits;
    control->changed.notify_all();
}

Worker::OutsideWait::~OutsideWait()
{
    Control *const control = threadControl().get();
    if (!control) return;
    std::unique_lock hold(control->lock);
    --control->outsideWaits;
    // Let go: stops here for good (the process ends around it).
    while (control->letGo) control->changed.wait(hold);
}

Worker::Worker(const QString &name) : control_(std::make_shared<Control>()), thread_(std::make_unique<QThread>())
{
    if (!name.isEmpty()) thread_->setObjectName(name);
    QObject::connect(thread_.get(), &QThread::started, thread_.get(), [control = control_] { threadControl() = control; },
                     Qt::DirectConnection);
    QObject::connect(thread_.get(), &QThread::finished, thread_.get(), [control = control_] {
        const std::lock_guard hold(control->lock);
        control->ended = true;
        control->changed.notify_all();
    }, Qt::DirectConnection);
    QObject::connect(thread_.get(), &QThread::finished, thread_.get(), ended_.wrap([] {}), Qt::DirectConnection);
}

Worker::~Worker() { stop(); }

void Worker::start()
{
    if (!thread_ || thread_->isRunning()) return;
    {
        const std::lock_guard hold(control_->lock);
        control_->ended = false;
    }
    context_ = new QObject;
    context_->moveToThread(thread_.get());
    thread_->start();
}

void Worker::stop()
{
    if (!isRunning()) return;
    thread_->quit();
    thread_->wait();
    ended();
}

bool Worker::finish(QDeadlineTimer deadline)
{
    if (!isRunning()) return true;
    thread_->requestInterruption();
    // Queued behind the rest: the loop ends once that has run.
    post([] { QThread::currentThread()->quit(); });
    bool letGo = false;
    {
        std::unique_lock hold(control_->lock);
        const auto over = [this] { return control_->ended; };
        if (deadline.isForever()) control_->changed.wait(hold, over);
        else control_->changed.wait_until(hold, deadline.deadline<std::chrono::steady_clock>(), over);
        // Past the deadline only a wait for another program is given up on.
        control_->changed.wait(hold, [this] { return control_->ended || control_->outsideWaits > 0; });
        letGo = control_->letGo = !control_->ended;
    }
    if (!letGo) {
        thread_->wait(); // the loop has ended: the thread's own end follows at once
        ended();
        return true;
    }
    // The thread holds its QThread, its event loop and the context for as long as the process
    // lives: they are kept, where the leak check sees them.
    static std::mutex lock;
    static auto *const kept = new std::vector<std::pair<QThread *, QObject *>>;
    const std::lock_guard hold(lock);
    kept->emplace_back(thread_.release(), std::exchange(context_, nullptr));
    return false;
}

void Worker::ended()
{
    ended_.joined();
    // The loop has ended, so nothing on the worker can touch the context any more.
    delete context_;
    context_ = nullptr;
}

bool Worker::isRunning() const { return context_ && thread_->isRunning(); }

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
