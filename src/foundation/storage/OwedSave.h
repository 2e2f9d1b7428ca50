#pragma once

#include "kit/core/Timer.h"

#include <functional>

// A save that could not be made (a full disk, a folder this user may not write to), owed by the
// object that holds what it would have written, until a save succeeds again: it is tried again
// every kRetrySeconds, and at once whenever a save of another owner succeeds, since that shows
// there is room again. The message history owes its messages this way, the per-user settings
// their service mode and unread counters, the user history a sign-in or a sign-out; each writes
// into its own file, whoever is signed in by then.
//
//   OwedSave owed_{[this] { save(); }};   // the owner's save, which reports how it went:
//   if (written) owed_.paid(); else owed_.owe();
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

    // The owner's save failed: retried from now on until one succeeds.
    void owe();
    // The owner's save succeeded: it owes nothing, and the others that owe try at once.
    void paid();
    bool isOwed() const { return owed_; }

    // Every owed save tries once more, oldest debt first (for the end of the run).
    static void retryAll();

private:
    // The owed saves but `except` try once, oldest debt first; not again from within one of them.
    static void retryOthers(const OwedSave *except);

    std::function<void()> retry_;
    kit::Timer timer_;
    bool owed_ = false;
};
