#pragma once

#include <QMutex>

#include <memory>
#include <utility>

namespace kit {

// One replaceable process-wide instance of an interface: the app uses the default, a test
// (or the app shell at start-up) puts another in its place.
//
//   class UrlOpener : public kit::Service<UrlOpener> { … };
//   // UrlOpener.h, after the class: the default exists, made in the source file
//   template <> std::shared_ptr<UrlOpener> kit::Service<UrlOpener>::makeDefault();
//   // UrlOpener.cpp: the default made on first use
//   template <> std::shared_ptr<UrlOpener> kit::Service<UrlOpener>::makeDefault()
//   { return std::make_shared<DesktopUrlOpener>(); }
//
//   UrlOpener::shared()->openUrl(url);
//   auto previous = UrlOpener::replace(fake); // nullptr: the default again on next use
//
// Tests install a fake for a scope with kit::test::ScopedService (tests/support), which always
// puts the previous instance back. Every call is thread-safe; shared() never returns null.
template <class T>
class Service {
public:
    static std::shared_ptr<T> shared()
    {
        QMutexLocker lock(&slot().mutex);
        if (!slot().instance) slot().instance = makeDefault();
        return slot().instance;
    }

    // Puts `next` in place and returns the instance it replaces (null when none was made yet).
    static std::shared_ptr<T> replace(std::shared_ptr<T> next)
    {
        QMutexLocker lock(&slot().mutex);
        return std::exchange(slot().instance, std::move(next));
    }

    // True when an instance is in place (made or installed); makes nothing.
    static bool hasInstance()
    {
        QMutexLocker lock(&slot().mutex);
        return slot().instance != nullptr;
    }

protected:
    Service() = default;
    ~Service() = default;

private:
    // Defined once per interface, in its source file, next to the default implementation.
    static std::shared_ptr<T> makeDefault();

    struct Slot {
        QMutex mutex;
        std::shared_ptr<T> instance;
    };
    static Slot &slot()
    {
        static Slot s;
        return s;
    }
};

} // namespace kit
