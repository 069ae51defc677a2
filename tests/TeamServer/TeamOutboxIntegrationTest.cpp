// The team outbox and the end of a team's access, through two real client stores against the real team
// server program on either of its stores: a change made while the server is away arrives once it is back
// (after a restart of the client too), a refused change is undone with the server's reason, a member whose
// session ends loses the team's desks, mailboxes and passwords, and an account shared after it was added
// reaches the member.

#include "State/MailStore.h"
#include "State/TeamSupport.h"
#include "Storage/KeychainStore.h"
#include "Sync/TeamSyncClient.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/TeamServerProcess.h"
#include "support/TemporaryPostgresDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::MailStoreHarness;
using test::TeamBackend;
using test::TeamServerProcess;
using test::TemporaryPostgresDatabase;

const QUuid mailboxID { QStringLiteral("{0F4C4D0A-3B9E-4C55-8E0B-6C1F2B7A9D31}") };

MailStoreTimings quickTimings()
{
    MailStoreTimings timings;
    timings.teamEvents.waitAfterRefusal = 100ms;
    timings.teamEvents.waitAfterFailure = 100ms;
    return timings;
}

// A mailbox on this machine where nothing listens: the member's copy may try it without leaving loopback.
IMAPAccount mailbox(const QString& deskID, CorrespondenceVisibility visibility)
{
    return IMAPAccount::make(mailboxID, QStringLiteral("Support"), QStringLiteral("support@example.com"),
        QStringLiteral("127.0.0.1"), 1, IMAPSecurityMode::tls, QStringLiteral("support"),
        QStringLiteral("127.0.0.1"), 1, IMAPSecurityMode::tls, MailAuthMethod::password, deskID, visibility,
        fixtures::at(1'700'000'000));
}

bool hasTray(MailStoreHarness& harness, const QString& deskID, const QString& name)
{
    const QList<DeskTray> trays = harness.database().loadTrays(deskID);
    return std::any_of(trays.begin(), trays.end(), [&](const DeskTray& tray) { return tray.name == name; });
}

bool hasDesk(MailStoreHarness& harness, const QString& deskID)
{
    const QList<Desk> desks = harness.database().loadDesks();
    return std::any_of(desks.begin(), desks.end(), [&](const Desk& desk) { return desk.id == deskID; });
}

bool hasAccount(MailStoreHarness& harness, const QUuid& id)
{
    const QList<IMAPAccount> accounts = harness.database().loadAccounts();
    return std::any_of(
        accounts.begin(), accounts.end(), [&](const IMAPAccount& account) { return account.id == id; });
}

bool bannerSays(MailStore& store, const QString& words)
{
    return std::any_of(store.notices().cbegin(), store.notices().cend(),
        [&](const MailStore::Notice& notice) { return notice.text.contains(words); });
}

std::string noticesOf(MailStore& store)
{
    QStringList texts;
    for (const MailStore::Notice& notice : store.notices())
        texts.append(notice.text);
    return texts.join(QStringLiteral(" | ")).toStdString();
}

template <typename T> void expectOk(const test::Awaited<T>& awaited)
{
    try {
        if (awaited.error)
            std::rethrow_exception(awaited.error);
    } catch (const MailError& error) {
        FAIL() << error.userMessage().toStdString();
    }
}

// How a member's access to the team ends.
enum class AccessEnd { removedByTheAdmin, passwordResetElsewhere };

class TeamOutboxEndToEnd : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        arguments_ = test::teamServerArguments(GetParam(), database_);
        server_.emplace(arguments_);
    }

    // Ann starts the team with a shared desk; Bob joins it as a member. Returns the desk.
    QString startTeam(TeamRole bobsRole = TeamRole::member)
    {
        MailStore& a = ann.store();
        expectOk(test::await(a.teamRegister(server().url(), "Ann", "ann@example.com", "correct horse",
            QStringLiteral("Acme"), std::nullopt)));
        test::await(a.createDesk("Support", "doc.text", "#10B981", true));
        const QString deskID = a.activeDeskID();
        const auto invited = test::await(a.teamCreateInvite("bob@example.com", "Bob", bobsRole, { deskID }));
        expectOk(invited);
        expectOk(test::await(bob.store().teamRegister(server().url(), "Bob", "bob@example.com", "bobs horse",
            std::nullopt, invited.value ? invited.value->code : QString())));
        EXPECT_TRUE(test::waitUntil([&] { return hasDesk(bob, deskID); }));
        EXPECT_TRUE(test::waitUntil([&] { return a.teamOutboxItems().isEmpty(); }));
        return deskID;
    }

    TeamServerProcess& server() { return *server_; }
    void expectAccessToEnd(AccessEnd end);

    std::optional<TemporaryPostgresDatabase> database_;
    QStringList arguments_;
    std::optional<TeamServerProcess> server_;
    MailStoreHarness ann { quickTimings() };
    MailStoreHarness bob { quickTimings() };
};

TEST_P(TeamOutboxEndToEnd, AChangeMadeWhileTheServerIsAwayArrivesOnceItIsBackAcrossARestartOfTheClient)
{
    const QString deskID = startTeam();
    MailStore* a = &ann.store();

    server().stop();
    test::await(a->addCustomTray("Refunds", "tray", "#000000"));
    EXPECT_TRUE(hasTray(ann, deskID, "Refunds")) << "the change stands here at once";
    ASSERT_TRUE(test::waitUntil([&] { return a->teamConnection() == MailStore::TeamConnection::away; }));
    ASSERT_EQ(a->teamOutboxItems().size(), 1);
    EXPECT_EQ(a->teamOutboxItems().at(0).kind, TeamRecordKind::tray);
    EXPECT_TRUE(test::waitUntil([&] { return a->teamOutboxItems().value(0).attempts >= 1; }));

    // The program ends and starts again while the server is still away: the change is still waiting.
    ann.restart();
    a = &ann.store();
    test::await(a->bootstrap());
    ASSERT_EQ(a->teamOutboxItems().size(), 1);
    test::await(a->addCustomTray("Disputes", "tray", "#000000"));
    EXPECT_EQ(a->teamOutboxItems().size(), 2);

    server().restart();
    EXPECT_TRUE(test::waitUntil([&] { return a->teamOutboxItems().isEmpty(); }));
    EXPECT_EQ(a->teamConnection(), MailStore::TeamConnection::connected);
    EXPECT_TRUE(test::waitUntil([&] {
        return hasTray(bob, deskID, "Refunds") && hasTray(bob, deskID, "Disputes");
    })) << "the member has both trays";
    // The list forgets an acknowledged change first; the cache, which may be storing mail, a moment later.
    EXPECT_TRUE(test::waitUntil([&] { return ann.database().loadTeamOutbox().isEmpty(); }));
}

TEST_P(TeamOutboxEndToEnd, ARefusedChangeIsUndoneHereWithTheServersReason)
{
    const QString deskID = startTeam(TeamRole::admin);
    MailStore& a = ann.store();
    test::await(a.addCustomTray("Refunds", "tray", "#000000"));
    ASSERT_TRUE(test::waitUntil([&] { return a.teamOutboxItems().isEmpty(); }));
    const DeskTray refunds = *std::find_if(
        a.trays().cbegin(), a.trays().cend(), [](const DeskTray& tray) { return tray.name == "Refunds"; });

    // Ann renames the tray while her server is away. Meanwhile another admin, on another server process
    // over the same data, makes her a member: her client cannot have heard of it when the change goes.
    server().stop();
    test::await(a.updateTray(refunds, "Returns", refunds.iconName, refunds.colorHex));
    ASSERT_TRUE(test::waitUntil([&] { return a.teamConnection() == MailStore::TeamConnection::away; }));
    ASSERT_EQ(a.teamOutboxItems().size(), 1);
    {
        const TeamServerProcess elsewhere(arguments_, server().dataFolder());
        TeamSession bobElsewhere = *bob.store().teamSession();
        bobElsewhere.serverURL = elsewhere.url();
        TeamSyncClient::updateMemberRole(bobElsewhere, a.teamSession()->user.id, TeamRole::member);
    }
    server().restart();
    EXPECT_TRUE(test::waitUntil([&] { return bannerSays(a, "Only a team admin can do this."); }))
        << noticesOf(a);
    EXPECT_TRUE(bannerSays(a, "the tray “Returns”"));
    EXPECT_TRUE(test::waitUntil([&] { return hasTray(ann, deskID, "Refunds"); }));
    EXPECT_FALSE(hasTray(ann, deskID, "Returns"));
    EXPECT_TRUE(test::waitUntil([&] {
        return std::any_of(a.trays().cbegin(), a.trays().cend(),
            [](const DeskTray& tray) { return tray.name == "Refunds"; });
    }));
    EXPECT_TRUE(a.teamOutboxItems().isEmpty());
    EXPECT_TRUE(ann.database().loadTeamOutbox().isEmpty());
    EXPECT_TRUE(hasTray(bob, deskID, "Refunds")) << "the team still has the tray as it was";
}

// Removed by the admin, or signed out by a password reset on another computer: either way the server no
// longer takes the member's token, and the member's computer keeps nothing of the team.
void TeamOutboxEndToEnd::expectAccessToEnd(AccessEnd end)
{
    const QString deskID = startTeam();
    MailStore& a = ann.store();
    MailStore& b = bob.store();
    TeamSyncClient::upsertAccount(*a.teamSession(), mailbox(deskID, CorrespondenceVisibility::sharedOnDesk),
        QStringLiteral("mailbox secret"));
    // Bob's stream may have opened after the change: his merge fetches it all the same.
    test::await(b.syncTeamStateFromServer());
    // The merge writes the row before the password.
    ASSERT_TRUE(test::waitUntil([&] {
        return hasAccount(bob, mailboxID)
            && bob.secrets().loadPassword(mailboxID) == QStringLiteral("mailbox secret");
    }));

    if (end == AccessEnd::removedByTheAdmin) {
        // Ann's own copy of the shared mailbox: her notice names it.
        ann.database().saveAccount(mailbox(deskID, CorrespondenceVisibility::sharedOnDesk));
        test::await(a.syncTeamStateFromServer());
        const auto member = std::find_if(a.teamMembers().cbegin(), a.teamMembers().cend(),
            [](const TeamMemberSummary& listed) { return listed.email == "bob@example.com"; });
        ASSERT_NE(member, a.teamMembers().cend());
        test::await(a.teamRemoveMember(*member));
        EXPECT_TRUE(bannerSays(a, "support@example.com"));
        EXPECT_TRUE(bannerSays(a, "Change those passwords"));
    } else {
        const QString code = server().command({ "reset-code", "bob@example.com" });
        (void)TeamSyncClient::resetPassword(server().url(), "bob@example.com", code, "bobs new horse");
        // A change of the team reaches Bob's stream, whose merge meets the ended session if the stream
        // did not first.
        test::await(a.addCustomTray("Wake", "tray", "#000000"));
    }

    EXPECT_TRUE(test::waitUntil([&] { return !b.teamSession(); }));
    EXPECT_EQ(b.teamConnection(), MailStore::TeamConnection::signedOut);
    EXPECT_TRUE(bannerSays(b, "You were signed out of the team server"));
    EXPECT_TRUE(test::waitUntil([&] { return !hasDesk(bob, deskID) && !hasAccount(bob, mailboxID); }));
    EXPECT_EQ(bob.secrets().loadPassword(mailboxID), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return !bob.teamTokens().load(); }));
    EXPECT_TRUE(hasDesk(ann, deskID)) << "the admin's desk stays hers";
}

TEST_P(TeamOutboxEndToEnd, AMemberRemovedByTheAdminKeepsNothingOfTheTeam)
{
    expectAccessToEnd(AccessEnd::removedByTheAdmin);
}

TEST_P(TeamOutboxEndToEnd, AMemberWhosePasswordWasResetElsewhereKeepsNothingOfTheTeam)
{
    expectAccessToEnd(AccessEnd::passwordResetElsewhere);
}

TEST_P(TeamOutboxEndToEnd, AnAccountSharedAfterItWasAddedReachesTheMember)
{
    MailStore& a = ann.store();
    // The README's order: the mailbox first, the team after.
    ann.database().saveAccount(mailbox(QStringLiteral("default"), CorrespondenceVisibility::privateOnly));
    ann.secrets().savePassword(
        QStringLiteral("mailbox secret"), mailbox("default", CorrespondenceVisibility::privateOnly));
    const QString deskID = startTeam();
    test::await(a.syncTeamStateFromServer());
    ASSERT_TRUE(std::any_of(a.accounts().cbegin(), a.accounts().cend(),
        [](const IMAPAccount& account) { return account.id == mailboxID; }));
    EXPECT_FALSE(hasAccount(bob, mailboxID));

    // "Shared on Desk" on the shared desk.
    IMAPAccount account = *std::find_if(a.accounts().cbegin(), a.accounts().cend(),
        [](const IMAPAccount& listed) { return listed.id == mailboxID; });
    test::await(a.updateAccountRouting(account, deskID, CorrespondenceVisibility::sharedOnDesk));
    // The merge writes the row before the password, and Ann's outbox forgets the change once the server
    // has acknowledged it, whenever Bob hears of it.
    EXPECT_TRUE(test::waitUntil([&] {
        return hasAccount(bob, mailboxID)
            && bob.secrets().loadPassword(mailboxID) == QStringLiteral("mailbox secret");
    }));
    EXPECT_TRUE(test::waitUntil([&] { return a.teamOutboxItems().isEmpty(); }));
    const QList<SyncedSharedAccount> shared = TeamSyncClient::fetchSync(*a.teamSession()).accounts;
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.at(0).emailAddress, "support@example.com");
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamOutboxEndToEnd, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo
