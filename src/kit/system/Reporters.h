#pragma once

#include "kit/core/Service.h"

#include <QString>

#include <memory>

namespace kit {

// The outside reporters: usage statistics (events with an id and a label, page views), the
// crash reporter and the in-app issue reporter of test builds. Usage events and page views
// count only after startUsageStatistics(); before it (or when it is never called) they are
// dropped.
//
//   auto reporters = kit::Reporters::shared();
//   reporters->startUsageStatistics(appId, shortVersion);
//   reporters->event("composeSendTapped", "composeSendTapped");
//
// The shared reporters record to a local log (LocalLogReporters) unless replaced; tests install
// a recording one (tests/support/RecordingReporters.h). Main thread.
class Reporters : public Service<Reporters> {
public:
    virtual ~Reporters() = default;

    virtual void startUsageStatistics(const QString &appId, const QString &shortVersion) = 0;
    virtual void event(const QString &eventId, const QString &label) = 0;
    virtual void beginPageView(const QString &pageName) = 0;
    virtual void endPageView(const QString &pageName) = 0;
    virtual void startCrashReporter() = 0;
    // `invocation` is how people open the reporter (2: shaking the device); `trackCrashes`
    // makes it report crashes too.
    virtual void startIssueReporter(const QString &appKey, int invocation, bool trackCrashes) = 0;
};

// Appends one line per report to a text file (mode 0600): "<ISO time> <what> <values>".
// Application keys are never written, only whether one was given. A file there that cannot be
// read is left as it is and noted (kit::UnreadableFiles, as a log); nothing is recorded then.
class LocalLogReporters final : public Reporters {
public:
    // <library>/Reporters/reporters.log unless a path is given.
    explicit LocalLogReporters(QString path = QString());

    void startUsageStatistics(const QString &appId, const QString &shortVersion) override;
    void event(const QString &eventId, const QString &label) override;
    void beginPageView(const QString &pageName) override;
    void endPageView(const QString &pageName) override;
    void startCrashReporter() override;
    void startIssueReporter(const QString &appKey, int invocation, bool trackCrashes) override;

    const QString &path() const { return path_; }

private:
    void append(const QString &line);

    QString path_;
    bool statisticsStarted_ = false;
};

template <>
std::shared_ptr<Reporters> Service<Reporters>::makeDefault();

} // namespace kit
