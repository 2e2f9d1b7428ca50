#pragma once

#include "kit/core/Error.h"
#include "kit/core/Service.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Where the servers are: the business API, the account server, the static pages and the two
// update pages. These are deployment values; the built-in ones are placeholders. A
// development run against the sandbox takes them from the sandbox's JSON line, in the file
// that $BELVIX_SANDBOX_INFO names (scripts/run sets it), and trusts the sandbox's test
// authority for the sandbox's loopback hosts only.
//
//   QString base = ServerSettings::shared()->businessBase; // "https://api.belvix.invalid"
//
//   auto s = std::make_shared<ServerSettings>(ServerSettings::defaults());
//   s->businessBase = "https://127.0.0.1:8443";
//   kit::test::ScopedService<ServerSettings> scoped(s);     // tests
//
// Every address carries its scheme. https is accepted for any host, plain http only for a
// loopback host (localhost, 127.0.0.0/8, ::1); settings that break this are refused. (The
// transport holds the same line for every call that carries the session, whatever address it
// was given.) shared() and replace() may be called from any thread; make the first call on
// the main thread (it may configure the shared HTTP transport).
class ServerSettings : public kit::Service<ServerSettings> {
public:
    QString businessBase;   // scheme, host and port; no trailing "/"
    QString passportBase;   // scheme, host and port; no trailing "/"
    QString staticPagesBase; // ends with "/"; page names are appended
    QString testBuildPage;  // update page of the test environment
    QString appStorePage;   // update page otherwise
    QString certificateAuthority; // a PEM file of an authority to trust for loopback hosts; empty for none
    // The push gateway: always wss (its channel is authenticated by TLS); empty for none.
    QString pushGateway;

    static ServerSettings defaults();
    // From the sandbox's JSON line ({"api", "account", "staticPages", "push", "ca", …}); the
    // update pages keep their defaults, a line without "push" names no gateway. nullopt (and
    // *error) when the text is not a JSON object, lacks an address, or names an address that is
    // not on a loopback host (or a gateway that is not wss).
    static std::optional<ServerSettings> fromSandboxInfo(const QByteArray &line, QString *error = nullptr);

    // https with a host, or http with a loopback host.
    static bool isAcceptableBase(const QString &address);
    // wss with a host.
    static bool isAcceptableGateway(const QString &address);
    // Whether every address of these settings is acceptable; *error names the first that is not.
    bool isValid(QString *error = nullptr) const;

    // The process's settings, read-only. On first use: those of $BELVIX_SANDBOX_INFO when it
    // is set and the file is valid (its authority is then trusted by the shared HTTP
    // transport), else the defaults; a refused file is reported with a debug line.
    static std::shared_ptr<const ServerSettings> shared() { return Service::shared(); }
    // Puts `next` in place and returns the settings it replaces (nullptr: read them again on
    // next use). Settings that are not valid are refused with a debug line: nothing changes,
    // and what is returned is what stays in place.
    static std::shared_ptr<ServerSettings> replace(std::shared_ptr<ServerSettings> next);

    // Has the shared HTTP transport trust certificateAuthority for the loopback hosts of these
    // settings (loopbackHosts()) and for no other host: a test authority never vouches for a
    // server elsewhere.
    kit::Error trustCertificateAuthority() const;
    // The hosts of the addresses (and of the push gateway) that are on loopback, each once.
    QStringList loopbackHosts() const;
};

// The default: the sandbox's settings named by $BELVIX_SANDBOX_INFO, or the built-in ones.
template <>
std::shared_ptr<ServerSettings> kit::Service<ServerSettings>::makeDefault();
