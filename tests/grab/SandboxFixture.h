#pragma once

#include "grab/GrabFixture.h"

#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "kit/net/HttpTransport.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"

#include <QJsonDocument>

namespace grabtest {

// GrabTest against a running sandbox: the app's server addresses are the sandbox's, and the
// demo merchant is signed in with a live session (its sign-in value and single-device token).
class SandboxGrabTest : public GrabTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        ASSERT_EQ(ServerSettings::shared()->businessBase, settings->businessBase);
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
        OVRequestCache::sharedCache()->setStoragePath(QString());
        const QJsonObject session = sandbox.openSession(kit::test::SandboxProcess::demoUserId());
        signIn(kit::test::SandboxProcess::demoUserId());
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
    }
    void TearDown() override
    {
        // Let calls still under way end before the transport goes.
        kit::test::drainEvents();
    }
    // Receipts the sandbox recorded: "bidId/bidType" each.
    QStringList receipts()
    {
        QStringList out;
        for (const QJsonValue &r : sandbox.controlGet("/receipts").body.value("receipts").toArray())
            out << r.toObject().value("bidId").toString() + "/" + r.toObject().value("bidType").toString();
        return out;
    }
    // A new bid of the kind on the sandbox (not pushed): its push "info".
    QVariantMap newBid(int displayType)
    {
        return sandbox.controlPost("/bids", {{"displayType", displayType}}).body.toVariantMap();
    }
    void updateDemo(const QJsonObject &fields)
    {
        QJsonObject body = fields;
        body.insert("userId", kit::test::SandboxProcess::demoUserId());
        ASSERT_TRUE(sandbox.controlPost("/merchants/update", body).ok());
    }

    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
    kit::test::SandboxProcess sandbox;
};

} // namespace grabtest
