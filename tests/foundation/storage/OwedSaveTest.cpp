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

// A debt is tried again when what refused it can have changed: one the disk had no room for
// whenever another owner's save succeeds (there may be room again) and at the retry; one a place
// refused on its own account (a folder this user may not write to, a read-only disk) at the retry
// only, however many saves succeed elsewhere meanwhile.
TEST(OwedSave, ADebtIsTriedAgainWhenWhatRefusedItCanHaveChanged)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        kit::Paths::WriteFailure failure;
        int afterOtherSaves; // tries after three saves of another owner succeeded
    } rows[] = {
        {"no room", {Cause::NoRoom, "/data/merchant", "No space left on device"}, 3},
        {"a folder that refuses writes", {Cause::NotPermitted, "/data/merchant", "Permission denied"}, 0},
        {"a read error there", {Cause::Other, "/data/merchant/messages", "Input/output error"}, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Owner refused(row.failure);
        refused.save();
        ASSERT_TRUE(refused.owed.isOwed());
        Owner other({});
        other.fails = false;
        refused.tries = 0;
        for (int i = 0; i < 3; ++i) other.save();
        EXPECT_EQ(refused.tries, row.afterOtherSaves);
        EXPECT_EQ(refused.owed.failure().cause, row.failure.cause);

        refused.tries = 0;
        time.advance(OwedSave::kRetrySeconds);
        EXPECT_EQ(refused.tries, 1) << "the retry";
    }
}
