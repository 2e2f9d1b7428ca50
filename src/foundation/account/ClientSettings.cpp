#include "foundation/account/ClientSettings.h"

// Fills a ClientSettings with the built-in deployment values and makes them the service default.
// statisticsExcludedUserIds is left empty, so by default no account is excluded from statistics.
ClientSettings ClientSettings::defaults()
{
    ClientSettings s;
    s.passportClientConstant = QStringLiteral("bx4m");
    s.issueReporterAppKey = QStringLiteral("5fed85698674a920d9fc8435481bc76c");
    s.statisticsAppId = QStringLiteral("a3f91c07e2");
    s.statisticsTestAppId = QStringLiteral("7be40d5c19");
    s.speechAppId = QStringLiteral("c7e1f0d2");
    return s;
}

template <>
std::shared_ptr<ClientSettings> kit::Service<ClientSettings>::makeDefault()
{
    return std::make_shared<ClientSettings>(ClientSettings::defaults());
}
