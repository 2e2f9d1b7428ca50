#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace kit {

// Ties a callback to the life of its owner: once the owner is gone, the callback is dropped
// instead of called. Either a shared object (held weakly) or a QObject.
//
//   transport->send(request, handlers, kit::CallGuard::of(weak_from_this()));
//   loader->load(url, kit::CallGuard::of(imageView), …);
//
// An empty guard (the default) is always alive. Check it on the owner's thread.
class CallGuard {
public:
    CallGuard() = default;

    template <class T>
    static CallGuard of(const std::weak_ptr<T> &owner)
    {
        CallGuard g;
        g.kind_ = Kind::Shared;
        g.shared_ = std::weak_ptr<const void>(owner);
        return g;
    }
    template <class T>
    static CallGuard of(const std::shared_ptr<T> &owner)
    {
        return of(std::weak_ptr<T>(owner));
    }
    static CallGuard of(const QObject *owner)
    {
        CallGuard g;
        g.kind_ = Kind::Object;
        g.object_ = const_cast<QObject *>(owner);
        return g;
    }

    bool alive() const
    {
        switch (kind_) {
        case Kind::None: return true;
        case Kind::Shared: return !shared_.expired();
        case Kind::Object: return !object_.isNull();
        }
        return false;
    }
    bool isSet() const { return kind_ != Kind::None; }
    // The QObject owner, when there is one (null when gone or for other guards).
    QObject *object() const { return object_.data(); }

private:
    enum class Kind { None, Shared, Object };
    Kind kind_ = Kind::None;
    std::weak_ptr<const void> shared_;
    QPointer<QObject> object_;
};

} // namespace kit
