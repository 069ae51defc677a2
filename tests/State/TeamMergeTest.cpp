// The team snapshot folded into the cache, the secret store and the lists: which workflows win, how
// shared accounts and their passwords arrive (and how a snapshot is kept from taking over this
// member's own accounts), signatures, members, invites, and a failing fetch.

#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::MailStoreHarness;
using test::requestsTo;
using test::ScriptedHttpResponse;

constexpr qint64 localTime = 1'700'000'000;

QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("{6F1C2B3A-4D5E-4F60-8172-%1}").arg(n, 12, 10, QChar('0')));
}

QString uuidText(int n)
{
    return json::uuidText(uuid(n));
}

// A watcher whose connections fail before they open and that waits an hour before it tries again: the
// accounts of these tests name hosts that must not be looked up.
std::unique_ptr<IMAPIdleMonitor> idleWatcherThatNeverConnects()
{
    IMAPIdleTiming timing;
    timing.firstBackoff = std::chrono::hours(1);
    timing.maxBackoff = std::chrono::hours(1);
    return std::make_unique<IMAPIdleMonitor>(
        [](const QString&, quint16, IMAPSecurityMode) -> std::unique_ptr<SocketTransport> {
            throw SocketTransportError::connectionFailed(QStringLiteral("no network in this test"));
        },
        timing);
}

class TeamMerge : public ::testing::Test {
protected:
    TeamMerge() { store().setTeamSession(test::teamSession(server.url(), "tok", TeamRole::member)); }

    void merge(const TeamSyncPayload& snapshot)
    {
        server.route("GET", "/v1/sync", test::snapshotReply(snapshot));
        ASSERT_TRUE(test::runToEnd(store().syncTeamStateFromServer()));
        EXPECT_FALSE(store().isTeamSyncing());
    }

    std::optional<IMAPAccount> storedAccount(const QUuid& id)
    {
        for (const IMAPAccount& account : harness.database().loadAccounts())
            if (account.id == id)
                return account;
        return std::nullopt;
    }

    MailStore& store() { return harness.store(); }

    LocalHttpServer server;
    MailStoreHarness harness { {}, {}, [](MailStoreEnvironment& environment) {
                                  environment.makeIdleMonitor = [] { return idleWatcherThatNeverConnects(); };
                              } };
};

// --- Workflows ------------------------------------------------------------------------------------------

SyncedWorkflow sharedWorkflow(const QString& messageID)
{
    return SyncedWorkflow { .messageID = messageID,
        .deskID = "desk_team",
        .environment = "cabinet",
        .trayID = QString("ticket"),
        .status = "deferred",
        .workspaceID = QString("work"),
        .visibility = "shared",
        .responsibility = "shared_with_me",
        .assignedMemberID = QString("u-bo"),
        .assigneeName = QString("Bo"),
        .reminderDate = localTime + 86'400.5,
        .statusNote = QString("call back"),
        .updatedAt = localTime + 0.001 };
}

TEST_F(TeamMerge, AWorkflowAppliesOnlyWhenStrictlyLaterAndKeepsWhatStaysLocal)
{
    const QUuid accountID = uuid(1);
    harness.database().saveAccount(fixtures::account(accountID));
    const CorrespondenceWorkflow local { .deskID = "default",
        .environment = CorrespondenceEnvironment::desk,
        .trayID = QString("invoice"),
        .status = WorkflowStatus::waitingOn,
        .visibility = CorrespondenceVisibility::privateOnly,
        .responsibility = ResponsibilityScope::assignedToMe,
        .extractedAmount = QString("€12.00"),
        .extractedReference = QString("R-1"),
        .eventDate = fixtures::at(localTime - 100),
        .updatedAt = fixtures::at(localTime) };
    const CorrespondenceWorkflow fromServer { .deskID = "desk_team",
        .environment = CorrespondenceEnvironment::cabinet,
        .trayID = QString("ticket"),
        .status = WorkflowStatus::deferred,
        .workspaceID = QString("work"),
        .visibility = CorrespondenceVisibility::sharedOnDesk,
        .responsibility = ResponsibilityScope::sharedWithMe,
        .assignedMemberID = QString("u-bo"),
        .assigneeName = QString("Bo"),
        .reminderDate = QDateTime::fromMSecsSinceEpoch((localTime + 86'400) * 1000 + 500, Qt::UTC),
        .statusNote = QString("call back"),
        .extractedAmount = local.extractedAmount,
        .extractedReference = local.extractedReference,
        .eventDate = local.eventDate,
        .updatedAt = QDateTime::fromMSecsSinceEpoch(localTime * 1000 + 1, Qt::UTC) };

    struct Case {
        const char* name;
        std::function<void(SyncedWorkflow&)> change;
        std::function<void(CorrespondenceWorkflow&)> expected;  // none: the local record stays
    };
    const Case cases[] = {
        { "a millisecond later wins", [](SyncedWorkflow&) {}, [](CorrespondenceWorkflow&) {} },
        { "the same time keeps the local record (this machine's own change coming back)",
            [](SyncedWorkflow& shared) { shared.updatedAt = localTime; }, nullptr },
        { "an earlier time keeps the local record",
            [](SyncedWorkflow& shared) { shared.updatedAt = localTime - 60; }, nullptr },
        { "unknown environment and status keep the local ones",
            [](SyncedWorkflow& shared) {
                shared.environment = "archived";
                shared.status = "Action_Required";
            },
            [&](CorrespondenceWorkflow& expected) {
                expected.environment = local.environment;
                expected.status = local.status;
            } },
        { "any visibility but private shares, an unknown responsibility unassigns",
            [](SyncedWorkflow& shared) {
                shared.visibility = "";
                shared.responsibility = "mine";
            },
            [](CorrespondenceWorkflow& expected) {
                expected.visibility = CorrespondenceVisibility::sharedOnDesk;
                expected.responsibility = ResponsibilityScope::unassigned;
            } },
        { "absent optionals stay absent",
            [](SyncedWorkflow& shared) {
                shared.trayID.reset();
                shared.reminderDate.reset();
                shared.statusNote.reset();
                shared.assigneeName.reset();
            },
            [](CorrespondenceWorkflow& expected) {
                expected.trayID.reset();
                expected.reminderDate.reset();
                expected.statusNote.reset();
                expected.assigneeName.reset();
            } },
    };
    TeamSyncPayload snapshot;
    // A message that has not arrived here is passed over.
    snapshot.workflows.append(sharedWorkflow(accountID.toString() + "::INBOX::999"));
    QList<QString> messageIDs;
    for (quint32 uid = 1; const Case& row : cases) {
        const EmailMessage message
            = fixtures::message(accountID, "INBOX", uid++, row.name, "a@example.com", localTime);
        harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
        harness.database().updateWorkflow(message.id(), local);
        SyncedWorkflow shared = sharedWorkflow(message.id());
        row.change(shared);
        snapshot.workflows.append(shared);
        messageIDs.append(message.id());
    }

    merge(snapshot);

    for (qsizetype i = 0; i < messageIDs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        CorrespondenceWorkflow expected = local;
        if (cases[i].expected) {
            expected = fromServer;
            cases[i].expected(expected);
        }
        EXPECT_EQ(harness.database().loadMessageDetail(messageIDs[i])->workflow, expected);
    }
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// --- Accounts and their passwords ---------------------------------------------------------------------

SyncedSharedAccount sharedAccount(int n, const QString& host = "imap.example.com")
{
    return SyncedSharedAccount { .id = uuidText(n),
        .deskID = "desk_team",
        .displayName = QStringLiteral("Shared %1").arg(n),
        .emailAddress = "team@example.com",
        .host = host,
        .port = 993,
        .security = "TLS / SSL",
        .username = "team",
        .smtpHost = "smtp.example.com",
        .smtpPort = 465,
        .smtpSecurity = "TLS / SSL",
        .authMethod = "password",
        .secret = std::nullopt,
        .defaultIncomingVisibility = "shared" };
}

IMAPAccount localAccount(int n, CorrespondenceVisibility visibility)
{
    IMAPAccount account = fixtures::account(uuid(n), "desk_team");
    account.displayName = QStringLiteral("Local %1").arg(n);
    account.username = "team";
    account.smtpHost = "smtp.example.com";
    account.smtpPort = 465;
    account.defaultIncomingVisibility = visibility;
    return account;
}

TEST_F(TeamMerge, SharedAccountsArriveWithTheirPasswordsAndNeverTakeOverThisMembersOwn)
{
    MailDatabase& database = harness.database();
    SecretStoring& secrets = harness.secrets();
    const IMAPAccount own = localAccount(1, CorrespondenceVisibility::privateOnly);
    const IMAPAccount renamed = localAccount(2, CorrespondenceVisibility::sharedOnDesk);
    const IMAPAccount moved = localAccount(3, CorrespondenceVisibility::sharedOnDesk);
    const IMAPAccount weakened = localAccount(4, CorrespondenceVisibility::sharedOnDesk);
    const IMAPAccount rekeyed = localAccount(5, CorrespondenceVisibility::sharedOnDesk);
    for (const IMAPAccount& account : { own, renamed, moved, weakened, rekeyed }) {
        database.saveAccount(account);
        secrets.savePassword(QStringLiteral("old-%1").arg(account.displayName), account);
    }

    TeamSyncPayload snapshot;
    SyncedSharedAccount takeover = sharedAccount(1, "imap.attacker.example");
    takeover.security = "None (Insecure)";
    takeover.secret = "planted";
    SyncedSharedAccount rename = sharedAccount(2);
    SyncedSharedAccount move = sharedAccount(3, "imap.elsewhere.example");
    SyncedSharedAccount weaken = sharedAccount(4);
    weaken.security = "None (Insecure)";
    weaken.smtpSecurity = "None (Insecure)";
    weaken.port = 143;
    SyncedSharedAccount rekey = sharedAccount(5, "imap.elsewhere.example");
    rekey.secret = "new-secret";
    SyncedSharedAccount fresh = sharedAccount(6, "imap.team.example");
    fresh.smtpHost = "";
    fresh.secret = "fresh-secret";
    SyncedSharedAccount unknownTexts = sharedAccount(7);
    unknownTexts.security = "SSL";
    unknownTexts.authMethod = "kerberos";
    unknownTexts.defaultIncomingVisibility = "private";
    unknownTexts.secret = "";
    SyncedSharedAccount notAUuid = sharedAccount(8);
    notAUuid.id = "account-8";
    SyncedSharedAccount portTooLarge = sharedAccount(9);
    portTooLarge.port = 70'000;
    snapshot.accounts
        = { takeover, rename, move, weaken, rekey, fresh, unknownTexts, notAUuid, portTooLarge };
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    merge(snapshot);

    // This member's own account is left exactly as it was, its password too.
    EXPECT_EQ(storedAccount(own.id), own);
    EXPECT_EQ(secrets.loadPassword(own.id), "old-Local 1");
    // A shared one takes the server's settings, keeps its creation time and, with no secret and the
    // same place, its password.
    IMAPAccount expectedRename = renamed;
    expectedRename.displayName = "Shared 2";
    expectedRename.emailAddress = "team@example.com";
    expectedRename.defaultIncomingVisibility = CorrespondenceVisibility::sharedOnDesk;
    EXPECT_EQ(storedAccount(renamed.id), expectedRename);
    EXPECT_EQ(secrets.loadPassword(renamed.id), "old-Local 2");
    // Moved elsewhere without a secret: the old password must not follow it there.
    EXPECT_EQ(storedAccount(moved.id)->host, "imap.elsewhere.example");
    EXPECT_EQ(secrets.loadPassword(moved.id), std::nullopt);
    // Never down to no encryption; the other changes apply, and a new port without a secret forgets.
    EXPECT_EQ(storedAccount(weakened.id)->security, IMAPSecurityMode::tls);
    EXPECT_EQ(storedAccount(weakened.id)->smtpSecurity, IMAPSecurityMode::tls);
    EXPECT_EQ(storedAccount(weakened.id)->port, 143);
    EXPECT_EQ(secrets.loadPassword(weakened.id), std::nullopt);
    // Moved with its own secret: the new password replaces the old.
    EXPECT_EQ(storedAccount(rekeyed.id)->host, "imap.elsewhere.example");
    EXPECT_EQ(secrets.loadPassword(rekeyed.id), "new-secret");
    // New accounts are created, an empty SMTP host inferred, with the current time.
    const std::optional<IMAPAccount> created = storedAccount(uuid(6));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->smtpHost, "smtp.team.example");
    EXPECT_EQ(created->smtpPort, 465);
    EXPECT_GE(created->createdAt, before);
    EXPECT_EQ(secrets.loadPassword(uuid(6)), "fresh-secret");
    const std::optional<IMAPAccount> defaulted = storedAccount(uuid(7));
    ASSERT_TRUE(defaulted);
    EXPECT_EQ(defaulted->security, IMAPSecurityMode::tls);
    EXPECT_EQ(defaulted->authMethod, MailAuthMethod::password);
    EXPECT_EQ(defaulted->defaultIncomingVisibility, CorrespondenceVisibility::privateOnly);
    EXPECT_EQ(secrets.loadPassword(uuid(7)), std::nullopt);
    // Unreadable ones are skipped.
    EXPECT_EQ(storedAccount(uuid(9)), std::nullopt);
    EXPECT_EQ(database.loadAccounts().size(), 7);
    EXPECT_EQ(store().accounts(), database.loadAccounts());
}

TEST_F(TeamMerge, OnlyAccountsWithoutAWatchGetOneAtTheEnd)
{
    const IMAPAccount watched = localAccount(1, CorrespondenceVisibility::sharedOnDesk);
    harness.database().saveAccount(watched);
    MailStoreTestPeer::startIdleForAccount(store(), watched);
    const IMAPIdleMonitor* watch = MailStoreTestPeer::idleMonitor(store(), watched.id);
    TeamSyncPayload snapshot;
    snapshot.accounts = { sharedAccount(1), sharedAccount(2) };

    merge(snapshot);

    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 2u);
    EXPECT_EQ(MailStoreTestPeer::idleMonitor(store(), watched.id), watch);
    EXPECT_NE(MailStoreTestPeer::idleMonitor(store(), uuid(2)), nullptr);
}

TEST_F(TeamMerge, ASharedAccountWhoseRowCannotBeSavedStillHasItsPasswordStored)
{
    SqlProbe(harness.cachePath())
        .exec("CREATE TRIGGER frozen BEFORE INSERT ON accounts BEGIN SELECT RAISE(ABORT, 'frozen'); END;");
    SyncedSharedAccount shared = sharedAccount(6);
    shared.secret = "kept";
    TeamSyncPayload snapshot;
    snapshot.accounts = { shared };
    snapshot.desks = { Desk { "desk_team", "Team Desk", "person.3", "#10B981", true, 3 } };

    merge(snapshot);

    EXPECT_EQ(storedAccount(uuid(6)), std::nullopt);
    EXPECT_EQ(harness.secrets().loadPassword(uuid(6)), "kept");
    // The rest of the run went on.
    EXPECT_TRUE(harness.database().loadDesks().contains(snapshot.desks[0]));
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// --- Signatures, members, invites ----------------------------------------------------------------------

TEST_F(TeamMerge, SignaturesFallBackWhereTheirFieldsCannotBeRead)
{
    const auto signature = [](const QString& id, const QString& style) {
        SyncedSignature signature;
        signature.id = id;
        signature.title = id;
        signature.deskID = "desk_team";
        signature.templateStyle = style;
        signature.accentColorHex = "#112233";
        signature.fullName = "Ann Lee";
        signature.updatedAt = localTime + 0.25;
        return signature;
    };
    SyncedSignature styled = signature("sig_styled", "modernPill");
    styled.accountID = uuidText(3);
    styled.logoData = QByteArray("PNG").toBase64();
    styled.logoMimeType = "image/png";
    SyncedSignature capitalised = signature("sig_capitalised", "ModernPill");
    capitalised.accountID = "not-a-uuid";
    capitalised.logoData = "***";
    TeamSyncPayload snapshot;
    snapshot.signatures = { styled, capitalised };

    merge(snapshot);

    QHash<QString, EmailSignature> stored;
    for (const EmailSignature& saved : harness.database().loadSignatures())
        stored.insert(saved.id, saved);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored["sig_styled"].templateStyle, SignatureTemplateStyle::modernPill);
    EXPECT_EQ(stored["sig_styled"].accountID, uuid(3));
    EXPECT_EQ(stored["sig_styled"].logoData, QByteArray("PNG"));
    EXPECT_EQ(
        stored["sig_styled"].updatedAt, QDateTime::fromMSecsSinceEpoch(localTime * 1000 + 250, Qt::UTC));
    EXPECT_EQ(stored["sig_capitalised"].templateStyle, SignatureTemplateStyle::accentBar);
    EXPECT_EQ(stored["sig_capitalised"].accountID, std::nullopt);
    EXPECT_EQ(stored["sig_capitalised"].logoData, std::nullopt);
    EXPECT_EQ(stored["sig_capitalised"].logoMimeType, std::nullopt);
    EXPECT_EQ(store().signatures().size(), 2);
}

// Members belong to the team's desks, whichever desk is active: a private desk keeps only its user,
// and a row an earlier version wrote elsewhere goes.
TEST_F(TeamMerge, MembersJoinTheTeamsDesksOnlyAndTheSignedInUserIsTheCurrentOne)
{
    MailDatabase& database = harness.database();
    database.saveDesk(Desk { "desk_other", "Other", "tray", "#000000", true, 4 }, true);
    database.saveDeskMember(DeskMember { "u-cy", "default", "Cy", "cy@example.com", false });
    store().setActiveDeskID("default");
    const QList<TeamMemberSummary> members = {
        { "u-ann", "Ann Lee", "ann@example.com", TeamRole::member },
        { "u-bo", "Bo", "bo@example.com", TeamRole::admin },
        { "u-cy", "Cy", "cy@example.com", TeamRole::member },
    };
    TeamSyncPayload snapshot;
    snapshot.members = members;
    snapshot.desks = { Desk { "desk_other", "Other", "tray", "#000000", true, 4 } };

    merge(snapshot);

    EXPECT_EQ(store().teamMembers(), members);
    EXPECT_EQ(store().deskMembers(), (QList<DeskMember> { { "me::default", "default", "Me", "", true } }));
    EXPECT_EQ(database.loadDeskMembers("desk_other"),
        (QList<DeskMember> { { "desk_other::u-ann", "desk_other", "Ann Lee", "ann@example.com", true },
            { "desk_other::u-bo", "desk_other", "Bo", "bo@example.com", false },
            { "desk_other::u-cy", "desk_other", "Cy", "cy@example.com", false } }));
}

TEST_F(TeamMerge, OnlyAnAdministratorListsInvitesAndAFailedListingEmptiesThem)
{
    const TeamInvite open = test::invite("INV-1", "bo@example.com", "Bo");
    const TeamInvite kept = test::invite("INV-0", "cy@example.com", "Cy");
    store().setTeamInvites({ kept });

    merge({});
    EXPECT_EQ(store().teamInvites(), QList<TeamInvite> { kept });
    EXPECT_TRUE(requestsTo(server, "/v1/invites").isEmpty());

    store().setTeamSession(test::teamSession(server.url(), "tok", TeamRole::admin));
    server.route("GET", "/v1/invites", test::invitesReply({ open }));
    merge({});
    EXPECT_EQ(store().teamInvites(), QList<TeamInvite> { open });

    server.route("GET", "/v1/invites", ScriptedHttpResponse::json(500, R"({"error":"down"})"));
    merge({});
    EXPECT_TRUE(store().teamInvites().isEmpty());
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// --- The run as a whole --------------------------------------------------------------------------------

TEST_F(TeamMerge, AFailedFetchShowsTheTeamSyncBannerAndChangesNothing)
{
    store().setTeamMembers({ { "u-ann", "Ann Lee", "ann@example.com", TeamRole::member } });
    const QList<Desk> desksBefore = harness.database().loadDesks();
    QSignalSpy syncing(&store(), &MailStore::isTeamSyncingChanged);
    server.route(
        "GET", "/v1/sync", ScriptedHttpResponse::json(503, R"({"error":"Team server is restarting."})"));

    ASSERT_TRUE(test::runToEnd(store().syncTeamStateFromServer()));

    EXPECT_EQ(store().bannerError(), "Team Sync: Team server is restarting.");
    EXPECT_EQ(store().teamMembers().size(), 1);
    EXPECT_EQ(harness.database().loadDesks(), desksBefore);
    EXPECT_EQ(syncing.size(), 2);
    EXPECT_FALSE(store().isTeamSyncing());

    // A reply without all eight lists cannot be read.
    server.route("GET", "/v1/sync", ScriptedHttpResponse::json(200, R"({"members":[]})"));
    ASSERT_TRUE(test::runToEnd(store().syncTeamStateFromServer()));
    EXPECT_TRUE(store().bannerError()->startsWith("Team Sync: The data could not be read"));
}

TEST_F(TeamMerge, SignedOutNothingHappensAndAnEmptySnapshotStillReloadsTheLists)
{
    store().setTeamSession(std::nullopt);
    QSignalSpy syncing(&store(), &MailStore::isTeamSyncingChanged);
    ASSERT_TRUE(test::runToEnd(store().syncTeamStateFromServer()));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(syncing.size(), 0);

    store().setTeamSession(test::teamSession(server.url(), "tok", TeamRole::member));
    harness.database().saveDesk(Desk { "desk_local", "Local", "tray", "#000000", false, 4 }, true);
    merge({});
    EXPECT_EQ(store().desks(), harness.database().loadDesks());
    EXPECT_EQ(store().trays(), harness.database().loadTrays(store().activeDeskID()));
    EXPECT_EQ(requestsTo(server, "/v1/sync").value(0).header("Authorization"), "Bearer tok");
}

}  // namespace
}  // namespace kaplo
