#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

namespace kit {

// Two-phase construction: constructs T, then runs its construction hooks through
// T::postConstruct() (a virtual that each base defines to call its hooks in their order), so
// that hooks reach the most derived class. Use for every class that has hooks.
//
//   auto model = kit::make<MessageModel>();
template <class T, class... Args>
std::shared_ptr<T> make(Args &&...args)
{
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (requires(T &t) { t.postConstruct(); }) p->postConstruct();
    return p;
}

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
