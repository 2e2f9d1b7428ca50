#pragma once

#include "kit/net/HttpTransport.h"
#include "support/FakeReachability.h"
#include "support/ScopedService.h"

#include <memory>

namespace kit::test {

// A fresh HTTP transport whose watch of the internet says "not reachable", installed as the
// shared transport for the life of this object; the transport before it comes back afterwards,
// also when a test fails half-way, so later tests in the same process are online again.
//
//   kit::test::OfflineTransport offline;
//   source->start(); // a host that cannot be reached fails with NetError::NotConnected
class OfflineTransport {
public:
    OfflineTransport() : scoped_(makeOffline()) {}

private:
    static std::shared_ptr<HttpTransport> makeOffline()
    {
        auto transport = std::make_shared<HttpTransport>();
        transport->setReachability(
            std::make_shared<FakeReachability>(Reachability::Kind::Internet, QString(), Reachability::Status::NotReachable));
        return transport;
    }

    ScopedService<HttpTransport> scoped_;
};

} // namespace kit::test
