// The team's snapshot is the truth for what the team shares: two real client stores, each over its own
// cache, against the real team server program on either of its stores. An admin's deletions reach a
// member's machine (also one that was closed meanwhile), a member's own changes to shared records are
// refused before anything changes, and a member's private desk stays private.

#include "State/MailStore.h"
#include "State/TeamSupport.h"
#include "Sync/TeamSyncClient.h"
#include "TeamServer/TeamClientsEndToEnd.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TeamServerProcess.h"
#include "support/TemporaryPostgresDatabase.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kaplo {
namespace {

using test::expectOk;
using test::MailStoreHarness;
using test::TeamBackend;
using test::TeamServerProcess;
using test::TemporaryPostgresDatabase;

template <typename Record> bool holds(const QList<Record>& records, const QString& id)
{
    return std::any_of(
        records.cbegin(), records.cend(), [&](const Record& record) { return record.id == id; });
}

template <typename Record> Record named(const QList<Record>& records, const QString& name)
{
    const auto found = std::find_if(
        records.cbegin(), records.cend(), [&](const Record& record) { return record.name == name; });
    EXPECT_NE(found, records.cend()) << name.toStdString();
    return found == records.cend() ? Record {} : *found;
}

class TeamSharedRecords : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        server_.emplace(test::teamServerArguments(GetParam(), database_));
    }

    // Ann starts the team and shares a desk with a tray, a rule, a signature and a workspace; Bob, who
    // keeps a private desk of his own, joins it by invite.
    void shareADeskWithBob()
    {
        MailStore& a = ann.store();
        expectOk(test::await(a.teamRegister(server_->url(), "Ann", "ann@example.com", "correct horse",
            QStringLiteral("Acme"), std::nullopt)));
        test::await(a.createDesk("Billing", "doc.text.fill", "#D97706", true));
        deskID = a.activeDeskID();
        test::await(a.addCustomTray("Invoices", "tray", "#2563EB"));
        trayID = named(a.trays(), "Invoices").id;
        ruleID = QStringLiteral("rule_billing");
        test::await(a.saveRoutingRule(
            RoutingRule::make(ruleID, deskID, QStringLiteral("@supplier.example"),
                CorrespondenceEnvironment::desk, trayID, std::nullopt, fixtures::at(1'700'000'000)),
            false));
        EmailSignature signature;
        signature.id = QStringLiteral("sig_billing");
        signature.title = QStringLiteral("Billing");
        signature.deskID = deskID;
        signature.fullName = QStringLiteral("Acme Billing");
        expectOk(test::await(a.saveSignature(signature)));
        test::await(a.addWorkspace("Clients", "briefcase", "#0D9488"));
        workspaceID = named(a.workspaces(), "Clients").id;

        MailStore& b = bob.store();
        test::await(b.createDesk("Solo", "house", "#059669", false));
        privateDeskID = b.activeDeskID();
        const auto invited
            = test::await(a.teamCreateInvite("bob@example.com", "Bob", TeamRole::member, { deskID }));
        expectOk(invited);
        ASSERT_TRUE(invited.value);
        expectOk(test::await(b.teamRegister(
            server_->url(), "Bob", "bob@example.com", "bobs horse", std::nullopt, invited.value->code)));
        ASSERT_TRUE(b.teamSession());
        ASSERT_TRUE(holds(bob.database().loadDesks(), deskID));
    }

    std::optional<TemporaryPostgresDatabase> database_;
    std::optional<TeamServerProcess> server_;
    MailStoreHarness ann { test::quickTeamTimings() };
    MailStoreHarness bob { test::quickTeamTimings() };
    QString deskID;
    QString trayID;
    QString ruleID;
    QString workspaceID;
    QString privateDeskID;
};

TEST_P(TeamSharedRecords, WhatTheAdminDeletesLeavesTheMembersMachine)
{
    shareADeskWithBob();
    MailStore& a = ann.store();
    MailDatabase& bobs = bob.database();

    // A new shared desk brings its built-in trays to the server, not only the custom one.
    const TeamSyncPayload shared = TeamSyncClient::fetchSync(*a.teamSession());
    const auto onDesk = std::count_if(shared.trays.cbegin(), shared.trays.cend(),
        [&](const DeskTray& tray) { return tray.deskID == deskID; });
    EXPECT_EQ(onDesk, 6);
    EXPECT_EQ(std::count_if(shared.trays.cbegin(), shared.trays.cend(),
                  [&](const DeskTray& tray) { return tray.deskID == deskID && tray.isSystem; }),
        5);

    ASSERT_TRUE(holds(bobs.loadTrays(deskID), trayID));
    ASSERT_TRUE(holds(bobs.loadRoutingRules(deskID), ruleID));
    ASSERT_TRUE(holds(bobs.loadSignatures(), QStringLiteral("sig_billing")));

    // The tray, the rule and the signature, each deleted by Ann, leave Bob's cache and lists.
    test::await(a.deleteCustomTray(named(a.trays(), "Invoices")));
    test::await(a.deleteRoutingRule(a.routingRules().first()));
    test::await(a.deleteSignature(a.signatures().first()));
    EXPECT_TRUE(test::waitUntil([&] {
        return !holds(bobs.loadTrays(deskID), trayID) && bobs.loadRoutingRules(deskID).isEmpty()
            && !holds(bobs.loadSignatures(), QStringLiteral("sig_billing"));
    }));
    // The lists follow once the merge that removed them reloads them.
    EXPECT_TRUE(test::waitUntil([&] {
        return bob.store().routingRules().isEmpty()
            && !holds(bob.store().signatures(), QStringLiteral("sig_billing"));
    }));
    EXPECT_EQ(bobs.loadTrays(deskID).size(), 5) << "the built-in trays stay";
    EXPECT_TRUE(holds(bobs.loadDesks(), deskID));

    // Bob looks at the shared desk when Ann deletes it: it goes, and his window moves to a desk he has.
    bob.store().switchDesk(deskID);
    ASSERT_TRUE(test::waitUntil([&] { return bob.store().activeDeskID() == deskID; }));
    test::await(a.deleteDesk(named(a.desks(), "Billing")));
    EXPECT_TRUE(test::waitUntil([&] { return !holds(bobs.loadDesks(), deskID); }));
    EXPECT_TRUE(test::waitUntil([&] { return bob.store().activeDeskID() != deskID; }));
    EXPECT_FALSE(holds(bob.store().desks(), deskID));
    // Only what came from the team went: Bob's private desk stays, private.
    const QList<Desk> left = bobs.loadDesks();
    ASSERT_TRUE(holds(left, privateDeskID));
    EXPECT_FALSE(named(left, "Solo").isShared);
    EXPECT_TRUE(holds(bobs.loadWorkspaces(), workspaceID));
}

TEST_P(TeamSharedRecords, ADeskDeletedWhileTheMembersClientWasClosedGoesAtItsNextMerge)
{
    shareADeskWithBob();
    const TeamSession bobsSession = *bob.store().teamSession();
    bob.destroyStore();
    test::await(ann.store().deleteDesk(named(ann.store().desks(), "Billing")));
    // The deletion reaches the server by Ann's outbox, after the call has returned.
    ASSERT_TRUE(test::waitUntil([&] { return ann.store().teamOutboxItems().isEmpty(); }));

    bob.restart();
    bob.store().setTeamSession(bobsSession);
    test::await(bob.store().syncTeamStateFromServer());
    EXPECT_FALSE(holds(bob.database().loadDesks(), deskID));
    EXPECT_TRUE(holds(bob.database().loadDesks(), privateDeskID));
}

TEST_P(TeamSharedRecords, AMembersChangeToASharedRecordIsRefusedBeforeAnythingChanges)
{
    shareADeskWithBob();
    MailStore& b = bob.store();
    b.switchDesk(deskID);
    ASSERT_TRUE(test::waitUntil([&] { return b.activeDeskID() == deskID && holds(b.trays(), trayID); }));
    ASSERT_TRUE(test::waitUntil([&] { return holds(b.workspaces(), workspaceID); }));
    const TeamSyncPayload before = TeamSyncClient::fetchSync(*ann.store().teamSession());
    const QList<DeskTray> trays = bob.database().loadTrays(deskID);
    const QList<Desk> desks = bob.database().loadDesks();
    const QList<RoutingRule> rules = bob.database().loadRoutingRules(std::nullopt);
    const QList<EmailSignature> signatures = bob.database().loadSignatures();
    const QList<BusinessWorkspace> workspaces = bob.database().loadWorkspaces();

    const Desk desk = named(b.desks(), "Billing");
    const DeskTray tray = named(b.trays(), "Invoices");
    const RoutingRule rule = b.routingRules().first();
    const EmailSignature signature = b.signatures().first();
    const BusinessWorkspace workspace = named(b.workspaces(), "Clients");
    EXPECT_FALSE(b.canEdit(desk));
    EXPECT_FALSE(b.canEdit(tray));
    EXPECT_FALSE(b.canEdit(rule));
    EXPECT_FALSE(b.canEdit(signature));
    EXPECT_FALSE(b.canEdit(workspace));
    EXPECT_FALSE(b.canAddTo(deskID));
    EXPECT_TRUE(b.canAddTo(privateDeskID));

    const struct {
        const char* name;
        std::function<QCoro::Task<>()> change;
    } changes[] = {
        { "rename the tray", [&] { return b.updateTray(tray, "Mine", "tray", "#000000"); } },
        { "delete the tray", [&] { return b.deleteCustomTray(tray); } },
        { "add a tray to the desk", [&] { return b.addCustomTray("Extra", "tray", "#000000"); } },
        { "rename the desk", [&] { return b.updateDesk(desk, "Mine", "house", "#000000", true); } },
        { "make the desk private", [&] { return b.updateDesk(desk, "Billing", "house", "#000000", false); } },
        { "delete the desk", [&] { return b.deleteDesk(desk); } },
        { "change the rule", [&] { return b.saveRoutingRule(rule, true); } },
        { "delete the rule", [&] { return b.deleteRoutingRule(rule); } },
        { "delete the signature", [&] { return b.deleteSignature(signature); } },
        { "rename the workspace", [&] { return b.updateWorkspace(workspace, "Mine", "tag", "#000000"); } },
        { "delete the workspace", [&] { return b.deleteWorkspace(workspace); } },
        { "share a new desk", [&] { return b.createDesk("Shared Too", "house", "#000000", true); } },
    };
    for (const auto& row : changes) {
        SCOPED_TRACE(row.name);
        b.setBannerError(std::nullopt);
        test::await(row.change());
        EXPECT_EQ(b.bannerError(), MailStore::teamAdminOnlyMessage());
    }
    EXPECT_EQ(test::resultOf(b.saveSignature(signature)), false);

    EXPECT_EQ(bob.database().loadTrays(deskID), trays);
    EXPECT_EQ(bob.database().loadDesks(), desks);
    EXPECT_EQ(bob.database().loadRoutingRules(std::nullopt), rules);
    EXPECT_EQ(bob.database().loadSignatures(), signatures);
    EXPECT_EQ(bob.database().loadWorkspaces(), workspaces);
    const TeamSyncPayload after = TeamSyncClient::fetchSync(*ann.store().teamSession());
    EXPECT_EQ(after.desks, before.desks);
    EXPECT_EQ(after.trays, before.trays);
    EXPECT_EQ(after.routingRules, before.routingRules);
    EXPECT_EQ(after.signatures, before.signatures);
    EXPECT_EQ(after.workspaces, before.workspaces);

    // His own private desk is his to change.
    b.switchDesk(privateDeskID);
    ASSERT_TRUE(test::waitUntil([&] { return b.activeDeskID() == privateDeskID; }));
    b.setBannerError(std::nullopt);
    test::await(b.addCustomTray("Receipts", "tray", "#000000"));
    EXPECT_EQ(b.bannerError(), std::nullopt);
    EXPECT_EQ(named(b.trays(), "Receipts").deskID, privateDeskID);
}

// Members belong to the team's desks, never to a desk of this machine alone: Bob's private desk keeps
// him alone after every merge, whichever desk was active, and the shared desk lists the team once each.
TEST_P(TeamSharedRecords, AMembersPrivateDeskStaysHisAlone)
{
    shareADeskWithBob();
    MailStore& b = bob.store();
    ASSERT_EQ(b.activeDeskID(), privateDeskID);
    test::await(b.syncTeamStateFromServer());

    const QList<DeskMember> own = bob.database().loadDeskMembers(privateDeskID);
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own.first().isCurrentUser);
    EXPECT_EQ(b.deskMembers(), own);

    QStringList names;
    for (const DeskMember& member : bob.database().loadDeskMembers(deskID))
        names.append(member.name + (member.isCurrentUser ? QStringLiteral(" (me)") : QString()));
    EXPECT_EQ(names, QStringList({ "Bob (me)", "Ann" }));
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamSharedRecords, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo
