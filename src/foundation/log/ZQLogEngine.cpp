/*
 * Moves usage records from ZQLogPool to the log file and on to the server. registerEngine()
 * publishes the log path, subscribes to account notifications and starts a worker thread with a
 * repeating timer whose tick, processOn(), buffers one record, may flush the buffer through
 * LogFile and may pack the file for upload. The packed file reaches the main thread by value,
 * where startUpload() sends it and dataSourceDidFinish() trims what the server accepted. buffer_
 * and the published path each have their own mutex.
 */
#include "foundation/log/ZQLogEngine.h"

#include "foundation/log/LogFile.h"
#include "foundation/log/ZQLogPool.h"
#include "foundation/log/ZQUploadDataSource.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "kit/core/Debug.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// elapsedTime_ grows by 1 per tick, not by kTickSeconds, so kFlushSeconds counts ticks; it means
// seconds only while a tick lasts 1 s.
constexpr double kTickSeconds = 1.0;
constexpr int kRecordsPerWrite = 10;
constexpr int kWritesPerUpload = 3;
constexpr double kFlushSeconds = 300;
} // namespace

ZQLogEngine::ZQLogEngine() = default;

template <>
std::shared_ptr<ZQLogEngine> kit::Service<ZQLogEngine>::makeDefault()
{
    return std::make_shared<ZQLogEngine>();
}

ZQLogEngine::~ZQLogEngine() { stop(); }

// Registered with qAddPostRoutine, so it runs when the QCoreApplication object is destroyed.
void ZQLogEngine::stopSharedAtExit()
{
    // Only an engine that exists needs stopping; none is made here.
    if (hasInstance()) shared()->stop();
}

void ZQLogEngine::registerEngine()
{
    // Published before the running check, so a repeated call still refreshes the path.
    publishUserSnapshot();
    if (worker_ && worker_->isRunning()) return;

    // A static flag rather than a member, so a stopped and restarted engine, or a replacement one,
    // does not add the post routine twice.
    static bool exitRoutineAdded = false;
    if (!exitRoutineAdded) {
        exitRoutineAdded = true;
        qAddPostRoutine(&ZQLogEngine::stopSharedAtExit);
    }
    auto &center = kit::NotificationCenter::defaultCenter();
    // Both handlers capture this directly; stop(), also run by the destructor, resets both
    // observations before it does anything else.
    userChanged_ = center.observe(QStringLiteral("userDidChanged"), [this](const kit::Notification &) {
        publishUserSnapshot();
    });
    userLoggedOut_ = center.observe(QStringLiteral("userDidLogout"), [this](const kit::Notification &) {
        publishUserSnapshot();
    });

    worker_ = std::make_unique<kit::Worker>(QStringLiteral("ZQLogEngine"));
    worker_->start();
    // The timer is made on the log thread and ticks there; waiting here means it is in place
    // when registerEngine() returns.
    worker_->postAndWait([this] {
        // The scheduler is created inside the posted task, so it belongs to the worker thread and
        // the ticks run there.
        timer_ = kit::Timer(kit::Scheduler::createForCurrentThread());
        timer_.startRepeating(kTickSeconds, [this] { processOn(); });
    });
}

void ZQLogEngine::stop()
{
    // Order matters: notifications stop first, then the timer goes on its own thread, then the
    // thread is joined. Only then are the buffer and counters reset, when no tick can touch them.
    userChanged_.reset();
    userLoggedOut_.reset();
    // Without a worker (never registered, or already stopped) only the observations are dropped,
    // so a second stop() does nothing more.
    if (!worker_) return;
    // The thread's scheduler goes with the timer, on the thread it serves.
    worker_->postAndWait([this] { timer_ = kit::Timer(); });
    worker_->stop();
    worker_.reset();
    QMutexLocker lock(&bufferMutex_);
    buffer_.clear();
    writeCount_ = 0;
    elapsedTime_ = 0;
}

bool ZQLogEngine::isRunning() const { return worker_ && worker_->isRunning(); }

bool ZQLogEngine::performAndWait(const std::function<void()> &fn)
{
    if (!isRunning()) return false;
    return worker_->postAndWait(fn);
}

void ZQLogEngine::publishUserSnapshot()
{
    // The folder is asked for outside the lock; only the assignment is guarded. A null folder
    // leaves a null path, which makes appendToFile() skip the write.
    const QString folder = ZQBiddingPathManager::sharedManager().pathForUserLog();
    QMutexLocker lock(&snapshotMutex_);
    logFilePath_ = folder.isNull() ? QString() : folder + QStringLiteral("/log");
}

QString ZQLogEngine::logFilePath() const
{
    QMutexLocker lock(&snapshotMutex_);
    return logFilePath_;
}

qsizetype ZQLogEngine::bufferCount() const
{
    QMutexLocker lock(&bufferMutex_);
    return buffer_.size();
}

void ZQLogEngine::processOn()
{
    elapsedTime_ += 1;
    // At most one record per tick: a backlog in the pool drains at one record a second, and ten
    // records take at least ten ticks to fill a write.
    parseLogModel();
    writeToDisk();
    if (logStrategy()) uploadLog();
}

bool ZQLogEngine::parseLogModel()
{
    auto &pool = ZQLogPool::sharedInstance();
    if (pool.size() == 0) return false;
    const auto model = pool.deQueue();
    // An empty result or a null pointer from the pool counts as nothing to parse.
    if (!model || !*model) return false;
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap((*model)->transef2Dic())).toJson(QJsonDocument::Compact);
    {
        QMutexLocker lock(&bufferMutex_);
        kit::debugLine(QStringLiteral("add to buffer"));
        buffer_.append(QString::fromUtf8(json));
    }
    kit::debugLine(QStringLiteral("正常解析"));
    return true;
}

bool ZQLogEngine::writeToFileStrategy() const
{
    // With records arriving steadily, writes happen at ticks 10, 20 and 30, and the third makes
    // logStrategy() true. At tick 300 a write happens whatever the buffer holds, even nothing, and
    // still counts toward writeCount_.
    return bufferCount() >= kRecordsPerWrite || elapsedTime_ >= kFlushSeconds;
}

bool ZQLogEngine::logStrategy() const { return writeCount_ >= kWritesPerUpload || elapsedTime_ >= kFlushSeconds; }

void ZQLogEngine::writeToDisk()
{
    if (!writeToFileStrategy()) return;
    kit::debugLine(QStringLiteral("写文件中"));
    QMutexLocker lock(&bufferMutex_);
    writeCount_ += 1;
    appendToFile(buffer_);
    // Emptied also when nothing could be written (nobody signed in): those records are lost.
    buffer_.clear();
}

QString ZQLogEngine::ArrayToString(const QStringList &array)
{
    QString text;
    // ["{a}","{b}"] gives "{a},{b},", the record-then-comma layout LogFile keeps.
    for (const QString &element : array) text += element + u',';
    return text;
}

void ZQLogEngine::appendToFile(const QStringList &array)
{
    // The path is read at write time, so buffered records go to the file of whoever is signed in
    // when the write happens.
    const QString path = logFilePath();
    if (path.isEmpty()) return;
    LogFile::write(path, ArrayToString(array).toUtf8());
}

void ZQLogEngine::uploadLog()
{
    kit::debugLine(QStringLiteral("上传文件"));
    // Both counters start over before packing, whether or not the file yields anything to send.
    writeCount_ = 0;
    elapsedTime_ = 0;
    // Reading, gzip and Base64 of a file that may have grown large stay on this thread; the
    // main thread gets the result by value and only sends it.
    const QString path = logFilePath();
    LogUploadPayload payload = ZQUploadDataSource::packLogFile(path);
    // The task reaches the engine through weak_from_this() rather than a strong pointer, and the
    // payload is moved into it.
    kit::dispatchMain(kit::guard(weak_from_this(), [this, path, payload = std::move(payload)] {
        startUpload(path, payload);
    }));
}

void ZQLogEngine::startUpload(const QString &path, const LogUploadPayload &payload)
{
    // The previous upload is let go, not cancelled: it runs to its end on its own.
    uploadDataSource_ = kit::make<ZQUploadDataSource>(std::weak_ptr<OVDataSourceDelegate>(shared_from_this()));
    uploadDataSource_->setFilePath(path);
    uploadDataSource_->startUpload(payload);
}

void ZQLogEngine::dataSourceDidFinish(OVDataSource *dataSource)
{
    auto *upload = dynamic_cast<ZQUploadDataSource *>(dataSource);
    // Only uploads are handled; a result from any other data source is ignored.
    if (!upload) return;
    const QVariant status = kit::lookupPath(dataSource->data(), {QStringLiteral("data"), QStringLiteral("status")});
    if (kit::integerValue(status) != 0) return;
    // The path and bytes come from the upload that finished, not from the engine's current
    // snapshot, so an account change in between still trims the file that was read.
    LogFile::removeSent(upload->filePath(), upload->sentText());
}
