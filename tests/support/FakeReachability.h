#pragma once

#include "kit/net/Reachability.h"

#include <QList>

#include <memory>

namespace kit::test {

// A reachability watch that a test drives: set() changes the status and posts the change
// notification exactly like a real watch.
class FakeReachability final : public Reachability {
public:
    FakeReachability(Kind kind, const QString &target, Status initial) : Reachability(kind, target)
    {
        initStatus(initial);
    }
    void start() override { started = true; }
    void stop() override { started = false; }
    void set(Status status) { setStatus(status); }

    bool started = false;
};

// Makes Reachability::forInternet()/forHost()/forAddress() hand out fakes for the life of the
// object, and keeps them for the test to drive.
//
//   kit::test::FakeReachabilityScope net;
//   manager.networkStatusWatch();                 // asks for a watch of its host
//   net.last()->set(kit::Reachability::Status::NotReachable);
class FakeReachabilityScope {
public:
    explicit FakeReachabilityScope(Reachability::Status initial = Reachability::Status::ReachableViaWiFi)
    {
        Reachability::setFactory([this, initial](Reachability::Kind kind, const QString &target) {
            auto fake = std::make_shared<FakeReachability>(kind, target, initial);
            made.append(fake);
            return fake;
        });
    }
    ~FakeReachabilityScope() { Reachability::setFactory(nullptr); }
    FakeReachabilityScope(const FakeReachabilityScope &) = delete;
    FakeReachabilityScope &operator=(const FakeReachabilityScope &) = delete;

    std::shared_ptr<FakeReachability> last() const { return made.isEmpty() ? nullptr : made.last(); }
    void setAll(Reachability::Status status)
    {
        for (const auto &fake : made) fake->set(status);
    }

    QList<std::shared_ptr<FakeReachability>> made;
};

} // namespace kit::test
