#include "SnapshotCache.h"

#include "HttpCompression.h"

#include <algorithm>

namespace kaplo::teamserver {

const QByteArray& Snapshot::gzipped() const
{
    const std::lock_guard lock(compressing_);
    if (!gzip_) {
        gzip_ = gzipCompressed(json_);
        gzipBytes_ = gzip_->size();
    }
    return *gzip_;
}

SnapshotCache::SnapshotCache(Limits limits)
    : limits_(limits)
{
}

SnapshotCache::Found SnapshotCache::find(const SnapshotKey& key)
{
    const std::lock_guard lock(mutex_);
    const quint64 now = ++clock_;
    const auto team = teams_.find(key.orgID);
    if (team == teams_.end())
        return { nullptr, now };
    for (Entry& entry : team->entries) {
        if (entry.deskIDs == key.deskIDs) {
            entry.lastUsed = team->lastUsed = now;
            return { entry.snapshot, now };
        }
    }
    return { nullptr, now };
}

void SnapshotCache::keep(const SnapshotKey& key, quint64 moment, std::shared_ptr<const Snapshot> snapshot)
{
    const std::lock_guard lock(mutex_);
    if (snapshot->bytesHeld() > limits_.maxBytes)
        return;
    const auto found = teams_.find(key.orgID);
    if ((found == teams_.end() ? forgottenChangesUpTo_ : found->changedAt) > moment)
        return;
    Team& team = found == teams_.end() ? teams_[key.orgID] : *found;
    const quint64 now = ++clock_;
    team.lastUsed = now;
    const auto same = std::find_if(team.entries.begin(), team.entries.end(),
        [&](const Entry& entry) { return entry.deskIDs == key.deskIDs; });
    if (same != team.entries.end()) {
        same->snapshot = std::move(snapshot);
        same->lastUsed = now;
    } else {
        if (qsizetype(team.entries.size()) >= limits_.maxPerTeam) {
            team.entries.erase(std::min_element(team.entries.begin(), team.entries.end(),
                [](const Entry& left, const Entry& right) { return left.lastUsed < right.lastUsed; }));
        }
        team.entries.push_back({ key.deskIDs, std::move(snapshot), now });
    }
    dropLeastRecentlyUsedEntries();
    dropIdleTeams();
}

void SnapshotCache::forget(const QString& orgID, const QList<QString>& deskIDs)
{
    const std::lock_guard lock(mutex_);
    Team& team = teams_[orgID];
    team.changedAt = team.lastUsed = ++clock_;
    const auto shows = [&](const Entry& entry) {
        return deskIDs.isEmpty() || !entry.deskIDs
            || std::any_of(deskIDs.begin(), deskIDs.end(),
                [&](const QString& deskID) { return entry.deskIDs->contains(deskID); });
    };
    std::erase_if(team.entries, shows);
    dropIdleTeams();
}

void SnapshotCache::forgetAll()
{
    const std::lock_guard lock(mutex_);
    teams_.clear();
    forgottenChangesUpTo_ = ++clock_;
}

qsizetype SnapshotCache::bytesHeld() const
{
    const std::lock_guard lock(mutex_);
    return bytesHeldLocked();
}

qsizetype SnapshotCache::bytesHeldLocked() const
{
    qsizetype total = 0;
    for (const Team& team : teams_) {
        for (const Entry& entry : team.entries)
            total += entry.snapshot->bytesHeld();
    }
    return total;
}

void SnapshotCache::dropLeastRecentlyUsedEntries()
{
    while (bytesHeldLocked() > limits_.maxBytes) {
        Team* oldestTeam = nullptr;
        std::vector<Entry>::iterator oldest;
        for (Team& team : teams_) {
            for (auto entry = team.entries.begin(); entry != team.entries.end(); ++entry) {
                if (!oldestTeam || entry->lastUsed < oldest->lastUsed) {
                    oldestTeam = &team;
                    oldest = entry;
                }
            }
        }
        oldestTeam->entries.erase(oldest);
    }
}

void SnapshotCache::dropIdleTeams()
{
    while (teams_.size() > limits_.maxTeams) {
        const auto idlest = std::min_element(teams_.begin(), teams_.end(),
            [](const Team& left, const Team& right) { return left.lastUsed < right.lastUsed; });
        forgottenChangesUpTo_ = std::max(forgottenChangesUpTo_, idlest->changedAt);
        teams_.erase(idlest);
    }
}

}  // namespace kaplo::teamserver
