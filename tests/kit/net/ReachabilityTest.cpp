/*
 * Tests reachability watches created through the Reachability factories. FakeReachabilityScope
 * records each watch made while it lives, in order of creation, so the test can push status
 * changes into it. Changes are posted on the default NotificationCenter, with the watch as both
 * sender and object, and only when the status actually differs. Loopback targets report a
 * reachable status on their own.
 */
#include "kit/core/NotificationCenter.h"
#include "kit/net/SystemReachability.h"
#include "support/FakeReachability.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(Reachability, ChangesArePostedOnceWithTheWatch)
{
    test::FakeReachabilityScope net;
    auto host = Reachability::forHost("api.example.test");
    auto internet = Reachability::forInternet();
    // Watches are recorded in order of creation: the host watch at 0, the internet watch at 1.
    ASSERT_EQ(net.made.size(), 2);
    EXPECT_EQ(host->kind(), Reachability::Kind::Host);
    EXPECT_EQ(host->target(), "api.example.test");
    host->start();
    EXPECT_TRUE(net.made[0]->started);

    QList<std::pair<const void *, Reachability::Status>> seen;
    // The handler checks that the attached object is the sending watch, and records the status
    // read from that watch at posting time.
    Observation obs = NotificationCenter::defaultCenter().observe(
        Reachability::changedNotification(), [&](const Notification &n) {
            auto watch = n.objectAs<Reachability>();
            ASSERT_TRUE(watch);
            EXPECT_EQ(n.sender, watch.get());
            seen.append({n.sender, watch->status()});
        });

    net.made[0]->set(Reachability::Status::NotReachable);
    net.made[0]->set(Reachability::Status::NotReachable); // no change, no notification
    net.made[1]->set(Reachability::Status::ReachableViaWWAN);
    net.made[0]->set(Reachability::Status::ReachableViaWiFi);
    using Seen = std::pair<const void *, Reachability::Status>;
    // The repeated NotReachable is absent, and the order follows the order of set() calls across
    // both watches.
    EXPECT_EQ(seen, (QList<Seen>{{host.get(), Reachability::Status::NotReachable},
                                 {internet.get(), Reachability::Status::ReachableViaWWAN},
                                 {host.get(), Reachability::Status::ReachableViaWiFi}}));
}

TEST(Reachability, LoopbackTargetsAreAlwaysReachable)
{
    struct Case {
        QString target;
        bool loopback;
    };
    const QList<Case> cases = {
        {"localhost", true},       {"LOCALHOST", true},      {"127.0.0.1", true},
        {"127.0.0.1:8080", true},  {"127.8.9.10", true},     {"::1", true},
        {"[::1]:443", true},       {"10.0.0.1", false},      {"api.example.test", false},
        {"", false},
    };
    // The cases cover localhost in any letter case, any 127.x address, and ::1, each with or
    // without a port or brackets. A private 10.x address, a host name and the empty string are not
    // loopback.
    for (const Case &c : cases) EXPECT_EQ(SystemReachability::isLoopbackTarget(c.target), c.loopback) << c.target.toStdString();

    // No fake scope here, so this watch reaches the system implementation, which reports a
    // loopback address as reachable once started.
    auto watch = Reachability::forAddress("127.0.0.1:8080");
    watch->start();
    EXPECT_EQ(watch->status(), Reachability::Status::ReachableViaWiFi);
    watch->stop();
}
