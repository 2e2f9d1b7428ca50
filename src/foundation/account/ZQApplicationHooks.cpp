/*
 * Keeps one process-wide hooks object behind a mutex, made on first use with the do-nothing
 * defaults. It also supplies the two defaults that foundation carries out itself: pointing the
 * shared response cache at a folder, and reading the business host from ZQBiddingURLProxy.
 */
#include "foundation/account/ZQApplicationHooks.h"

#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ZQBiddingURLProxy.h"

#include <QMutex>

namespace {
QMutex g_mutex;
std::shared_ptr<ZQApplicationHooks> g_hooks;
} // namespace

std::shared_ptr<ZQApplicationHooks> ZQApplicationHooks::shared()
{
    QMutexLocker lock(&g_mutex);
    // The check runs under the lock, so a nullptr installed by setShared() is replaced here by a
    // fresh default object on the next call.
    if (!g_hooks) g_hooks = std::make_shared<ZQApplicationHooks>();
    return g_hooks;
}

void ZQApplicationHooks::setShared(std::shared_ptr<ZQApplicationHooks> hooks)
{
    QMutexLocker lock(&g_mutex);
    g_hooks = std::move(hooks);
}

void ZQApplicationHooks::setResponseCachePath(const QString &path) { OVRequestCache::sharedCache()->setStoragePath(path); }

QString ZQApplicationHooks::businessHost() { return ZQBiddingURLProxy::host(); }
