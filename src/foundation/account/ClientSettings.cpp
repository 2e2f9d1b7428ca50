#include "foundation/account/ClientSettings.h"

#include <QMutex>

namespace {
QMutex g_mutex;
std::shared_ptr<const ClientSettings> g_shared;
} // namespace

ClientSettings ClientSettings::defaults()
{
    ClientSettings s;
    s.passportClientConstant = QStringLiteral("bx4m");
    s.issueReporterAppKey = QStringLiteral("5f0c3a9e2b7d4186a0e9c2f4b6d81a37");
    s.statisticsAppId = QStringLiteral("a3f91c07e2");
    s.statisticsTestAppId = QStringLiteral("7be40d5c19");
    s.speechAppId = QStringLiteral("c7e1f0d2");
    return s;
}

std::shared_ptr<const ClientSettings> ClientSettings::shared()
{
    QMutexLocker lock(&g_mutex);
    if (!g_shared) g_shared = std::make_shared<const ClientSettings>(defaults());
    return g_shared;
}

void ClientSettings::setShared(std::shared_ptr<const ClientSettings> settings)
{
    QMutexLocker lock(&g_mutex);
    g_shared = std::move(settings);
}
