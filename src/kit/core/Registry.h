#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kit {

namespace detail {
// A block of memory kit::make is constructing an object in.
struct MakeBlock {
    const char *begin;
    std::size_t size;
};
// The blocks kit::make is constructing in on this thread, innermost last.
inline std::vector<MakeBlock> &makeBlocks()
{
    thread_local std::vector<MakeBlock> blocks;
    return blocks;
}
// std::allocator that notes the block it hands out as one kit::make is constructing in.
template <class T>
struct MakeAllocator {
    using value_type = T;
    MakeAllocator() = default;
    template <class U>
    MakeAllocator(const MakeAllocator<U> &) // NOLINT: rebinding converts implicitly
    {
    }
    T *allocate(std::size_t n)
    {
        T *p = std::allocator<T>().allocate(n);
        makeBlocks().push_back({reinterpret_cast<const char *>(p), n * sizeof(T)});
        return p;
    }
    void deallocate(T *p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <class U>
    bool operator==(const MakeAllocator<U> &) const
    {
        return true;
    }
};
} // namespace detail

// Two-phase construction: constructs T, then runs its construction hooks through
// T::postConstruct() (a virtual that each base defines to call its hooks in their order), so
// that hooks reach the most derived class. Use for every class that has hooks.
//
//   auto model = kit::make<MessageModel>();
//
// A base whose hooks must run calls requireMade(this, "Name") in its constructor; an object of
// it made any other way (std::make_shared, new, on the stack) stops the program there, with a
// message naming the base, instead of living on without what its hooks make.
template <class T, class... Args>
std::shared_ptr<T> make(Args &&...args)
{
    auto &blocks = detail::makeBlocks();
    const std::size_t depth = blocks.size();
    struct Unwind {
        std::vector<detail::MakeBlock> &blocks;
        std::size_t depth;
        ~Unwind() { blocks.resize(depth); }
    };
    std::shared_ptr<T> p;
    {
        Unwind unwind{blocks, depth};
        p = std::allocate_shared<T>(detail::MakeAllocator<T>(), std::forward<Args>(args)...);
    }
    if constexpr (requires(T &t) { t.postConstruct(); }) p->postConstruct();
    return p;
}

// Stops the program unless `object` (a constructor's `this`) is being made by kit::make.
void requireMade(const void *object, const char *className);

// Classes found by name ("%@Cell", "%@Model", layouts …), one registry per base type. Each
// library fills it with one explicit registration function at start-up; an unknown name gives
// null. Thread-safe.
//
//   kit::ClassRegistry<BaseCell>::shared().add<NoteCell>("NoteCell");
//   auto cell = kit::ClassRegistry<BaseCell>::shared().create("NoteCell");
template <class Base>
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

    static ClassRegistry &shared()
    {
        static ClassRegistry registry;
        return registry;
    }

    void add(const QString &name, Factory factory)
    {
        QMutexLocker lock(&mutex_);
        factories_.insert(name, std::move(factory));
    }
    template <class T>
    void add(const QString &name)
    {
        static_assert(std::is_base_of_v<Base, T>);
        add(name, [] { return std::static_pointer_cast<Base>(make<T>()); });
    }
    bool contains(const QString &name) const
    {
        QMutexLocker lock(&mutex_);
        return factories_.contains(name);
    }
    std::shared_ptr<Base> create(const QString &name) const
    {
        Factory f;
        {
            QMutexLocker lock(&mutex_);
            auto it = factories_.constFind(name);
            if (it == factories_.constEnd()) return nullptr;
            f = *it;
        }
        return f();
    }
    QStringList names() const
    {
        QMutexLocker lock(&mutex_);
        return factories_.keys();
    }

private:
    mutable QMutex mutex_;
    QHash<QString, Factory> factories_;
};

} // namespace kit
