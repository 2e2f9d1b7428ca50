#pragma once

#include "kit/system/Reporters.h"
#include "support/ScopedService.h"

#include <QStringList>

namespace kit::test {

// Reporters that record every call as a line. Usage events and page views are recorded
// whether or not statistics were started, so that tests see both.
struct ReportRecorder : Reporters {
    void startUsageStatistics(const QString &appId, const QString &version) override
    {
        lines.append(QStringLiteral("statistics %1 %2").arg(version, appId));
    }
    void event(const QString &id, const QString &label) override { lines.append("event " + id + " " + label); }
    void beginPageView(const QString &name) override { lines.append("begin " + name); }
    void endPageView(const QString &name) override { lines.append("end " + name); }
    void startCrashReporter() override { lines.append(QStringLiteral("crash")); }
    void startIssueReporter(const QString &key, int invocation, bool crashes) override
    {
        lines.append(QStringLiteral("issue %1 %2 %3").arg(key).arg(invocation).arg(crashes));
    }
    QStringList lines;
};

// Installs a ReportRecorder as the shared reporters for its own life.
//
//   kit::test::RecordingReporters reporters;
//   manager->startUsageStatistics();
//   EXPECT_EQ(reporters->lines, QStringList{"statistics 1.0.0 0000000000"});
using RecordingReporters = ScopedFake<ReportRecorder, Reporters>;

} // namespace kit::test
