/*
 * Decides whether the network is reachable, using Qt's QNetworkInformation backend when one loads
 * and can tell the state, and falling back to scanning network interfaces. The factory functions
 * build every watch, either through a factory installed under a mutex or as a SystemReachability.
 * A started watch reads its status once, then refreshes on backend signals and on a repeating
 * probe; setStatus posts a notification only when the status changes. Loopback targets always
 * count as reachable, and any other host or address gets the same status as the internet.
 */
#include "kit/net/SystemReachability.h"

#include "kit/core/NotificationCenter.h"

#include <QHostAddress>
#include <QMutex>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace kit {

namespace {

// The interval passed to probe_.startRepeating.
constexpr double kProbeInterval = 5.0;

// Guards g_reachabilityFactory, which setFactory and makeWatch read and write.
QMutex g_factoryMutex;
Reachability::Factory g_reachabilityFactory;

// Loads the platform backend once; false when none exists or it cannot tell the state.
QNetworkInformation *networkInformation()
{
    // The backend is loaded on the first call only; later calls just query the instance.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    // Returning null for Unknown sends callers to the interface scan.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return nullptr;
    return info;
}

Reachability::Status statusFromInterfaces()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // An interface counts only when it is up, running and not loopback, and it must have an
        // address that is neither loopback nor link-local.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        if (flags & QNetworkInterface::IsLoopBack) continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.isNull() || a.isLoopback() || a.isLinkLocal()) continue;
            // Interfaces do not reveal the medium, so a reachable result is always reported as
            // WiFi.
            return Reachability::Status::ReachableViaWiFi;
        }
    }
    return Reachability::Status::NotReachable;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString Reachability::changedNotification() { return QStringLiteral("kit.reachabilityChanged"); }

void Reachability::setStatus(Status status)
{
    if (status == status_) return;
    status_ = status;
    // shared_from_this needs the watch to be owned by a shared_ptr, which holds for every watch
    // made through makeWatch.
    NotificationCenter::defaultCenter().post(changedNotification(), this, std::any(shared_from_this()));
}

void Reachability::setFactory(Factory factory)
{
    QMutexLocker lock(&g_factoryMutex);
    g_reachabilityFactory = std::move(factory);
}

static std::shared_ptr<Reachability> makeWatch(Reachability::Kind kind, const QString &target)
{
    Reachability::Factory factory;
    {
        QMutexLocker lock(&g_factoryMutex);
        // The factory is copied under the lock and called outside it, so a factory may itself call
        // setFactory.
        factory = g_reachabilityFactory;
    }
    if (factory) return factory(kind, target);
    return std::make_shared<SystemReachability>(kind, target);
}

std::shared_ptr<Reachability> Reachability::forInternet() { return makeWatch(Kind::Internet, QString()); }
std::shared_ptr<Reachability> Reachability::forHost(const QString &hostName) { return makeWatch(Kind::Host, hostName); }
std::shared_ptr<Reachability> Reachability::forAddress(const QString &address)
{
    return makeWatch(Kind::Address, address);
}

// ---------------------------------------------------------------------------------------------

SystemReachability::SystemReachability(Kind kind, const QString &target)
    : Reachability(kind, target), loopback_(kind != Kind::Internet && isLoopbackTarget(target))
{
}

SystemReachability::~SystemReachability() { stop(); }

bool SystemReachability::isLoopbackTarget(const QString &target)
{
    QString host = target.trimmed();
    if (host.startsWith('[') && host.contains(']')) host = host.mid(1, host.indexOf(']') - 1);
    else if (host.count(':') == 1) host = host.section(':', 0, 0); // "127.0.0.1:8080"
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Reachability::Status SystemReachability::currentInternetStatus()
{
    if (QNetworkInformation *info = networkInformation()) {
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return Status::NotReachable;
        // Any medium other than Cellular counts as WiFi.
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? Status::ReachableViaWWAN
                                                                                          : Status::ReachableViaWiFi;
    }
    return statusFromInterfaces();
}

void SystemReachability::start()
{
    if (started_) return;
    started_ = true;
    if (loopback_) {
        // A loopback target gets no backend connections and no probe.
        initStatus(Status::ReachableViaWiFi);
        return;
    }
    initStatus(currentInternetStatus());
    if (QNetworkInformation *info = networkInformation()) {
        // The callbacks run on the main thread, where the backend lives; `this` outlives them
        // because stop() disconnects before destruction.
        reachabilityConn_ = QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                                             [this](QNetworkInformation::Reachability) { refresh(); });
        mediumConn_ = QObject::connect(info, &QNetworkInformation::transportMediumChanged, info,
                                       [this](QNetworkInformation::TransportMedium) { refresh(); });
    }
    // Also read again now and then: the backend may lose track, and without one this is the
    // only way to notice a change.
    probe_.startRepeating(kProbeInterval, [this] { refresh(); });
}

void SystemReachability::stop()
{
    if (!started_) return;
    started_ = false;
    // The destructor calls stop(), so these connections never reach a destroyed watch.
    QObject::disconnect(reachabilityConn_);
    QObject::disconnect(mediumConn_);
    probe_.stop();
}

void SystemReachability::refresh()
{
    // Calls that arrive after stop() or on a loopback watch are ignored.
    if (!started_ || loopback_) return;
    setStatus(currentInternetStatus());
}

} // namespace kit
