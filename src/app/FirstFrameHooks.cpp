#include "app/FirstFrameHooks.h"

#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/security/OpenSsl.h"

#include <QSslConfiguration>
#include <QtConcurrent/QtConcurrentRun>

void FirstFrameHooks::afterFirstFrame(std::function<void()> work)
{
    // Behind what still waits, so that the order holds.
    if (shown_ && waiting_.isEmpty()) work();
    else waiting_.append(std::move(work));
}

void FirstFrameHooks::firstFrameShown()
{
    if (shown_) return;
    shown_ = true;
    tlsSettle_.start(kTlsSettleSeconds, [this] { readyTls(); });
    runNextWaiting();
}

void FirstFrameHooks::afterTlsReady(std::function<void()> work)
{
    if (tlsReady_) afterFirstFrame(std::move(work));
    else waitingForTls_.append(std::move(work));
}

void FirstFrameHooks::readyTls()
{
    // Qt's TLS set-up is made for any thread; the back end's objects go to the main thread.
    // What OpenSSL keeps for the pool's thread is freed before the worker is done, not when the
    // thread ends, which may come after the library's own end at a quit.
    QObject::connect(&tlsWatcher_, &QFutureWatcher<void>::finished, &turns_, [this] {
        tlsReady_ = true;
        for (auto &work : std::exchange(waitingForTls_, {})) afterFirstFrame(std::move(work));
    });
    tls_ = tlsHandOff_.send([](auto task) { return QtConcurrent::run(std::move(task)); },
                            [] {
                                (void)QSslConfiguration::defaultConfiguration();
                                kit::openssl::releaseThreadState();
                            });
    tlsWatcher_.setFuture(tls_);
}

void FirstFrameHooks::finishBackgroundWork()
{
    tlsSettle_.stop();
    tls_.waitForFinished();
    tlsHandOff_.joined();
}

void FirstFrameHooks::runNextWaiting()
{
    if (waiting_.isEmpty()) return;
    const auto work = waiting_.takeFirst();
    work();
    if (!waiting_.isEmpty()) kit::dispatchTo(&turns_, [this] { runNextWaiting(); });
}

std::shared_ptr<OVDataSource> FirstFrameHooks::startVersionCheck()
{
    auto check = kit::make<ZQBiddingUpdateAppDataSource>();
    afterTlsReady([check] { check->checkUpdate(); });
    return check;
}

// The waiting work belongs to these hooks and runs from their own call, so it may hold them by
// pointer.
void FirstFrameHooks::registerLogEngine()
{
    afterFirstFrame([this] { ApplicationHooks::registerLogEngine(); });
}

void FirstFrameHooks::startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed)
{
    afterFirstFrame([this, host, asAddress, changed = std::move(changed)]() mutable {
        ApplicationHooks::startReachabilityWatch(host, asAddress, std::move(changed));
    });
}
