#pragma once

#include "kit/core/Timer.h"
#include "kit/net/Reachability.h"

#include <QMetaObject>

namespace kit {

// The system's view of the network, without sending a single packet: the platform's network
// information backend where one is available and knows the state, otherwise the list of network
// interfaces (one that is up, not loopback and has a routable address), read again every few
// seconds. A host or address counts as reachable when the internet is, except loopback targets
// ("localhost", 127.0.0.0/8, ::1), which are always reachable.
class SystemReachability final : public Reachability {
public:
    SystemReachability(Kind kind, const QString &target);
    ~SystemReachability() override;

    void start() override;
    void stop() override;

    // True for "localhost" and loopback addresses.
    static bool isLoopbackTarget(const QString &target);
    // The current internet status as the system reports it (no caching).
    static Status currentInternetStatus();

private:
    void refresh();

    bool started_ = false;
    bool loopback_ = false;
    Timer probe_;
    QMetaObject::Connection reachabilityConn_;
    QMetaObject::Connection mediumConn_;
};

} // namespace kit
