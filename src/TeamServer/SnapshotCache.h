#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The team snapshots built since each team's last change, kept for every viewer who sees the same one:
// an event makes every connected member refetch at once, and without this each of them would cost a
// build of the whole snapshot.

namespace kaplo::teamserver {

// What a snapshot is built from besides the store: the viewer's team, and the desks the viewer is
// limited to in the order the snapshot lists them (none: every desk). Nothing else of the viewer is in
// a snapshot (the member list is the team's, and a role shows only through the desks it opens), so
// viewers with equal keys get equal bytes.
struct SnapshotKey {
    QString orgID;
    std::optional<QList<QString>> deskIDs;
    bool operator==(const SnapshotKey&) const = default;
};

// One built snapshot, shared by the replies that send it. Its gzip form is made by the first reply that
// wants one and kept for the next.
class Snapshot {
public:
    explicit Snapshot(QByteArray json)
        : json_(std::move(json))
    {
    }
    [[nodiscard]] const QByteArray& json() const { return json_; }
    // Blocks while another thread compresses the same snapshot.
    [[nodiscard]] const QByteArray& gzipped() const;
    [[nodiscard]] qsizetype bytesHeld() const { return json_.size() + gzipBytes_.load(); }

private:
    QByteArray json_;
    mutable std::mutex compressing_;
    mutable std::optional<QByteArray> gzip_;
    mutable std::atomic<qsizetype> gzipBytes_ = 0;
};

// Thread-safe. A snapshot is kept only when no change of its team came between the moment its build
// began (`find` gives that moment) and its keeping, so a build that raced a change never outlives it.
class SnapshotCache {
public:
    struct Limits {
        // All kept snapshots together, their gzip forms included; the least recently used go first.
        // Zero keeps nothing.
        qsizetype maxBytes = 512 * 1024 * 1024;
        // Distinct desk sets per team, each a snapshot of its own.
        qsizetype maxPerTeam = 32;
        // Teams remembered, with or without a snapshot; the longest idle are forgotten first.
        qsizetype maxTeams = 10'000;
    };
    explicit SnapshotCache(Limits limits);

    struct Found {
        std::shared_ptr<const Snapshot> snapshot;  // none: build one, then `keep` it with `moment`
        quint64 moment = 0;
    };
    [[nodiscard]] Found find(const SnapshotKey& key);
    void keep(const SnapshotKey& key, quint64 moment, std::shared_ptr<const Snapshot> snapshot);
    // The team changed on these desks (none: anywhere, its members included): every kept snapshot that
    // shows one of them goes, and so does every build already under way for the team.
    void forget(const QString& orgID, const QList<QString>& deskIDs);
    // Every team changed, as far as anyone can tell.
    void forgetAll();

    [[nodiscard]] qsizetype bytesHeld() const;

private:
    struct Entry {
        std::optional<QList<QString>> deskIDs;
        std::shared_ptr<const Snapshot> snapshot;
        quint64 lastUsed = 0;
    };
    struct Team {
        quint64 changedAt = 0;
        quint64 lastUsed = 0;
        std::vector<Entry> entries;
    };

    qsizetype bytesHeldLocked() const;
    void dropLeastRecentlyUsedEntries();
    void dropIdleTeams();

    const Limits limits_;
    mutable std::mutex mutex_;
    QHash<QString, Team> teams_;
    quint64 clock_ = 0;  // one tick per find, keep and change
    // The latest change of the teams no longer remembered: a build under way for one of them began
    // before it only if its moment is older.
    quint64 forgottenChangesUpTo_ = 0;
};

}  // namespace kaplo::teamserver
