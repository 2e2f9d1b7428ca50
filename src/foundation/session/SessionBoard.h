#pragma once

#include "foundation/session/Session.h"
#include "kit/core/Service.h"

#include <QMutex>

#include <functional>

// The current Session, published by the account state (the user history, the per-user
// settings and the setting manager) and read by the network, URL, path, log and message
// parts below it.
//
//   SessionBoard::current().userId;                                     // any thread
//   SessionBoard::shared()->update([&](Session &s) { s.serviceType = 1; }); // main thread
//
// Reads and writes are thread-safe (the log thread reads the user's paths). Tests install a
// fresh board with kit::test::ScopedService<SessionBoard>.
class SessionBoard : public kit::Service<SessionBoard> {
public:
    Session session() const;
    // Replaces the whole value.
    void publish(const Session &session);
    // Changes part of the value in one step; the rest stays as it was.
    void update(const std::function<void(Session &)> &change);

    // shared()->session().
    static Session current();

private:
    mutable QMutex mutex_;
    Session session_;
};

template <>
std::shared_ptr<SessionBoard> kit::Service<SessionBoard>::makeDefault();
