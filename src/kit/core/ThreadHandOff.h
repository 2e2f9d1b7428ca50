#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace kit {

// Tells ThreadSanitizer what Qt's primitives hide. Qt is not instrumented, so the order that
// its event queues, thread pools, futures, wait conditions and thread joins put between two
// threads is invisible to the sanitizer: everything one thread prepared before handing work over
// would be reported as racing with the thread that uses it. Every hand-off of kit between
// threads goes through here; in other builds all of it does nothing (no token is even made).
//
//   const kit::ThreadHandOff handOff;
//   QFuture<int> future = handOff.send([](auto task) { return QtConcurrent::run(std::move(task)); },
//                                      [data] { return use(data); }); // sees what came before
//   const int result = future.result();
//   handOff.joined();                                                   // sees what use() did
//
// A hand-off is a shared token: its copies (and the tasks made of it) are the same hand-off.
// Any thread.
class ThreadHandOff {
public:
    template <class Fn>
    class Task;

    ThreadHandOff();

    // `fn` as the receiving thread runs it: everything the calling thread did before the
    // Posting that sends the task happens before fn runs, and what fn did happens before a
    // joined() that comes after it and before a copy of the task is destroyed (so its captures
    // may end on any thread).
    template <class Fn>
    Task<Fn> wrap(Fn fn) const
    {
        return Task<Fn>(*this, std::move(fn));
    }

    // Sends wrap(fn) to another thread with `sendTask` (a call that queues the task it is given:
    // QtConcurrent::run, QThreadPool::start, a queued invokeMethod), inside a Posting; gives
    // what sendTask gives.
    template <class Send, class Fn>
    decltype(auto) send(Send &&sendTask, Fn fn) const
    {
        auto task = wrap(std::move(fn));
        const Posting posting(*this);
        return std::forward<Send>(sendTask)(std::move(task));
    }

    // On a thread that waited for a task to be done (a join, a blocking call, a future's
    // result): the task's work happens before what follows.
    void joined() const { acquire(); }

    // Scope inside a lock that the sanitizer may lose: a thread that locks while it runs code
    // called back from a library it ignores (Qt's event loop) takes the lock unseen. What one
    // holder of the lock did happens before what the next one does. Made right after locking,
    // ended before unlocking.
    class Held {
    public:
        explicit Held(const ThreadHandOff &handOff) : handOff_(handOff) { handOff_.acquire(); }
        ~Held() { handOff_.release(); }
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;

    private:
        const ThreadHandOff &handOff_;
    };

    // Scope of the post that sends a task to another thread: what the calling thread did before
    // it happens before the task runs, and the writes of the post itself (Qt's copies of the
    // task into its queue, which only Qt's own lock orders against the receiving thread's
    // delete of them) are left out of the sanitizer's view.
    class Posting {
    public:
        explicit Posting(const ThreadHandOff &handOff);
        ~Posting();
        Posting(const Posting &) = delete;
        Posting &operator=(const Posting &) = delete;
    };

private:
    void acquire() const;
    void release() const;

    std::shared_ptr<char> token_;
};

template <class Fn>
class ThreadHandOff::Task {
public:
    Task(ThreadHandOff handOff, Fn fn) : handOff_(std::move(handOff)), fn_(std::move(fn)) {}
    Task(const Task &) = default;
    Task(Task &&) = default;
    Task &operator=(const Task &) = default;
    Task &operator=(Task &&) = default;
    // The receiving thread may have changed fn's captures: their end comes after that.
    ~Task() { handOff_.acquire(); }

    template <class... Args>
        requires std::invocable<Fn &, Args...>
    decltype(auto) operator()(Args &&...args)
    {
        handOff_.acquire();
        const Done end{handOff_};
        return fn_(std::forward<Args>(args)...);
    }

private:
    struct Done {
        const ThreadHandOff &handOff;
        ~Done() { handOff.release(); }
    };

    ThreadHandOff handOff_;
    Fn fn_;
};

} // namespace kit
