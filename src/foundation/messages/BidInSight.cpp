/*
 * Posts the bidInSight notification, carrying a bid id, when a bid's view is shown. report()
 * ignores empty ids and anything shown while the application is in the background. A view whose
 * window may be covered is parked in MaybeUnseen, which waits for WindowSight's cameForward signal
 * for that window and then posts only for views still visible. Any other view, or no view at all,
 * is posted at once.
 */
#include "foundation/messages/BidInSight.h"

#include "kit/core/NotificationCenter.h"
#include "kit/system/ApplicationLifecycle.h"
#include "kit/ui/windows/WindowSight.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

const QString BidInSight::kNotification = QStringLiteral("bidInSight");
const QString BidInSight::kBidIdKey = QStringLiteral("bidId");

namespace {

void post(const QString &bidId)
{
    kit::NotificationCenter::defaultCenter().post(BidInSight::kNotification, nullptr, {}, {{BidInSight::kBidIdKey, bidId}});
}

// The bids shown in a window that may have been covered, until it comes forward.
class MaybeUnseen : public QObject {
public:
    static MaybeUnseen &shared()
    {
        static MaybeUnseen *pending = new MaybeUnseen; // lives for the process
        return *pending;
    }

    void add(const QString &bidId, const QWidget *view)
    {
        // Entries whose widget has been destroyed (a null QPointer) are pruned on every add.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Shown &s) { return !s.view; }),
                       pending_.end());
        pending_.push_back({bidId, view});
        // The list can exceed the cap by only one, so dropping the single oldest entry keeps it at
        // 64.
        if (pending_.size() > kKept) pending_.erase(pending_.begin());
    }

private:
    // Well past what a window shows at once: a card, a page, the rows of a list.
    static constexpr size_t kKept = 64;

    struct Shown {
        QString bidId;
        QPointer<const QWidget> view;
    };

    MaybeUnseen()
    {
        connect(kit::WindowSight::shared(), &kit::WindowSight::cameForward, this, [this](QWidget *window) {
            std::vector<Shown> shown;
            // Entries of the window that came forward, and entries whose widget is gone, leave the
            // list; those of other windows stay for their own window.
            for (auto it = pending_.begin(); it != pending_.end();) {
                if (it->view && it->view->window() != window) {
                    ++it;
                    continue;
                }
                if (it->view && it->view->isVisible()) shown.push_back(*it);
                it = pending_.erase(it);
            }
            // Posting waits until the loop is done, so pending_ no longer changes while observers
            // run.
            for (const Shown &s : shown) post(s.bidId);
        });
    }

    std::vector<Shown> pending_; // oldest first
};

} // namespace

void BidInSight::report(const QString &bidId, const QWidget *view)
{
    // An empty id or a background application reports nothing, and nothing is parked for later.
    if (bidId.isEmpty() || kit::ApplicationLifecycle::shared()->state() == kit::ApplicationState::Background) return;
    // A null view skips the covered check and posts at once.
    if (view && kit::WindowSight::shared()->mayBeCovered(view->window())) {
        MaybeUnseen::shared().add(bidId, view);
        return;
    }
    post(bidId);
}
