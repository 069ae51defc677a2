// Which local records the team owns: what a snapshot takes away, how that memory is stored, and who
// the team puts on which desk.

#include "State/TeamSharedRecords.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using teamMerge::SharedRecordIDs;

TeamSyncPayload snapshot(const QList<QString>& deskIDs, const QList<QString>& memberIDs)
{
    TeamSyncPayload payload;
    for (const QString& id : deskIDs)
        payload.desks.append(Desk { id, id, "house", "#000000", true, 1 });
    for (const QString& id : memberIDs)
        payload.members.append(TeamMemberSummary { id, "Name " + id, id + "@example.com", TeamRole::member });
    return payload;
}

TEST(TeamSharedRecordsTest, WhatASnapshotNoLongerHoldsIsWithdrawnWithinOneTeamOnly)
{
    const SharedRecordIDs before { "org-1", { "desk_a", "desk_b" }, { "ws_1" }, { "desk_a::tray_1" },
        { "rule_1", "rule_2" }, { "sig_1" } };
    const SharedRecordIDs now { "org-1", { "desk_a" }, { "ws_1" }, {}, { "rule_2", "rule_3" }, { "sig_1" } };
    EXPECT_EQ(teamMerge::withdrawn(before, now),
        (SharedRecordIDs { "org-1", { "desk_b" }, {}, { "desk_a::tray_1" }, { "rule_1" }, {} }));
    // Another team's records are not this one's to take away.
    const SharedRecordIDs otherTeam { "org-2", {}, {}, {}, {}, {} };
    EXPECT_EQ(teamMerge::withdrawn(before, otherTeam), otherTeam);
}

TEST(TeamSharedRecordsTest, TheRememberedRecordsReadBackAndAnythingElseReadsAsNone)
{
    const SharedRecordIDs ids { "org-1", { "desk_a" }, { "ws_1", "ws_2" }, { "desk_a::tray_1" }, {},
        { "sig" } };
    EXPECT_EQ(teamMerge::decodedSharedRecordIDs(teamMerge::encoded(ids)), ids);
    for (const char* stored :
        { "", "[]", "{\"orgID\":\"org-1\"}", "{\"orgID\":1,\"desks\":[]}", "not json" }) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(teamMerge::decodedSharedRecordIDs(stored), std::nullopt);
    }
}

TEST(TeamSharedRecordsTest, TheTeamIsOnEveryTeamDeskAndOnNoOtherDesk)
{
    const TeamSyncPayload team = snapshot({ "desk_team" }, { "u-ann", "u-bob" });
    const QHash<QString, QList<DeskMember>> local {
        // A private desk that an earlier version filled with the team while it was active.
        { "desk_solo",
            { DeskMember { "me::desk_solo", "desk_solo", "Me", "", true },
                DeskMember { "u-bob", "desk_solo", "Bob", "", true },
                DeskMember { "u-ann", "desk_solo", "Ann", "", false },
                DeskMember { "LOCAL-TEAMMATE", "desk_solo", "Cy", "", false } } },
        // The team desk as saving it left it, with a member the team no longer has.
        { "desk_team",
            { DeskMember { "me::desk_team", "desk_team", "Me", "", true },
                DeskMember { "desk_team::u-gone", "desk_team", "Gone", "", false } } },
    };
    const teamMerge::DeskMemberPlan plan = teamMerge::deskMemberPlan(team, local, "u-bob");
    EXPECT_EQ(plan.save,
        (QList<DeskMember> {
            DeskMember { "desk_team::u-ann", "desk_team", "Name u-ann", "u-ann@example.com", false },
            DeskMember { "desk_team::u-bob", "desk_team", "Name u-bob", "u-bob@example.com", true } }));
    QStringList retired;
    for (const DeskMember& member : plan.retire)
        retired.append(member.id);
    retired.sort();
    EXPECT_EQ(retired, QStringList({ "desk_team::u-gone", "me::desk_team", "u-ann", "u-bob" }));
}

}  // namespace
}  // namespace kaplo
