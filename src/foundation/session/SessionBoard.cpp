/*
 * Keeps the current Session under one mutex; each read returns a copy taken under the lock, and
 * each write replaces or edits the value while holding it.
 */
#include "foundation/session/SessionBoard.h"

template <>
std::shared_ptr<SessionBoard> kit::Service<SessionBoard>::makeDefault()
{
    return std::make_shared<SessionBoard>();
}

Session SessionBoard::session() const
{
    QMutexLocker lock(&mutex_);
    return session_;
}

void SessionBoard::publish(const Session &session)
{
    QMutexLocker lock(&mutex_);
    session_ = session;
}

void SessionBoard::update(const std::function<void(Session &)> &change)
{
    QMutexLocker lock(&mutex_);
    change(session_);
}

Session SessionBoard::current() { return shared()->session(); }
