#include "AttemptLimiter.h"

#include <algorithm>

namespace kaplo::teamserver {

namespace {

// Counts that no longer hold are cleared once in this many tries, so that keys never tried again do not
// stay for good.
constexpr int triesBetweenSweeps = 1000;

}  // namespace

AttemptLimiter::AttemptLimiter(TeamStore& store, QString kind, AttemptPolicy policy)
    : store_(store)
    , kind_(std::move(kind))
    , policy_(policy)
{
}

std::pair<AttemptCount, bool> AttemptLimiter::tried(
    const AttemptCount& stored, double now, const AttemptPolicy& policy)
{
    const AttemptCount current = stored.forgetAt <= now ? AttemptCount {} : stored;
    if (current.waitUntil > now)
        return { current, false };
    AttemptCount next = current;
    ++next.tries;
    if (next.tries >= policy.freeTries) {
        next.waitSeconds = current.waitSeconds > 0 ? std::min(policy.longestWait, current.waitSeconds * 2)
                                                   : policy.firstWait;
        next.waitUntil = now + next.waitSeconds;
    }
    next.forgetAt = std::max(now, next.waitUntil) + policy.memory;
    return { next, true };
}

std::optional<double> AttemptLimiter::take(const QString& key, double now)
{
    if (++counted_ % triesBetweenSweeps == 0)
        store_.removeExpiredAttempts(now);
    std::optional<double> wait;
    store_.updateAttempts(kind_, key, [&](const AttemptCount& stored) {
        const auto [next, counts] = tried(stored, now, policy_);
        wait = counts ? std::nullopt : std::optional(next.waitUntil - now);
        return next;
    });
    return wait;
}

void AttemptLimiter::giveBack(const QString& key, double now)
{
    store_.updateAttempts(kind_, key, [&](const AttemptCount& stored) {
        AttemptCount next = stored.forgetAt <= now ? AttemptCount {} : stored;
        next.tries = std::max(0, next.tries - 1);
        return next;
    });
}

void AttemptLimiter::forgive(const QString& key)
{
    store_.forgetAttempts(kind_, key);
}

}  // namespace kaplo::teamserver
