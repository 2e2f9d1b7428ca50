#include "foundation/network/OVRequestCache.h"

#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVRequestTools.h"
#include "kit/core/Bundle.h"
#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/PropertyList.h"
#include "kit/core/ThreadPriority.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"
#include "kit/security/Crypto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString headerValue(const QVariantMap &headers, const QString &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return kit::describe(it.value());
    }
    return QString();
}

QVariant withoutSessionFields(const QVariant &value)
{
    if (kit::isDictionary(value)) {
        QVariantMap out;
        const QVariantMap in = value.toMap();
        for (auto it = in.cbegin(); it != in.cend(); ++it) {
            if (!OVRequestCache::isSessionField(it.key())) out.insert(it.key(), withoutSessionFields(it.value()));
        }
        return out;
    }
    if (kit::isList(value)) {
        QVariantList out;
        for (const QVariant &e : value.toList()) out.append(withoutSessionFields(e));
        return out;
    }
    return value;
}

// Temporary files of the writer start with this, in the folder of the file they replace.
const QString kTemporaryPrefix = QStringLiteral(".ovcache-");

// The property list of a value as it goes to disk; nullopt for a value a property list cannot
// hold (JSON null), of which nothing is written.
std::optional<QByteArray> propertyList(const QVariant &value) { return kit::PropertyList::write(withoutSessionFields(value)); }

// The writer remembers what it wrote to this many files at most, each this small at most.
constexpr qsizetype kRememberedFiles = 64;
constexpr qsizetype kRememberedBytes = 64 * 1024;

// Replaces the file atomically: a new temporary file of mode 0600 in the same folder, renamed
// over it. Not forced to disk: the cache may lose its latest files in a crash, never hold half
// of one. True when the file holds `data` afterwards.
bool writeFileWithoutSync(const QString &path, const QByteArray &data)
{
    // Never over a file that is there but cannot be read (kit notes it for the merchant, as a
    // cache: the answer is asked for again, nothing is lost).
    if (!kit::UnreadableFiles::mayReplace(path, kit::UnreadableFiles::Use::Cache)) return false;
    static std::atomic<quint64> counter{0};
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target.left(target.lastIndexOf('/') + 1) + kTemporaryPrefix.toLatin1()
        + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += n;
    }
    const bool closed = ::close(fd) == 0;
    if (written == data.size() && closed && ::rename(temporary.constData(), target.constData()) == 0) return true;
    ::unlink(temporary.constData());
    return false;
}

// Removes the temporary files that a crash left in the folder.
void removeLeftovers(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({kTemporaryPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) QFile::remove(folder + u'/' + name);
}

} // namespace

template <>
std::shared_ptr<OVRequestCache> kit::Service<OVRequestCache>::makeDefault()
{
    return std::make_shared<OVRequestCache>();
}

OVRequestCache::OVRequestCache(std::shared_ptr<kit::Worker> writer)
    : writer_(writer ? std::move(writer) : std::make_shared<kit::Worker>(QStringLiteral("response cache")))
{
}

OVRequestCache::~OVRequestCache()
{
    if (auto scheduler = drainScheduler_.lock()) scheduler->cancel(drainTimer_);
    waitForPendingWrites();
}

const QStringList &OVRequestCache::fileExtensionsToHandleAsHTML()
{
    static const QStringList extensions = {
        QStringLiteral("asp"), QStringLiteral("aspx"), QStringLiteral("jsp"), QStringLiteral("php"),
        QStringLiteral("rb"),  QStringLiteral("py"),   QStringLiteral("pl"),  QStringLiteral("cgi"),
    };
    return extensions;
}

bool OVRequestCache::isSessionField(const QString &name)
{
    const QString n = name.toLower();
    return n == QLatin1String("ppu") || n.contains(QLatin1String("cookie")) || n.contains(QLatin1String("token"))
        || n.contains(QLatin1String("password"));
}

QString OVRequestCache::keyForURL(const QString &url)
{
    if (url.isEmpty()) return QString();
    QString text = url;
    if (text.endsWith(u'/')) text.chop(1);
    return kit::crypto::md5Hex(text.toUtf8(), true);
}

QString OVRequestCache::storagePath() const
{
    const Locked lock(*this);
    return storagePath_;
}

void OVRequestCache::setStoragePath(const QString &path)
{
    const Locked lock(*this);
    storagePath_ = path;
    lastURL_ = QString();
    if (path.isEmpty()) return;
    for (const QString &dir : {path, path + QStringLiteral("/PermanentStore")}) {
        const QFileInfo info(dir);
        QString failure;
        if (info.exists() && !info.isDir()) {
            failure = QStringLiteral("FileExistsAtCachePath: Cannot create a directory for the cache at '%1', because a file already exists").arg(dir);
        } else if (!info.exists() && !kit::Paths::makePrivateDir(dir)) {
            failure = QStringLiteral("FailedToCreateCacheDirectory: Failed to create a directory for the cache at '%1'").arg(dir);
        }
        if (!failure.isEmpty()) {
            kit::debugLine(failure + QStringLiteral("; the response cache is off"));
            storagePath_.clear();
            return;
        }
    }
    startWriter();
    writer_->post([folder = permanentStore()] { removeLeftovers(folder); });
}

QString OVRequestCache::permanentStore() const
{
    return storagePath_.isEmpty() ? QString() : storagePath_ + QStringLiteral("/PermanentStore");
}

QString OVRequestCache::pathToStoreCachedResponseHeadersForRequest(const OVBaseRequest &request) const
{
    const Locked lock(*this);
    const QString key = keyForURL(request.requestURL());
    if (storagePath_.isEmpty() || key.isNull()) return QString();
    return permanentStore() + u'/' + key + QStringLiteral(".cachedheaders");
}

QString OVRequestCache::pathToStoreCachedResponseDataForRequest(const OVBaseRequest &request) const
{
    const Locked lock(*this);
    const QString key = keyForURL(request.requestURL());
    if (storagePath_.isEmpty() || key.isNull()) return QString();
    QString extension = QFileInfo(QUrl(request.requestURL()).path()).suffix();
    if (extension.isEmpty() || fileExtensionsToHandleAsHTML().contains(extension, Qt::CaseInsensitive))
        extension = QStringLiteral("html");
    return permanentStore() + u'/' + key + u'.' + extension;
}

QDateTime OVRequestCache::expiryDateForRequest(const OVBaseRequest &request, double maxAge) const
{
    const QVariantMap headers = request.responseHeaders();
    if (maxAge == 0) {
        const QString cacheControl = headerValue(headers, QStringLiteral("Cache-Control")).toLower();
        const qsizetype at = cacheControl.indexOf(QLatin1String("max-age"));
        if (at >= 0) {
            QString rest = cacheControl.mid(at + 7).trimmed();
            if (rest.startsWith(u'=')) rest.remove(0, 1);
            maxAge = kit::doubleValue(rest);
        }
    }
    if (maxAge == 0) {
        const QString expires = headerValue(headers, QStringLiteral("Expires"));
        return expires.isEmpty() ? QDateTime() : OVRequestTools::dateFromRFC1123String(expires);
    }
    return kit::Clock::shared()->now().addMSecs(qint64(maxAge * 1000.0));
}

void OVRequestCache::storeResponseForRequest(const OVBaseRequest &request, double maxAge)
{
    const Locked lock(*this);
    const QVariantMap received = request.responseHeaders();
    if (received.isEmpty() || request.responseStatusCode() != 200) return;
    if (request.requestURL() != lastURL_ || lastURL_.isNull()) {
        lastURL_ = request.requestURL();
        lastHeaderPath_ = pathToStoreCachedResponseHeadersForRequest(request);
        lastDataPath_ = pathToStoreCachedResponseDataForRequest(request);
    }
    const QString headerPath = lastHeaderPath_;
    const QString dataPath = lastDataPath_;
    if (headerPath.isNull() || dataPath.isNull()) return;

    QVariantMap headers;
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        if (isSessionField(it.key())) continue;
        if (it.key().compare(QLatin1String("Content-Encoding"), Qt::CaseInsensitive) == 0
            && kit::describe(it.value()).contains(QLatin1String("gzip")))
            continue;
        headers.insert(it.key(), it.value());
    }
    const QDateTime expiry = expiryDateForRequest(request, maxAge);
    if (expiry.isValid()) headers.insert(QStringLiteral("X-OVRequest-Expires"), double(expiry.toMSecsSinceEpoch()) / 1000.0);
    headers.insert(QStringLiteral("X-OVRequest-Response-Status-Code"), request.responseStatusCode());

    // The body goes as it is: the writer leaves its session fields out, off this thread.
    QList<std::pair<QString, QVariant>> files{{headerPath, headers}};
    const QVariant body = request.responseJSONObject();
    if (body.isValid()) files.append({dataPath, body});
    queueWrites(files);
}

void OVRequestCache::queueWrites(const QList<std::pair<QString, QVariant>> &files)
{
    const Locked lock(*this);
    // What the writer read is ordered before this lock: from now on it may let go of it.
    superseded_.append(std::move(retired_));
    retired_.clear();
    const quint64 serial = ++nextSerial_;
    for (const auto &[path, value] : files) {
        // A newer answer to the address takes the place of one not written yet. The one it
        // replaces goes with the writer: freeing a parsed list answer costs about as much as
        // parsing it, and the caller should not pay that.
        const auto it = pending_.find(path);
        if (it == pending_.end()) {
            queued_.append(path);
            pending_.insert(path, {value, serial});
            continue;
        }
        superseded_.append(std::exchange(it->value, value));
        it->serial = serial;
    }
    if (draining_) return;
    draining_ = true;
    startWriter();
    // On the main thread the writer is woken a while later, so that the answers of a burst of
    // calls (a list paged through, the same address asked again) cost one wake-up and one
    // write per address.
    if (kit::isMainThread()) {
        if (const auto scheduler = kit::Scheduler::main()) {
            drainScheduler_ = scheduler;
            scheduler->cancel(drainTimer_); // one drained early is still timed: one timer at most
            drainTimer_ = scheduler->after(kWriteDelaySeconds, [this] { writer_->post([this] { drain(); }); });
            return;
        }
    }
    writer_->post([this] { drain(); });
}

void OVRequestCache::startWriter()
{
    if (writer_->isRunning()) return;
    writer_->start();
    // The files are disposable: on a busy processor the app's other threads come first. The
    // writer still gets its turn, so a wait for its files (the exit's, for one) always ends.
    writer_->post([] { kit::lowerCurrentThreadPriority(); });
    // The shared cache lives in a static, destroyed after the process's other statics may
    // have gone: its writer finishes and ends with the application object instead, so no
    // thread of ours runs while the process tears down.
    static const bool stopsWithTheApplication = (qAddPostRoutine(&OVRequestCache::stopSharedWriter), true);
    (void)stopsWithTheApplication;
}

void OVRequestCache::stopSharedWriter()
{
    if (!hasInstance()) return;
    const std::shared_ptr<OVRequestCache> cache = shared();
    cache->waitForPendingWrites();
    cache->writer_->stop();
}

void OVRequestCache::drain()
{
    for (;;) {
        QString path;
        PendingWrite file;
        QVariantList superseded; // freed here, outside the lock
        {
            const Locked lock(*this);
            superseded.swap(superseded_);
            if (queued_.isEmpty()) {
                draining_ = false;
                return;
            }
            path = queued_.takeFirst();
            file = pending_.value(path);
        }
        QVariantList read{file.value}; // what this round read or forgot: retired below
        const auto known = written_.constFind(path);
        if (known == written_.cend() || *known != file.value || !QFileInfo::exists(path)) {
            if (known != written_.cend()) read.append(written_.take(path));
            const auto xml = propertyList(file.value);
            if (xml && writeFileWithoutSync(path, *xml) && xml->size() <= kRememberedBytes) {
                if (written_.size() >= kRememberedFiles) {
                    read.append(written_.values());
                    written_.clear();
                }
                written_.insert(path, file.value);
            }
        }
        const Locked lock(*this);
        retired_.append(std::move(read));
        const auto it = pending_.find(path);
        if (it == pending_.end()) continue;
        if (it->serial == file.serial) pending_.erase(it);
        else if (!queued_.contains(path)) queued_.append(path); // a newer answer came meanwhile
    }
}

QVariant OVRequestCache::storedValueAtPath(const QString &path) const
{
    if (path.isEmpty()) return QVariant();
    {
        const Locked lock(*this);
        const auto it = pending_.constFind(path);
        // A value that cannot be written leaves the file as it is.
        if (it != pending_.cend() && propertyList(it->value)) return withoutSessionFields(it->value);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QVariant();
    return kit::Bundle::parsePropertyList(file.readAll());
}

void OVRequestCache::waitForPendingWrites()
{
    // Someone waits for the files now: what still waits for its delay is written at once.
    if (writer_->isRunning()) writer_->postAndWait([this] { drain(); });
}
