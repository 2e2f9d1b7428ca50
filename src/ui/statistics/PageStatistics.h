#pragma once

#include "kit/core/Service.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Page statistics of every page derived from ZQBaseViewController, with nothing for a page to
// do: after a page has appeared and after it has begun to disappear (its base viewDidAppear()
// and viewWillDisappear()), the usage-statistics reporter hears a page-view start and end named
// by the page's class, and pages listed in the page-stay template (the bundle property list
// "ZQLogInfoCenter") queue a page-stay record (event type 3) with the stay time in the event log.
//
// The template maps a page class name to a list of entries, each {"stadytime": [record, field,
// …]}: a copy of `record` is filled with the named fields ("sa": the signed-in user id or "-";
// "cs": the stay time in whole milliseconds of the monotonic clock) and queued:
//
//   <key>ZQBiddingMainViewController</key>
//   <array><dict><key>stadytime</key>
//     <array><dict><key>co</key><string>340</string></dict><string>sa</string><string>cs</string></array>
//   </dict></array>
//
// One start time is shared by all pages: a listed page's appearance sets it, the next listed
// page's disappearance logs from it and clears it. The template is read again at every
// appearance. The page base installs the hooks once per process; tests put their own instance
// in place with kit::test::ScopedService<PageStatistics>. Main thread only.
class PageStatistics : public kit::Service<PageStatistics> {
public:
    using TemplateSource = std::function<QVariant()>;

    // `templates` gives the current template list (absent when there is none); by default the
    // bundle's "ZQLogInfoCenter".
    explicit PageStatistics(TemplateSource templates = {});
    virtual ~PageStatistics() = default;

    void pageDidAppear(const QString &pageName);
    void pageWillDisappear(const QString &pageName);

    // When the last listed page appeared (monotonic seconds); empty when no stay is pending.
    std::optional<double> startTime() const { return startTime_; }

    // Ties pageDidAppear()/pageWillDisappear() of the shared instance to every page base's
    // appearance; the first call installs, later calls do nothing.
    static void installHooks();

private:
    QVariantList entriesFor(const QString &pageName) const;

    TemplateSource templateSource_;
    QVariantMap templates_;
    std::optional<double> startTime_;
};

template <>
std::shared_ptr<PageStatistics> kit::Service<PageStatistics>::makeDefault();
