#pragma once

#include "Models/DeskModels.h"
#include "Sync/TeamAPIRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Which local records the team owns, and what the team's snapshot takes away. Pure functions; the merge
// in MailStore calls them and carries out what they decide.
namespace kaplo::teamMerge {

// The identifiers of the shared records one snapshot of a team held, kind by kind. A record that never
// came from the team (a desk of this machine alone, a change still on its way to the server) is in none
// of them, so that the team's snapshot never takes it away.
struct SharedRecordIDs {
    QString orgID;
    QSet<QString> desks;
    QSet<QString> workspaces;
    QSet<QString> trays;
    QSet<QString> routingRules;
    QSet<QString> signatures;

    bool operator==(const SharedRecordIDs&) const = default;
};

[[nodiscard]] SharedRecordIDs sharedRecordIDs(const TeamSyncPayload& snapshot, const QString& orgID);

// The records the team held before and no longer holds: the admin deleted them, or the user left the
// desk they belong to. Nothing when `before` speaks of another team.
[[nodiscard]] SharedRecordIDs withdrawn(const SharedRecordIDs& before, const SharedRecordIDs& now);

// The stored form, compact JSON; reading gives none for anything unreadable, which then counts as a
// first snapshot.
[[nodiscard]] QByteArray encoded(const SharedRecordIDs& ids);
[[nodiscard]] std::optional<SharedRecordIDs> decodedSharedRecordIDs(const QByteArray& stored);

// A team member's row on one desk. The cache keeps a member on one desk only, and every machine of the
// team names the row alike, so that an assignment made on one is understood on the others.
[[nodiscard]] QString teamDeskMemberID(const QString& deskID, const QString& userID);

// What the merge does to the members of the desks.
struct DeskMemberPlan {
    // Written as they stand: every team member on every desk of the snapshot. The server does not say
    // which of its desks a member sees; an admin sees all.
    QList<DeskMember> save;
    // Rows that go: on a team desk, whoever the team does not list there, the placeholder "Me" of a desk
    // made on this machine among them (the user's team row stands for them); on any other desk, the
    // team's members that earlier versions wrote there.
    QList<DeskMember> retire;
};

// `localMembers` are the stored members of every local desk, by desk.
[[nodiscard]] DeskMemberPlan deskMemberPlan(const TeamSyncPayload& snapshot,
    const QHash<QString, QList<DeskMember>>& localMembers, const QString& currentUserID);

}  // namespace kaplo::teamMerge
