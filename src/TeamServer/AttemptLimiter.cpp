#include "AttemptLimiter.h"

namespace kaplo::teamserver {

namespace {

// Attempts that no longer count are cleared once in this many counts, so that keys never asked about
// again do not stay for good.
constexpr int countsBetweenSweeps = 1000;

}  // namespace

AttemptLimiter::AttemptLimiter(TeamStore& store, QString kind, int limit, double windowSeconds)
    : store_(store)
    , kind_(std::move(kind))
    , limit_(limit)
    , windowSeconds_(windowSeconds)
{
}

bool AttemptLimiter::allows(const QString& key, double now)
{
    return store_.attemptCount(kind_, key, now) < limit_;
}

void AttemptLimiter::count(const QString& key, double now)
{
    if (++counted_ % countsBetweenSweeps == 0)
        store_.removeExpiredAttempts(now);
    store_.countAttempt(kind_, key, now + windowSeconds_);
}

void AttemptLimiter::forgive(const QString& key)
{
    store_.forgetAttempts(kind_, key);
}

}  // namespace kaplo::teamserver
