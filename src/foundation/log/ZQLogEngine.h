#pragma once

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/Dispatch.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Service.h"
#include "kit/core/Timer.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ZQUploadDataSource;
struct LogUploadPayload;

// Moves usage-event records from ZQLogPool into the signed-in user's log file and has the file
// uploaded. It runs on a thread of its own with a 1-second timer; every tick it
//   1. takes at most one record from the pool into its buffer,
//   2. appends the buffer to the file when it holds 10 records or 300 ticks have passed,
//   3. after 3 writes or 300 ticks, reads, gzips and encodes the file there and hands the result
//      to the main thread, which sends it; both counters start over.
// With nobody signed in records pass through the buffer and are dropped at the next write.
// When the server has accepted an upload, what it sent is removed from the head of the file;
// records written meanwhile stay for the next upload. A failed or cancelled upload leaves the
// file to the next one.
//
//   ZQLogEngine::sharedInstance()->registerEngine(); // once per process, on the main thread
//   ZQLogEventManager::trackLogEventWithEventType(35, record);
//
// The log thread never reads the account state: the main thread publishes the log file's
// path (publishUserSnapshot(), also on every change or sign-out of the account) and the
// thread reads that copy under a lock. The timer comes from kit::Scheduler::createForCurrentThread()
// on the log thread. stop() (also run when the application object goes away, and by the
// destructor) cancels the timer there and joins the thread. The packed file reaches the main
// thread by value; the log file itself is shared only under LogFile's lock.
//
// The process's engine is a kit::Service: sharedInstance() is shared(), made on first use;
// replace() puts another in place (an engine let go of stops when its last holder drops it).
class ZQLogEngine : public OVDataSourceDelegate,
                    public std::enable_shared_from_this<ZQLogEngine>,
                    public kit::Service<ZQLogEngine> {
public:
    ZQLogEngine();
    ~ZQLogEngine() override;
    ZQLogEngine(const ZQLogEngine &) = delete;
    ZQLogEngine &operator=(const ZQLogEngine &) = delete;

    static std::shared_ptr<ZQLogEngine> sharedInstance() { return shared(); }

    // Main thread. Publishes the user snapshot and starts the log thread and its timer (first
    // tick 1 s from now, then every second); later calls only publish the snapshot again.
    void registerEngine();
    // Main thread. Cancels the timer and joins the log thread; the buffer is dropped.
    void stop();
    bool isRunning() const;
    // Runs fn on the log thread after what is already queued there and waits for it: how a
    // caller on another thread sees the engine's state settle. False when the engine is not
    // running (fn is not run).
    bool performAndWait(const std::function<void()> &fn);

    // Main thread: the current user's log file path (null when nobody is signed in).
    void publishUserSnapshot();
    // The published path; any thread.
    QString logFilePath() const;

    // One tick and its steps; on the log thread.
    void processOn();
    bool parseLogModel();
    void writeToDisk();
    bool writeToFileStrategy() const;
    bool logStrategy() const;
    // Packs the log file on the log thread and has the main thread send it.
    void uploadLog();

    // Every element followed by ","; "" for none.
    static QString ArrayToString(const QStringList &array);
    // Appends the records to the log file (made when missing); nothing without a path.
    void appendToFile(const QStringList &array);

    // Main thread: the upload in flight or made last (null before the first).
    std::shared_ptr<ZQUploadDataSource> uploadDataSource() const { return uploadDataSource_; }
    // The upload's answer (main thread): a result "data" whose "status" reads as 0 (also when
    // missing) removes what was sent; failures and cancels keep the file.
    void dataSourceDidFinish(OVDataSource *dataSource) override;

    // Read on the log thread (or through performAndWait()).
    int writeCount() const { return writeCount_; }
    double elapsedTime() const { return elapsedTime_; }
    qsizetype bufferCount() const;

private:
    // Main thread: sends what uploadLog() packed from the file at `path`.
    void startUpload(const QString &path, const LogUploadPayload &payload);
    static void stopSharedAtExit();

    std::unique_ptr<kit::Worker> worker_;
    std::shared_ptr<ZQUploadDataSource> uploadDataSource_;
    // Log thread only.
    kit::Timer timer_;
    int writeCount_ = 0;
    double elapsedTime_ = 0;

    mutable QMutex bufferMutex_;
    QStringList buffer_;

    mutable QMutex snapshotMutex_;
    QString logFilePath_;

    kit::Observation userChanged_;
    kit::Observation userLoggedOut_;
};

template <>
std::shared_ptr<ZQLogEngine> kit::Service<ZQLogEngine>::makeDefault();
