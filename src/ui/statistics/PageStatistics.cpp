/*
 * Pairs a page's appearance with its disappearance. Both are always reported to the usage
 * reporter. For pages the template lists, a page-stay record is also queued, filled from the
 * template's named fields. A single optional start time links the two calls: set on a listed
 * appearance, then read and cleared on a listed disappearance.
 */
#include "ui/statistics/PageStatistics.h"

#include "ui/pages/ZQBaseViewController.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "kit/core/Bundle.h"
#include "kit/core/Clock.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/ui/pages/PageHooks.h"

namespace {

const QString kTemplateName = QStringLiteral("ZQLogInfoCenter");
const QString kStayKey = QStringLiteral("stadytime");
constexpr qint64 kPageStayEventType = 3;

} // namespace

template <>
std::shared_ptr<PageStatistics> kit::Service<PageStatistics>::makeDefault()
{
    return std::make_shared<PageStatistics>();
}

PageStatistics::PageStatistics(TemplateSource templates) : templateSource_(std::move(templates))
{
    // An empty source is replaced by a reader of the bundle's "ZQLogInfoCenter" property list.
    if (!templateSource_) templateSource_ = [] { return kit::Bundle::propertyList(kTemplateName); };
}

QVariantList PageStatistics::entriesFor(const QString &pageName) const
{
    return kit::toList(templates_.value(pageName));
}

void PageStatistics::pageDidAppear(const QString &pageName)
{
    kit::Reporters::shared()->beginPageView(pageName);
    templates_ = kit::toMap(templateSource_());
    // An unlisted page's appearance leaves any pending start time as it is.
    if (templates_.contains(pageName)) startTime_ = kit::Clock::shared()->monotonicSeconds();
}

void PageStatistics::pageWillDisappear(const QString &pageName)
{
    kit::Reporters::shared()->endPageView(pageName);
    // With no pending start, or an unlisted page, only the reporter's page-view end is sent.
    if (!startTime_ || !templates_.contains(pageName)) return;
    // For example, an appearance at 100.25 s and a disappearance at 103.5 s give 3250 ms, written
    // as "3250".
    const double stayMs = (kit::Clock::shared()->monotonicSeconds() - *startTime_) * 1000.0;
    for (const QVariant &entry : entriesFor(pageName)) {
        const QVariantList stay = kit::toList(kit::lookup(entry, kStayKey));
        if (stay.isEmpty()) continue;
        QVariantMap record = kit::toMap(stay.first());
        // The first element is the record; the rest are field names. Names other than "sa" and
        // "cs" are skipped.
        for (qsizetype i = 1; i < stay.size(); ++i) {
            const QString field = stay.at(i).toString();
            if (field == ZQLogKey::sa) record.insert(ZQLogKey::sa, UsageEventRecord::currentUserId());
            else if (field == ZQLogKey::cs) record.insert(ZQLogKey::cs, QString::number(stayMs, 'f', 0));
        }
        ZQLogEventManager::trackLogEventWithEventType(kPageStayEventType, record);
    }
    startTime_.reset();
}

void PageStatistics::installHooks()
{
    // The static initializer runs once, so each hook is added once. Holding the pair keeps both
    // returned handles.
    static const auto installed = [] {
        auto run = [](void (PageStatistics::*report)(const QString &)) {
            return [report](kit::Page &page) {
                // Pages not derived from ZQBaseViewController are skipped.
                if (!dynamic_cast<ZQBaseViewController *>(&page)) return;
                const auto statistics = PageStatistics::shared();
                ((*statistics).*report)(page.pageClassName());
            };
        };
        return std::make_pair(kit::PageHooks::add(kit::PageHooks::DidAppear, run(&PageStatistics::pageDidAppear)),
                              kit::PageHooks::add(kit::PageHooks::WillDisappear, run(&PageStatistics::pageWillDisappear)));
    }();
    (void)installed;
}
