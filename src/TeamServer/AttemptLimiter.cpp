#include "AttemptLimiter.h"

AttemptLimiter::AttemptLimiter(int limit, double windowSeconds)
    : limit_(limit)
    , windowSeconds_(windowSeconds)
{
}

bool AttemptLimiter::allows(const QString& key, double now)
{
    const auto found = attempts_.find(key);
    if (found == attempts_.end())
        return true;
    found->removeIf([&](double time) { return time <= now - windowSeconds_; });
    if (found->isEmpty()) {
        attempts_.erase(found);
        return true;
    }
    return found->size() < limit_;
}

void AttemptLimiter::count(const QString& key, double now)
{
    // Keys that are never asked about again would otherwise stay for good.
    if (attempts_.size() > 10'000) {
        attempts_.removeIf([&](const auto& entry) { return entry.value().last() <= now - windowSeconds_; });
    }
    attempts_[key].append(now);
}

void AttemptLimiter::forgive(const QString& key)
{
    attempts_.remove(key);
}
