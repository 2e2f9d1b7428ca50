#pragma once

#include "kit/system/Reporters.h"

#include "support/ScopedService.h"

#include <QStringList>

#include <memory>

namespace kit::test {

// Installs reporters that record every call as a line, for their own life. Usage events and
// page views are recorded whether or not statistics were started, so that tests see both.
//
//   kit::test::RecordingReporters reporters;
//   manager->startUsageStatistics();
//   EXPECT_EQ(reporters->lines, QStringList{"statistics 1.0.0 0000000000"});
class RecordingReporters {
public:
    struct Recorder : Reporters {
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

    RecordingReporters() : recorder(std::make_shared<Recorder>()), scoped_(recorder) {}
    RecordingReporters(const RecordingReporters &) = delete;
    RecordingReporters &operator=(const RecordingReporters &) = delete;

    Recorder *operator->() const { return recorder.get(); }

    std::shared_ptr<Recorder> recorder;

private:
    ScopedService<Reporters> scoped_;
};

} // namespace kit::test
