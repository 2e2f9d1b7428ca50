#include "foundation/storage/OwedSave.h"

#include "kit/core/Clock.h"

#include <QList>

#include <utility>

namespace {
// The saves owed now, oldest debt first. Never destroyed: an owner that lives until the process
// ends (held by a service) still leaves it then.
QList<OwedSave *> &owing()
{
    static auto *saves = new QList<OwedSave *>;
    return *saves;
}
bool g_retrying = false;
} // namespace

OwedSave::OwedSave(std::function<void()> retry) : retry_(std::move(retry)) {}

OwedSave::~OwedSave()
{
    if (owed_) owing().removeOne(this);
}

void OwedSave::owe(const kit::Paths::WriteFailure &failure)
{
    failure_ = failure;
    lastTry_ = kit::Clock::shared()->monotonicSeconds();
    // The retries keep kRetrySeconds from the last try, whoever made it.
    timer_.startRepeating(kRetrySeconds, [this] { retry_(); });
    if (!std::exchange(owed_, true)) owing().append(this);
}

bool OwedSave::mayTryNow() const
{
    return !owed_ || kit::Clock::shared()->monotonicSeconds() - lastTry_ >= kRetrySeconds;
}

void OwedSave::paid()
{
    if (std::exchange(owed_, false)) {
        owing().removeOne(this);
        timer_.stop();
        failure_ = {};
    }
    retryOthers(this, true);
}

void OwedSave::retryAll() { retryOthers(nullptr, false); }

void OwedSave::retryOthers(const OwedSave *except, bool roomOnly)
{
    if (owing().isEmpty() || g_retrying) return;
    g_retrying = true;
    // A retry may end an owner (and with it its debt): each is looked up again before it runs.
    for (OwedSave *save : QList(owing()))
        if (save != except && owing().contains(save) && (!roomOnly || (save->waitsForRoom() && save->mayTryNow())))
            save->retry_();
    g_retrying = false;
}
