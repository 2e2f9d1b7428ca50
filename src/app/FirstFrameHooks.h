#pragma once

#include "foundation/account/ApplicationHooks.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/core/Timer.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// Foundation's own preparation steps as the running app takes them: the defaults, except that
// the ones that only start something in the background and show nothing (the version check,
// the event log engine, the reachability watch) start once the window has drawn its first
// frame, in the order they were asked for. Setting up the network stack and a thread is the
// slowest part of a launch, and the merchant should see the first page before.
//
//   auto hooks = std::make_shared<FirstFrameHooks>();
//   ApplicationHooks::replace(hooks);
//   …                                  // the launch; the window draws its first frame
//   hooks->firstFrameShown();
//
// The TLS back end (Qt's, with OpenSSL) is readied on a worker a moment after the first frame:
// loading and setting it up takes longer than the whole login page, and neither that page, the
// merchant's first keys nor a quit right after the first frame should wait for it. The version
// check, the first call that needs it, waits for it as well: made on the main thread's way it
// would set the back end up there.
//
// The version check's data source is made at once (the setting manager keeps it); only its
// request waits. Main thread only.
class FirstFrameHooks : public ApplicationHooks {
public:
    std::shared_ptr<OVDataSource> startVersionCheck() override;
    void registerLogEngine() override;
    void startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed) override;

    // Runs what waited for the first frame, one piece a turn of the event loop (the first at
    // once), so that the merchant's first keys and taps come between them; from now on nothing
    // waits but behind those.
    void firstFrameShown();
    bool hasShownFirstFrame() const { return shown_; }
    // Runs `work` once the first frame is drawn, or at once after that (behind what still
    // waits). Work of the app's own that shows nothing (the device token's keeping and upload)
    // waits here too.
    void afterFirstFrame(std::function<void()> work);
    // Runs `work` once the TLS back end is ready (as a piece after the first frame).
    void afterTlsReady(std::function<void()> work);
    // Waits for the TLS back end's worker if it runs: before the application ends, since the
    // back end ends with it.
    void finishBackgroundWork();

    // Seconds from the first frame to the TLS back end's worker.
    static constexpr double kTlsSettleSeconds = 0.5;

private:
    void runNextWaiting();
    void readyTls();

    bool shown_ = false;
    QList<std::function<void()>> waiting_;
    bool tlsReady_ = false;
    QList<std::function<void()>> waitingForTls_;
    kit::Timer tlsSettle_;
    QFuture<void> tls_;
    kit::ThreadHandOff tlsHandOff_; // the worker's set-up as the thread sanitizer sees it
    QFutureWatcher<void> tlsWatcher_;
    QObject turns_; // the next turn's piece goes with the hooks
};
