#pragma once

#include "kit/system/ApplicationLifecycle.h"
#include "support/ScopedService.h"

#include <memory>

namespace kit::test {

// Installs a life cycle that follows no window as the shared one, for its own life; the test
// moves it by hand.
//
//   kit::test::ManualLifecycle life;                  // Active
//   life.moveTo(kit::ApplicationState::Background);   // willResignActive, didEnterBackground
class ManualLifecycle {
public:
    explicit ManualLifecycle(ApplicationState start = ApplicationState::Active)
        : lifecycle(std::make_shared<ApplicationLifecycle>()), scoped_(lifecycle)
    {
        lifecycle->moveTo(start);
    }

    void moveTo(ApplicationState state) { lifecycle->moveTo(state); }
    ApplicationLifecycle *operator->() const { return lifecycle.get(); }

    std::shared_ptr<ApplicationLifecycle> lifecycle;

private:
    ScopedService<ApplicationLifecycle> scoped_;
};

} // namespace kit::test
