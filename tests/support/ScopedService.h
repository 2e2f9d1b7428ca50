#pragma once

#include <memory>
#include <utility>

namespace kit::test {

// Installs `instance` as the shared T (a kit::Service) for the life of this object and then
// always puts back what was there before, also when a test fails half-way.
//
//   auto keychain = std::make_shared<kit::test::MemoryKeychain>();
//   kit::test::ScopedService<kit::Keychain> scoped(keychain);
//   // … code under test reaches keychain through kit::Keychain::shared()
template <class T>
class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<T> instance)
        : instance_(std::move(instance)), previous_(T::replace(instance_))
    {
    }
    ~ScopedService() { T::replace(std::move(previous_)); }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;

    T *operator->() const { return instance_.get(); }
    const std::shared_ptr<T> &get() const { return instance_; }

private:
    std::shared_ptr<T> instance_;
    std::shared_ptr<T> previous_;
};

// Makes a Fake (a T) and installs it as the shared T for the life of this object, with the
// fake's own type at hand.
//
//   kit::test::ScopedFake<kit::test::MemoryKeychain, kit::Keychain> keychain;
//   signIn();
//   EXPECT_TRUE(keychain->items.contains(…));
template <class Fake, class T>
class ScopedFake {
public:
    template <class... Args>
    explicit ScopedFake(Args &&...args) : fake(std::make_shared<Fake>(std::forward<Args>(args)...)), scoped_(fake)
    {
    }

    Fake *operator->() const { return fake.get(); }

    const std::shared_ptr<Fake> fake;

private:
    ScopedService<T> scoped_;
};

} // namespace kit::test
