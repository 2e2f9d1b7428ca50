#pragma once

#include "kit/core/Paths.h"
#include "kit/core/Timer.h"

#include <functional>

// A save that could not be made (a full disk, a folder this user may not write to), owed by the
// object that holds what it would have written, until a save succeeds again. It is tried again
// when what refused it can have changed, at most once every kRetrySeconds: a try on a nearly full
// disk may write a whole file until the disk is full, and the disk that had no room a moment ago
// seldom has it now. So it is tried kRetrySeconds after its last try, and, for a save the disk
// had no room for, when a save of another owner succeeds once that long has passed since its last
// try (there may be room again). A place that refused it for a reason of its own (its mode or
// owner, a read-only disk) is not changed by another owner's save: it waits for the timer. A try
// the owner makes on its own (to keep something new) counts as a try too; one that costs much
// waits while mayTryNow() says no, and what it would keep is written with the next. The message
// history owes its messages (and a cleared list) this way, the per-user settings their service
// mode and unread counters, the user history a sign-in or a sign-out; each writes into its own
// file, whoever is signed in by then.
//
//   OwedSave owed_{[this] { save(); }};   // the owner's save, which reports how it went:
//   if (written) owed_.paid(); else owed_.owe(kit::Paths::lastWriteFailure());
//
// The owner decides how long it owes: the retries end with it. Main thread only.
class OwedSave {
public:
    static constexpr double kRetrySeconds = 10;

    // `retry` saves again and reports with owe() or paid().
    explicit OwedSave(std::function<void()> retry);
    ~OwedSave();
    OwedSave(const OwedSave &) = delete;
    OwedSave &operator=(const OwedSave &) = delete;

    // The owner's save failed, for `failure`: retried kRetrySeconds after this try, and so on
    // until one succeeds.
    void owe(const kit::Paths::WriteFailure &failure);
    // The owner's save succeeded: it owes nothing, and the others that owe for want of room, and
    // last tried kRetrySeconds ago or longer, try at once.
    void paid();
    bool isOwed() const { return owed_; }
    // Whether a try now would come kRetrySeconds or longer after the last one (true when nothing
    // is owed): for an owner that would try on its own a save that costs much (a whole file).
    bool mayTryNow() const;
    // Why the last save of a debt failed.
    const kit::Paths::WriteFailure &failure() const { return failure_; }

    // Every owed save tries once more, oldest debt first (for the end of the run).
    static void retryAll();

private:
    // Whether a save of another owner that succeeds may have made room for this one.
    bool waitsForRoom() const { return !failure_.isRefusedByPlace(); }
    // The owed saves but `except` try once, oldest debt first (with `roomOnly`, those that wait
    // for room alone, and may try now); not again from within one of them.
    static void retryOthers(const OwedSave *except, bool roomOnly);

    std::function<void()> retry_;
    kit::Timer timer_;
    bool owed_ = false;
    double lastTry_ = 0; // kit::Clock's monotonic seconds
    kit::Paths::WriteFailure failure_;
};
