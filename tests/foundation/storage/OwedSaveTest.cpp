#include "foundation/storage/OwedSave.h"
#include "support/ManualTime.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
using Cause = kit::Paths::WriteFailure::Cause;

// An owner whose saves fail while `fails` is set, counting how often it is tried.
struct Owner {
    explicit Owner(kit::Paths::WriteFailure why) : failure(std::move(why)) {}
    void save()
    {
        ++tries;
        if (fails) owed.owe(failure);
        else owed.paid();
    }
    kit::Paths::WriteFailure failure;
    bool fails = true;
    int tries = 0;
    OwedSave owed{[this] { save(); }};
};
} // namespace

// A debt is tried again when what refused it can have changed, and at most once every
// kRetrySeconds however many saves succeed elsewhere: one the disk had no room for when another
// owner's save succeeds that long after its last try (there may be room again), and at the retry;
// one a place refused on its own account (a folder this user may not write to, a read-only disk)
// at the retry only.
TEST(OwedSave, ADebtIsTriedAgainWhenWhatRefusedItCanHaveChangedAtMostOnceInItsTime)
{
    const struct {
        const char *name;
        kit::Paths::WriteFailure failure;
        int onceItsTimeHasPassed; // tries as three saves of another owner succeed then
    } rows[] = {
        {"no room", {Cause::NoRoom, "/data/merchant", "No space left on device"}, 1},
        {"a folder that refuses writes", {Cause::NotPermitted, "/data/merchant", "Permission denied"}, 0},
        {"a read error there", {Cause::Other, "/data/merchant/messages", "Input/output error"}, 0},
    };
    constexpr int kSaves = 40;
    const double step = OwedSave::kRetrySeconds * 0.99 / kSaves;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        kit::test::ManualTime time;
        Owner refused(row.failure);
        refused.save();
        ASSERT_TRUE(refused.owed.isOwed());
        Owner other({});
        other.fails = false;
        // Saves that succeed elsewhere all through the time after a try: no try.
        refused.tries = 0;
        for (int i = 0; i < kSaves; ++i) {
            other.save();
            time.advance(step);
        }
        EXPECT_EQ(refused.tries, 0) << "within the time";

        time.advance(OwedSave::kRetrySeconds * 0.01);
        EXPECT_EQ(refused.tries, 1) << "the retry";
        for (int i = 0; i < kSaves; ++i) {
            other.save();
            time.advance(step);
        }
        EXPECT_EQ(refused.tries, 1) << "within the time after the retry";

        // The time has passed, and the retry is not yet due (a busy program): saves that succeed.
        refused.tries = 0;
        time.clock->advance(OwedSave::kRetrySeconds * 0.02);
        for (int i = 0; i < 3; ++i) other.save();
        EXPECT_EQ(refused.tries, row.onceItsTimeHasPassed);
        EXPECT_EQ(refused.owed.failure().cause, row.failure.cause);
    }
}
