#pragma once

#include <memory>

// Weak references to delegates that are not QObjects and need not be owned by a shared_ptr.
//
// Every delegate interface of kit derives from Referable; a view keeps its delegate as a
// WeakRef, which reads as null once the delegate object is destroyed:
//
//   class ListPage : public QWidget, public kit::TableDelegate { … };
//   table->setDelegate(this);          // held weakly
//   // after the page is gone, table->delegate() is null and nothing is sent
//
// A Referable is also an owner that kit::guard (Guard.h) can tie callbacks to.
// Main thread only.
namespace kit {

class Referable {
public:
    Referable() = default;
    Referable(const Referable &) : token_(std::make_shared<char>()) {}
    Referable &operator=(const Referable &) { return *this; }
    virtual ~Referable() = default;

    std::weak_ptr<char> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T *object) : object_(object), token_(object ? object->lifeToken() : std::weak_ptr<char>()) {}

    T *get() const { return object_ && !token_.expired() ? object_ : nullptr; }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T *object_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace kit
