#pragma once

#include "kit/core/WeakRef.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// Ties a callback to the life of its owner: once the owner is gone the callback is dropped
// instead of called. The one way this code base guards late callbacks (answers, timers,
// animations, dialogs) against a page or object that went away meanwhile.
//
//   transport->send(request, handlers, kit::Guard::of(weak_from_this()));
//   scheduler->after(2.0, kit::guard(this, [this] { hide(); }));          // QObject or Referable
//   source->start(kit::guard(weak_from_this(), [this](const Result &r) { show(r); }));
//
// The owner is a shared object (held weakly, and held strongly for the length of each call so
// the callback may drop the last other reference to it), a QObject, or a kit::Referable.
// An empty guard (the default) is always alive. Check it on the owner's thread.
class Guard {
public:
    Guard() = default;

    template <class T>
    static Guard of(const std::weak_ptr<T> &owner)
    {
        Guard g;
        g.kind_ = Kind::Shared;
        g.shared_ = std::weak_ptr<const void>(owner);
        return g;
    }
    template <class T>
    static Guard of(const std::shared_ptr<T> &owner)
    {
        return of(std::weak_ptr<T>(owner));
    }
    // A QObject (preferred when the owner is both) or a Referable.
    template <class T>
    static Guard of(const T *owner)
    {
        static_assert(std::is_base_of_v<QObject, T> || std::is_base_of_v<Referable, T>,
                      "a raw owner must be a QObject or a kit::Referable");
        Guard g;
        if constexpr (std::is_base_of_v<QObject, T>) {
            g.kind_ = Kind::Object;
            g.object_ = const_cast<QObject *>(static_cast<const QObject *>(owner));
        } else {
            g.kind_ = Kind::Token;
            g.shared_ = owner ? std::weak_ptr<const void>(owner->lifeToken()) : std::weak_ptr<const void>();
        }
        return g;
    }

    bool alive() const
    {
        switch (kind_) {
        case Kind::None: return true;
        case Kind::Shared:
        case Kind::Token: return !shared_.expired();
        case Kind::Object: return !object_.isNull();
        }
        return false;
    }
    bool isSet() const { return kind_ != Kind::None; }
    // The QObject owner, when there is one (null when gone or for other guards).
    QObject *object() const { return object_.data(); }
    // A strong reference to a shared owner for the length of a call (null for other kinds).
    std::shared_ptr<const void> hold() const { return kind_ == Kind::Shared ? shared_.lock() : nullptr; }

private:
    enum class Kind { None, Shared, Object, Token };
    Kind kind_ = Kind::None;
    std::weak_ptr<const void> shared_;
    QPointer<QObject> object_;
};

// Wraps fn so that it runs only while `owner` lives (see Guard). Calls to a dead owner do
// nothing and, for a callback that returns a value, give a value-initialised result.
template <class Owner, class Fn>
auto guard(const Owner &owner, Fn fn)
{
    return [g = Guard::of(owner), fn = std::move(fn)](auto &&...args) mutable {
        using Result = decltype(fn(std::forward<decltype(args)>(args)...));
        const auto keep = g.hold();
        if (!g.alive()) {
            if constexpr (std::is_void_v<Result>) return;
            else return Result{};
        }
        return fn(std::forward<decltype(args)>(args)...);
    };
}

} // namespace kit
