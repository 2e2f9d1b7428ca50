/*
 * Decides which server addresses the process uses and keeps them behind the kit::Service
 * singleton. On first use makeDefault runs fromEnvironment, which starts from defaults() and, when
 * the environment names a readable file whose first line fromSandboxInfo accepts, takes those
 * loopback-only settings instead and asks the shared HTTP transport to trust their authority.
 * fromSandboxInfo and isValid both rest on isAcceptableBase and isAcceptableGateway, and replace()
 * runs isValid before handing over to Service. Any failure on the sandbox path falls back to the
 * built-in addresses with a debug line instead of stopping.
 */
#include "foundation/network/ServerSettings.h"

#include "kit/core/Debug.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/SystemReachability.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
// Drops every trailing slash, not just one, so "x//" becomes "x" and the paths appended later
// begin with a single "/".
QString withoutTrailingSlash(QString address)
{
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString withTrailingSlash(const QString &address)
{
    return address.endsWith(u'/') ? address : address + u'/';
}

std::shared_ptr<ServerSettings> fromEnvironment()
{
    auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
    const QString file = qEnvironmentVariable("BELVIX_SANDBOX_INFO");
    // No variable set means an ordinary run: the defaults stand.
    if (file.isEmpty()) return settings;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        kit::debugLine(QStringLiteral("server settings: cannot read %1; using the built-in addresses").arg(file));
        return settings;
    }
    QString why;
    // Only the first line of the file is read; any later lines are ignored.
    const auto sandbox = ServerSettings::fromSandboxInfo(f.readLine(), &why);
    if (!sandbox) {
        kit::debugLine(QStringLiteral("server settings: %1 refused (%2); using the built-in addresses").arg(file, why));
        return settings;
    }
    *settings = *sandbox;
    // A failure to trust the authority is only logged; the sandbox addresses stay in use.
    if (const kit::Error e = settings->trustCertificateAuthority())
        kit::debugLine(QStringLiteral("server settings: %1 (%2)").arg(e.localizedDescription, settings->certificateAuthority));
    return settings;
}
} // namespace

ServerSettings ServerSettings::defaults()
{
    ServerSettings s;
    s.businessBase = QStringLiteral("https://api.belvix.invalid");
    s.passportBase = QStringLiteral("https://passport.belvix.invalid");
    s.staticPagesBase = QStringLiteral("https://static.belvix.invalid/ds/pelmora/app_pelmora/html/");
    s.testBuildPage = QStringLiteral("https://beta.belvix.invalid/install");
    s.appStorePage = QStringLiteral("https://apps.belvix.invalid/belvix");
    s.pushGateway = QStringLiteral("wss://push.belvix.invalid/push");
    return s;
}

bool ServerSettings::isAcceptableBase(const QString &address)
{
    // StrictMode makes QUrl refuse malformed text instead of repairing it, and a URL without a
    // host, such as a bare path or the empty text, is refused as well.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https")) return true;
    // Plain http passes only for a loopback host; every other scheme is refused.
    return scheme == QLatin1String("http") && kit::SystemReachability::isLoopbackTarget(url.host());
}

bool ServerSettings::isAcceptableGateway(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("wss") && !url.host().isEmpty();
}

bool ServerSettings::isValid(QString *error) const
{
    // An empty gateway means none and passes. The gateway is checked before the base addresses, so
    // it is the one named when both are wrong.
    if (!pushGateway.isEmpty() && !isAcceptableGateway(pushGateway)) {
        if (error) *error = QStringLiteral("the push gateway \"%1\" is not a wss address").arg(pushGateway);
        return false;
    }
    // The five addresses are tested in this order and the first failure ends the check;
    // certificateAuthority is not checked here.
    const std::pair<const char *, const QString *> addresses[] = {
        {"business", &businessBase}, {"account", &passportBase}, {"static pages", &staticPagesBase},
        {"test build page", &testBuildPage}, {"app store page", &appStorePage},
    };
    for (const auto &[name, address] : addresses) {
        if (!isAcceptableBase(*address)) {
            if (error) *error = QStringLiteral("the %1 address \"%2\" is neither https nor loopback http").arg(QLatin1String(name), *address);
            return false;
        }
    }
    return true;
}

std::optional<ServerSettings> ServerSettings::fromSandboxInfo(const QByteArray &line, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<ServerSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Trimming removes the line's newline and surrounding spaces before parsing.
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
    if (!doc.isObject()) return fail(QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    // Starting from defaults() keeps the two update pages; the remaining fields are all set below.
    ServerSettings s = defaults();
    const std::pair<const char *, QString *> keys[] = {
        {"api", &s.businessBase}, {"account", &s.passportBase}, {"staticPages", &s.staticPagesBase},
    };
    for (const auto &[key, field] : keys) {
        const QString address = o.value(QLatin1String(key)).toString();
        const QUrl url(address, QUrl::StrictMode);
        if (address.isEmpty()) return fail(QStringLiteral("no \"%1\" address").arg(QLatin1String(key)));
        // Stricter than isAcceptableBase: even an https address must be on a loopback host, so a
        // sandbox line can never point the app at a remote server.
        if (!isAcceptableBase(address) || !kit::SystemReachability::isLoopbackTarget(url.host()))
            return fail(QStringLiteral("\"%1\" is not a loopback address: %2").arg(QLatin1String(key), address));
        *field = address;
    }
    // Normalised after the loop: a base ending in "/" loses it, and a static base lacking one
    // gains it, keeping the field rules of the header.
    s.businessBase = withoutTrailingSlash(s.businessBase);
    s.passportBase = withoutTrailingSlash(s.passportBase);
    s.staticPagesBase = withTrailingSlash(s.staticPagesBase);
    // The authority path is taken as given and is empty when absent; only
    // trustCertificateAuthority uses it.
    s.certificateAuthority = o.value(QLatin1String("ca")).toString();
    s.pushGateway = o.value(QLatin1String("push")).toString();
    // A missing "push" leaves the gateway empty, meaning none; a present one must be both wss and
    // on a loopback host.
    if (!s.pushGateway.isEmpty()
        && (!isAcceptableGateway(s.pushGateway) || !kit::SystemReachability::isLoopbackTarget(QUrl(s.pushGateway).host())))
        return fail(QStringLiteral("\"push\" is not a loopback wss address: %1").arg(s.pushGateway));
    return s;
}

std::shared_ptr<ServerSettings> ServerSettings::replace(std::shared_ptr<ServerSettings> next)
{
    QString why;
    // A null next skips validation and goes straight to Service::replace.
    if (next && !next->isValid(&why)) {
        kit::debugLine(QStringLiteral("server settings refused: %1").arg(why));
        // Refused: the settings in place are returned when there are any, else nullptr, and
        // Service is left untouched.
        return hasInstance() ? Service::shared() : nullptr;
    }
    return Service::replace(std::move(next));
}

QStringList ServerSettings::loopbackHosts() const
{
    QStringList hosts;
    for (const QString *address : {&businessBase, &passportBase, &staticPagesBase, &pushGateway}) {
        const QString host = QUrl(*address).host();
        if (!host.isEmpty() && kit::SystemReachability::isLoopbackTarget(host) && !hosts.contains(host, Qt::CaseInsensitive))
            hosts << host;
    }
    return hosts;
}

kit::Error ServerSettings::trustCertificateAuthority() const
{
    // Without an authority the transport is not asked anything and no error is returned.
    if (certificateAuthority.isEmpty()) return {};
    return kit::HttpTransport::shared()->setExtraCertificateAuthorities({certificateAuthority}, loopbackHosts());
}

template <>
std::shared_ptr<ServerSettings> kit::Service<ServerSettings>::makeDefault()
{
    // Ties the lazy first creation of the shared settings to the environment lookup above.
    return fromEnvironment();
}
