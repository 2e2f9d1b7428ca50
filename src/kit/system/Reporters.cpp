/*
 * Records each report as one timestamped line appended to a private log. Statistics calls write
 * only after startUsageStatistics() has set the flag, while the crash and issue reporter starts
 * always write.
 */
#include "kit/system/Reporters.h"

#include "kit/core/Clock.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"

namespace kit {

template <>
std::shared_ptr<Reporters> Service<Reporters>::makeDefault()
{
    return std::make_shared<LocalLogReporters>();
}

LocalLogReporters::LocalLogReporters(QString path)
    : path_(path.isEmpty() ? Paths::library() + QStringLiteral("/Reporters/reporters.log") : std::move(path))
{
}

void LocalLogReporters::append(const QString &line)
{
    // A log that is there but cannot be read is left as it is (and told of once, as a log):
    // this run's lines go nowhere.
    if (!UnreadableFiles::mayReplace(path_, UnreadableFiles::Use::Log)) return;
    // The shared Clock's time in ISO form with milliseconds comes first, then a blank and the
    // report, with a newline so each report stays one line.
    const QString text = Clock::shared()->now().toString(Qt::ISODateWithMs) + u' ' + line + u'\n';
    Paths::appendPrivateFile(path_, text.toUtf8(), Paths::Flush::Lazily);
}

void LocalLogReporters::startUsageStatistics(const QString &appId, const QString &shortVersion)
{
    // The flag is set before writing and never cleared, so later events count even when this start
    // line could not be written.
    statisticsStarted_ = true;
    append(QStringLiteral("statistics start version=%1 appId=%2").arg(shortVersion, appId.isEmpty() ? "none" : "set"));
}

void LocalLogReporters::event(const QString &eventId, const QString &label)
{
    if (statisticsStarted_) append(QStringLiteral("event %1 label=%2").arg(eventId, label));
}

void LocalLogReporters::beginPageView(const QString &pageName)
{
    if (statisticsStarted_) append(QStringLiteral("page begin %1").arg(pageName));
}

void LocalLogReporters::endPageView(const QString &pageName)
{
    if (statisticsStarted_) append(QStringLiteral("page end %1").arg(pageName));
}

void LocalLogReporters::startCrashReporter() { append(QStringLiteral("crash reporter start")); }

void LocalLogReporters::startIssueReporter(const QString &appKey, int invocation, bool trackCrashes)
{
    // Each arg() fills the lowest remaining placeholder in turn: an empty key, invocation 2 and
    // trackCrashes true give "key=none invocation=2 crashes=1".
    append(QStringLiteral("issue reporter start key=%1 invocation=%2 crashes=%3")
               .arg(appKey.isEmpty() ? "none" : "set")
               .arg(invocation)
               .arg(trackCrashes ? 1 : 0));
}

} // namespace kit
