// The store's reader, marks, trash and account sync against the throw-away Dovecot: each test signs
// in as a Dovecot user of its own, and what reached the server is read back over a second connection.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "support/ForwardingTransport.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace kaplo {
namespace {

using test::DovecotServer;
using test::Maildir;
using test::runToEnd;
using test::testMessage;

// A store over a service whose commands that hold `refused()` fail on the way out; empty refuses
// nothing. Its account is a Dovecot user of its own on the STARTTLS port.
class StoreOnDovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_DOVECOT(dovecot);
        found = dovecot;
        user = test::addUser(found->configPath, found->mailRoot, found->imapPort);
        IMAPSyncService::Settings settings;
        settings.transportFactory = [refused = refused](const QString& host, quint16 port,
                                        IMAPSecurityMode security) -> std::unique_ptr<SocketTransport> {
            const std::lock_guard lock(refused->lock);
            return std::make_unique<test::ForwardingTransport>(test::testCATransports()(host, port, security),
                [command = refused->command](const QByteArray& bytes) {
                    // As a server failing that command would.
                    if (!command.isEmpty() && bytes.contains(command))
                        throw SocketTransportError::connectionFailed(QStringLiteral("refused by the test"));
                });
        };
        harness = std::make_unique<test::MailStoreHarness>(MailStoreTimings {}, std::move(settings));
        account = test::accountOf(user, *found, found->imapPort);
        account.displayName = QStringLiteral("Work");
        harness->service().addOrUpdateAccount(account, user.password);
        store().setAccounts({ account });
        store().setDesks(harness->database().loadDesks());
        store().setTrays(harness->database().loadTrays(QStringLiteral("default")));
    }

    MailStore& store() { return harness->store(); }
    [[nodiscard]] Maildir maildir(const QString& folder = QStringLiteral("INBOX")) const
    {
        return Maildir(mailRoot.isEmpty() ? found->mailRoot : mailRoot, user.name, folder);
    }
    void refuse(const QByteArray& command)
    {
        const std::lock_guard lock(refused->lock);
        refused->command = command;
    }
    void syncAll() { ASSERT_TRUE(runToEnd(store().syncAllAccounts())); }
    // Replaces the account with one of a user of its own on the second Dovecot, which offers neither
    // MOVE nor UIDPLUS; maildir() then means that server's.
    void useServerWithoutUidplus()
    {
        harness->service().removeAccount(account);
        account.id = QUuid::createUuid();
        mailRoot = found->basicMailRoot;
        user = test::addUser(found->basicConfigPath, found->basicMailRoot, found->basicImapPort);
        account.port = found->basicImapPort;
        account.username = user.name;
        harness->service().addOrUpdateAccount(account, user.password);
        store().setAccounts({ account });
    }

    // Read over a connection of the test's own.
    QHash<quint32, QList<QString>> serverFlags(const QString& folder)
    {
        const IMAPSession session = test::signIn(*found, account.port, user.name, user.password);
        session->selectFolder(folder, true);
        return session->fetchFlags(session->searchAllUIDs());
    }

    struct Refused {
        std::mutex lock;
        QByteArray command;
    };

    std::optional<DovecotServer> found;
    QString mailRoot;
    test::TestUser user;
    std::shared_ptr<Refused> refused = std::make_shared<Refused>();
    std::unique_ptr<test::MailStoreHarness> harness;
    IMAPAccount account;
};

// The sync fetches the bodies of the 12 newest messages; the oldest of 14 has none until it is opened.
TEST_F(StoreOnDovecot, OpeningAMessageWithoutItsBodyDownloadsItReloadsAndMarksItSeenOnTheServer)
{
    for (int index = 1; index <= 14; ++index)
        maildir().addSeen(testMessage(index));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 14; }, 10'000));
    const EmailMessage oldest = store().messages().last();
    ASSERT_FALSE(oldest.bodyLoaded);
    ASSERT_FALSE(oldest.isRead);
    QSignalSpy loading(&store(), &MailStore::isLoadingBodyChanged);
    QSignalSpy reloads(&store(), &MailStore::dashboardChanged);

    store().selectMessage(oldest.id());

    EXPECT_EQ(store().selectedMessageDetail(), oldest) << "the reader opens at once with the row";
    EXPECT_TRUE(store().isLoadingBody());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isLoadingBody(); }, 30'000));
    ASSERT_TRUE(store().selectedMessageDetail());
    EXPECT_TRUE(store().selectedMessageDetail()->bodyLoaded);
    EXPECT_TRUE(
        store().selectedMessageDetail()->textBody.value_or(QString()).contains("Line 0 of message 1"));
    EXPECT_EQ(store().selectedThreadMessages().size(), 1);
    EXPECT_GE(reloads.size(), 1) << "the download reloads the list";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return serverFlags("INBOX").value(oldest.uid).contains("\\Seen"); }, 10'000));
    EXPECT_TRUE(store().messages().last().isRead);
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// A conversation message picked in the reader is fetched whole and stays unread on the server; a
// message of an account that is gone gives nothing.
TEST_F(StoreOnDovecot, AThreadMessageLoadsWithoutBeingMarkedRead)
{
    for (int index = 1; index <= 14; ++index)
        maildir().addSeen(testMessage(index));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 14; }, 10'000));
    const EmailMessage oldest = store().messages().last();
    ASSERT_FALSE(oldest.bodyLoaded);

    const std::optional<std::optional<EmailMessage>> loaded
        = test::resultOf(store().loadThreadMessage(oldest));
    ASSERT_TRUE(loaded && *loaded);
    EXPECT_TRUE((*loaded)->bodyLoaded);
    EXPECT_TRUE((*loaded)->textBody.value_or(QString()).contains("Line 0 of message 1"));
    EXPECT_FALSE(serverFlags("INBOX").value(oldest.uid).contains("\\Seen"));
    EXPECT_FALSE(store().messages().last().isRead);

    EmailMessage orphan = oldest;
    orphan.accountID = QUuid::createUuid();
    const std::optional<std::optional<EmailMessage>> none = test::resultOf(store().loadThreadMessage(orphan));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

TEST_F(StoreOnDovecot, FlagsReachTheServerAndARefusalShowsItsMessage)
{
    maildir().addSeen(testMessage(1), QStringLiteral("S"));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000));
    const EmailMessage row = store().messages().first();
    ASSERT_TRUE(row.isRead);

    // The mark taken is the opposite of the one passed, whatever the list shows now.
    EmailMessage passedFlagged = row;
    passedFlagged.isFlagged = true;
    ASSERT_TRUE(runToEnd(store().toggleFlagged(row)));
    EXPECT_TRUE(store().messages().first().isFlagged);
    EXPECT_TRUE(serverFlags("INBOX").value(row.uid).contains("\\Flagged"));
    ASSERT_TRUE(runToEnd(store().toggleFlagged(passedFlagged)));
    EXPECT_FALSE(store().messages().first().isFlagged);
    EXPECT_FALSE(serverFlags("INBOX").value(row.uid).contains("\\Flagged"));
    ASSERT_TRUE(runToEnd(store().toggleRead(row)));
    EXPECT_FALSE(store().messages().first().isRead);
    EXPECT_FALSE(serverFlags("INBOX").value(row.uid).contains("\\Seen"));

    refuse("STORE");
    ASSERT_TRUE(runToEnd(store().setRead(true, row)));
    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->contains("refused by the test"))
        << store().bannerError()->toStdString();
    EXPECT_FALSE(serverFlags("INBOX").value(row.uid).contains("\\Seen"));
}

TEST_F(StoreOnDovecot, TrashMovesIntoTrashAndAdvancesTheReader)
{
    for (int index = 1; index <= 3; ++index)
        maildir().addSeen(testMessage(index), QStringLiteral("S"));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 3; }, 10'000));
    const QList<EmailMessage> rows = store().messages();
    store().selectMessage(rows.last().id());

    ASSERT_TRUE(runToEnd(store().moveToTrash(rows.last())));

    EXPECT_EQ(store().selectedMessageID(), rows.at(1).id()) << "the last row gives way to the one before";
    EXPECT_EQ(store().messages().size(), 2);
    EXPECT_EQ(serverFlags("INBOX").size(), 2);
    EXPECT_EQ(serverFlags("Trash").size(), 1);
    EXPECT_EQ(store().bannerError(), std::nullopt);

    // An unselected row leaves the open message alone.
    ASSERT_TRUE(runToEnd(store().moveToTrash(rows.first())));
    EXPECT_EQ(store().selectedMessageID(), rows.at(1).id());
    EXPECT_EQ(serverFlags("Trash").size(), 2);
}

// Without a folder list in memory the trash folder is learnt first, from the cache or the server;
// a list that could not be learnt leaves the message where it is, in the list and on the server.
TEST_F(StoreOnDovecot, TrashWithoutAFolderListInMemoryLearnsItFirst)
{
    for (int index = 1; index <= 2; ++index)
        maildir().addSeen(testMessage(index), QStringLiteral("S"));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 2; }, 10'000));
    const QList<EmailMessage> rows = store().messages();

    struct Case {
        const char* name;
        bool cachedFolders;
    };
    for (const Case c : { Case { "from the cache", true }, Case { "from the server", false } }) {
        SCOPED_TRACE(c.name);
        store().setFoldersByAccount({});
        if (!c.cachedFolders)
            harness->database().saveFolders({}, account.id);
        const EmailMessage message = store().messages().first();
        ASSERT_TRUE(runToEnd(store().moveToTrash(message)));
        EXPECT_FALSE(store().foldersByAccount().value(account.id).isEmpty());
        EXPECT_EQ(store().bannerError(), std::nullopt);
    }
    EXPECT_EQ(serverFlags("Trash").size(), 2) << "both went to the trash, neither was deleted for good";

    maildir().addSeen(testMessage(3), QStringLiteral("S"));
    syncAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000));
    const EmailMessage kept = store().messages().first();
    store().setFoldersByAccount({});
    harness->database().saveFolders({}, account.id);
    refuse("LIST");
    ASSERT_TRUE(runToEnd(store().moveToTrash(kept)));
    EXPECT_EQ(store().messages(), QList<EmailMessage> { kept }) << "the row is back";
    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->contains("refused by the test"));
    refuse({});
    EXPECT_EQ(serverFlags("INBOX").size(), 1) << "the server was left alone";
    EXPECT_EQ(serverFlags("Trash").size(), 2);
}

// Without a trash folder the message waits for the user: kept, it stays in the list and on the
// server; allowed, it is deleted for good.
TEST_F(StoreOnDovecot, AccountWhoseFoldersHoldNoTrashAsksBeforeDeletingForGood)
{
    maildir().addSeen(testMessage(1), QStringLiteral("S"));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000));
    QList<MailboxFolder> withoutTrash = store().foldersByAccount().value(account.id);
    withoutTrash.removeIf([](const MailboxFolder& folder) { return folder.role == FolderRole::trash; });
    store().setFoldersByAccount({ { account.id, withoutTrash } });
    harness->database().saveFolders(withoutTrash, account.id);
    const EmailMessage message = store().messages().first();

    ASSERT_TRUE(runToEnd(store().moveToTrash(message)));
    EXPECT_EQ(store().messagesAwaitingPermanentDeletion(), QList<EmailMessage> { message });
    store().setMessagesAwaitingPermanentDeletion({});
    EXPECT_EQ(store().messages(), QList<EmailMessage> { message });
    EXPECT_EQ(serverFlags("INBOX").size(), 1);

    ASSERT_TRUE(runToEnd(store().moveToTrash(message)));
    ASSERT_TRUE(runToEnd(store().deleteAwaitingMessagesPermanently()));
    EXPECT_TRUE(store().messagesAwaitingPermanentDeletion().isEmpty());
    EXPECT_TRUE(store().messages().isEmpty());
    EXPECT_TRUE(serverFlags("INBOX").isEmpty());
    EXPECT_TRUE(serverFlags("Trash").isEmpty());
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// A server folder opens in the list and is synced as it opens; a message moved into it and out again
// follows on the server; Delete is undone to where it was, with its record, and a message deleted
// again comes back from the Trash's own list by "Restore"; emptying the Trash deletes for good. On
// the server with MOVE and UIDPLUS and on the one with neither, where copies are found by Message-ID.
TEST_F(StoreOnDovecot, FoldersOpenMailMovesBetweenThemAndTheTrashGivesItBack)
{
    for (bool withUidplus : { true, false }) {
        SCOPED_TRACE(withUidplus ? "with MOVE and UIDPLUS" : "without them");
        if (!withUidplus)
            useServerWithoutUidplus();
        maildir(QStringLiteral("Receipts")).addSeen(testMessage(1, "Parking receipt"), QStringLiteral("S"));
        maildir().addSeen(testMessage(2, "Launch window"), QStringLiteral("S"));
        maildir().addSeen(testMessage(3, "Budget review"), QStringLiteral("S"));
        syncAll();
        const SidebarDestination receipts
            = SidebarDestination::folder(account.id, QStringLiteral("Receipts"));
        store().navigate(receipts);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000))
            << "opening the folder syncs it";
        EXPECT_EQ(store().currentDestinationTitle(), QStringLiteral("Receipts"));

        store().navigate(SidebarDestination::reception());
        ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 2; }, 10'000));
        const auto listed = [&](const char* subject) {
            const auto found = std::find_if(store().messages().cbegin(), store().messages().cend(),
                [&](const EmailMessage& row) { return row.subject == QLatin1String(subject); });
            return found == store().messages().cend() ? std::nullopt : std::optional(*found);
        };
        ASSERT_TRUE(runToEnd(store().moveToFolder(*listed("Budget review 3"), QStringLiteral("Receipts"))));
        EXPECT_FALSE(listed("Budget review 3"));
        EXPECT_EQ(serverFlags("Receipts").size(), 2);
        store().navigate(receipts);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 2; }, 10'000));
        ASSERT_TRUE(runToEnd(store().moveToFolder(*listed("Budget review 3"), QStringLiteral("INBOX"))));
        EXPECT_EQ(serverFlags("Receipts").size(), 1);
        EXPECT_EQ(serverFlags("INBOX").size(), 2);

        // Delete, then Undo: back on the tray it was given, and in the server's inbox. Each list is
        // waited for by what it holds: the one before it may hold as many rows.
        const auto shows = [&](const QStringList& subjects, const QString& folder) {
            return QTest::qWaitFor(
                [&] {
                    QStringList shown;
                    for (const EmailMessage& row : store().messages()) {
                        if (row.folderName == folder)
                            shown.append(row.subject);
                    }
                    shown.sort();
                    return shown == subjects && store().messages().size() == subjects.size();
                },
                10'000);
        };
        // What the list shows and what the cache holds of the inbox and the Trash, for a failed wait.
        const auto shown = [&] {
            const auto describe = [](const QList<EmailMessage>& messages) {
                QStringList rows;
                for (const EmailMessage& row : messages)
                    rows.append(QStringLiteral("%1 in %2 (UID %3, %4, desk %5, tray %6)")
                                    .arg(row.subject, row.folderName)
                                    .arg(row.uid)
                                    .arg(toString(row.workflow.environment), row.workflow.deskID,
                                        row.workflow.trayID.value_or(QStringLiteral("none"))));
                return rows.join(QStringLiteral("; "));
            };
            QList<EmailMessage> cached;
            for (const QString& folder : { QStringLiteral("INBOX"), QStringLiteral("Trash") })
                cached += harness->database().loadMessages(account.id, folder, MessageFilter::all, {}, 50);
            return QStringLiteral("listed: %1; cached: %2")
                .arg(describe(store().messages()), describe(cached))
                .toStdString();
        };
        const QString inbox = QStringLiteral("INBOX");
        store().navigate(SidebarDestination::reception());
        ASSERT_TRUE(shows({ "Budget review 3", "Launch window 2" }, inbox)) << shown();
        ASSERT_TRUE(runToEnd(store().moveToTray(*listed("Launch window 2"), QStringLiteral("invoice"))));
        store().navigate(SidebarDestination::tray(store().resolvedTrayID(QStringLiteral("invoice"))));
        ASSERT_TRUE(shows({ "Launch window 2" }, inbox)) << shown();
        const EmailMessage onTray = store().messages().first();
        ASSERT_TRUE(runToEnd(store().moveToTrash(onTray)));
        EXPECT_TRUE(store().messages().isEmpty());
        EXPECT_EQ(store().undoToastMessage(), QStringLiteral("Moved to Trash"));
        EXPECT_EQ(serverFlags("Trash").size(), 1);
        ASSERT_TRUE(runToEnd(store().undoLastWorkflowChange()));
        ASSERT_TRUE(shows({ "Launch window 2" }, inbox)) << "back on its tray: " << shown();
        EXPECT_EQ(store().messages().first().workflow.trayID, onTray.workflow.trayID);
        EXPECT_EQ(store().selectedMessageID(), store().messages().first().id()) << "and open again";
        EXPECT_TRUE(serverFlags("Trash").isEmpty());
        EXPECT_EQ(serverFlags("INBOX").size(), 2);

        // Deleted again, then restored from the Trash folder's list: back in the inbox, in Reception.
        ASSERT_TRUE(runToEnd(store().moveToTrash(store().messages().first())));
        const QString trash = QStringLiteral("Trash");
        store().navigate(SidebarDestination::folder(account.id, trash));
        ASSERT_TRUE(shows({ "Launch window 2" }, trash)) << shown();
        // Deleted in the Trash, it would go for good: it waits for the user, in the list and on the server.
        ASSERT_TRUE(runToEnd(store().moveToTrash(store().messages().first())));
        EXPECT_EQ(store().messagesAwaitingPermanentDeletion().size(), 1);
        store().setMessagesAwaitingPermanentDeletion({});
        ASSERT_TRUE(shows({ "Launch window 2" }, trash)) << shown();
        EXPECT_EQ(serverFlags("Trash").size(), 1);
        ASSERT_TRUE(runToEnd(store().restoreFromTrash(store().messages().first())));
        EXPECT_TRUE(store().messages().isEmpty());
        EXPECT_TRUE(serverFlags("Trash").isEmpty());
        EXPECT_EQ(serverFlags("INBOX").size(), 2);
        store().navigate(SidebarDestination::reception());
        ASSERT_TRUE(shows({ "Budget review 3", "Launch window 2" }, inbox)) << shown();

        // "Empty Trash" once the user allows it.
        ASSERT_TRUE(runToEnd(store().moveToTrash(*listed("Launch window 2"))));
        store().navigate(SidebarDestination::folder(account.id, trash));
        ASSERT_TRUE(shows({ "Launch window 2" }, trash)) << shown();
        store().setTrashAwaitingEmptying(account.id);
        ASSERT_TRUE(runToEnd(store().emptyTrashAwaitingEmptying()));
        EXPECT_EQ(store().trashAwaitingEmptying(), std::nullopt);
        EXPECT_TRUE(store().messages().isEmpty());
        EXPECT_TRUE(serverFlags("Trash").isEmpty());
        EXPECT_EQ(serverFlags("INBOX").size(), 1);
        EXPECT_EQ(store().bannerError(), std::nullopt);
    }
}

TEST_F(StoreOnDovecot, ARefusedMoveShowsItsMessageAndSyncsTheMessageBack)
{
    maildir().addSeen(testMessage(1), QStringLiteral("S"));
    syncAll();
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000));
    const EmailMessage message = store().messages().first();
    refuse("MOVE");

    ASSERT_TRUE(runToEnd(store().moveToTrash(message)));

    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->contains("refused by the test"));
    EXPECT_EQ(store().syncStates().value(account.id), SyncState::listening());
    ASSERT_EQ(store().messages().size(), 1) << "the resync brought it back";
    EXPECT_EQ(store().messages().first().subject, message.subject);
}

// Each account's sync states as the store announced them.
QStringList stateTranscript(const QList<SyncState>& states)
{
    QStringList transcript;
    for (const SyncState& state : states) {
        switch (state.kind()) {
        case SyncState::Kind::idle:
            transcript.append("idle");
            break;
        case SyncState::Kind::connecting:
            transcript.append("connecting");
            break;
        case SyncState::Kind::syncing:
            transcript.append("syncing(" + state.text() + ")");
            break;
        case SyncState::Kind::listening:
            transcript.append("listening");
            break;
        case SyncState::Kind::error:
            transcript.append("error(" + state.text() + ")");
            break;
        }
    }
    return transcript;
}

TEST_F(StoreOnDovecot, SyncRunsAsATranscriptOfStatesAndAnnouncesOnlyLaterMail)
{
    for (int index = 1; index <= 2; ++index)
        maildir().addSeen(testMessage(index));
    store().setEnableNotifications(true);
    store().navigate(SidebarDestination::reception());
    QList<SyncState> states;
    QObject::connect(&store(), &MailStore::syncStatesChanged,
        [&] { states.append(store().syncStates().value(account.id)); });

    syncAll();
    EXPECT_EQ(
        stateTranscript(states), (QStringList { "connecting", "syncing(Checking mail\u2026)", "listening" }));
    EXPECT_TRUE(harness->desktop().notifications.isEmpty()) << "a run's first sync announces nothing";
    EXPECT_EQ(store().messages().size(), 2);

    for (int index = 3; index <= 5; ++index)
        maildir().deliver(testMessage(index));
    // A Sent folder that fails to sync shows nothing.
    refuse("EXAMINE \"Sent\"");
    states.clear();
    syncAll();
    EXPECT_EQ(
        stateTranscript(states), (QStringList { "connecting", "syncing(Checking mail\u2026)", "listening" }));
    ASSERT_EQ(harness->desktop().notifications.size(), 1);
    EXPECT_EQ(harness->desktop().notifications.first().title, "Ada Lovelace (+2 more)");
    EXPECT_EQ(harness->desktop().sounds.size(), 1);
    EXPECT_EQ(store().bannerError(), std::nullopt);
    EXPECT_EQ(store().messages().size(), 5);

    store().setEnableNotifications(false);
    maildir().deliver(testMessage(6));
    syncAll();
    EXPECT_EQ(harness->desktop().notifications.size(), 1);
    EXPECT_EQ(harness->desktop().sounds.size(), 1) << "with notifications off, no sound either";

    harness->secrets().savePassword(QStringLiteral("wrong"), account);
    states.clear();
    syncAll();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(
        stateTranscript(states.mid(0, 2)), (QStringList { "connecting", "syncing(Checking mail\u2026)" }));
    ASSERT_EQ(states.last().kind(), SyncState::Kind::error);
    EXPECT_EQ(store().bannerError(),
        QStringLiteral("%1 (%2): %3").arg(account.emailAddress, account.host, states.last().text()));
    EXPECT_TRUE(states.last().text().contains("Authentication failed")) << states.last().text().toStdString();
}

// Each saved batch reloads the list while the sync runs: the first slice of 35 at once, the rest as
// it is committed (about every quarter second, so a local server's slices come in one commit or two);
// the sync ends with the whole window listed.
TEST_F(StoreOnDovecot, EverySavedBatchReloadsTheList)
{
    for (int index = 1; index <= 80; ++index)
        maildir().addSeen(testMessage(index));
    store().navigate(SidebarDestination::reception());
    QList<qsizetype> listed;
    QObject::connect(&store(), &MailStore::messagesChanged, [&] {
        if (store().anySyncing())
            listed.append(store().messages().size());
    });

    syncAll();

    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed.first(), 35);
    EXPECT_TRUE(std::is_sorted(listed.cbegin(), listed.cend())) << listed.size();
    EXPECT_TRUE(listed.contains(80));
    EXPECT_EQ(store().messages().size(), 80);
}

TEST_F(StoreOnDovecot, OlderInboxMailComesInPagesOf100)
{
    for (int index = 1; index <= 160; ++index)
        maildir().addSeen(testMessage(index), QStringLiteral("S"));
    store().navigate(SidebarDestination::reception());
    syncAll();
    EXPECT_TRUE(store().hasOlderInInbox());
    EXPECT_EQ(store().dashboard().receptionCount, 150);

    ASSERT_TRUE(runToEnd(store().loadOlderInInbox()));
    EXPECT_EQ(store().dashboard().receptionCount, 160);
    EXPECT_TRUE(store().hasOlderInInbox()) << "cleared only by a page that brings nothing";
    EXPECT_FALSE(store().isLoadingOlder());

    ASSERT_TRUE(runToEnd(store().loadOlderInInbox()));
    EXPECT_FALSE(store().hasOlderInInbox());
}

// The store goes while a sync worker waits for its batch reload: the worker is let go, nothing is
// called back, and the service outlives it.
TEST_F(StoreOnDovecot, DestroyingTheStoreMidSyncLetsTheSyncWorkerGo)
{
    for (int index = 1; index <= 80; ++index)
        maildir().addSeen(testMessage(index));
    store().navigate(SidebarDestination::reception());
    store().syncAllAccounts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().messages().isEmpty(); }, 30'000));

    harness->destroyStore();

    QTest::qWait(200);
    EXPECT_FALSE(harness->database().cachedUIDs(account.id, QStringLiteral("INBOX")).isEmpty());
}

// Filing with archiving on moves the message into Archive on the server, and the cache follows it there
// (by COPYUID, or by its Message-ID where the server has no UIDPLUS): the next inbox sync, which no
// longer finds it in the inbox, leaves it in the Filing Cabinet with its note, and undo still finds it.
TEST_F(StoreOnDovecot, FilingArchivesOnTheServerAndTheCabinetKeepsTheItem)
{
    for (const bool withUidplus : { true, false }) {
        SCOPED_TRACE(withUidplus ? "COPYUID" : "a search by Message-ID");
        if (!withUidplus)
            useServerWithoutUidplus();
        for (int index = 1; index <= 3; ++index)
            maildir().addSeen(testMessage(index), QStringLiteral("S"));
        (void)maildir(QStringLiteral("Archive"));
        syncAll();
        store().setArchiveOnServerWhenFiling(true);
        store().navigate(SidebarDestination::reception());
        ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 3; }, 10'000));
        const EmailMessage first = store().messages().first();
        ASSERT_TRUE(runToEnd(store().setStatusNote(QStringLiteral("pay by Friday"), first)));
        store().selectMessage(first.id());

        ASSERT_TRUE(runToEnd(store().fileToCabinet(store().messages().first())));

        const QList<quint32> archived = serverFlags(QStringLiteral("Archive")).keys();
        ASSERT_EQ(archived.size(), 1);
        EXPECT_EQ(serverFlags(QStringLiteral("INBOX")).size(), 2);
        EmailMessage moved = first;
        moved.folderName = QStringLiteral("Archive");
        moved.uid = archived.first();
        EXPECT_FALSE(harness->database().loadMessageDetail(first.id()));
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last().previousWorkflows.first().messageID, moved.id())
            << "the undo entry follows the message";

        syncAll();
        store().navigate(SidebarDestination::filingCabinet());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return store().messages().size() == 1 && store().messages().first().id() == moved.id(); },
            10'000));
        EXPECT_EQ(store().messages().first().workflow.statusNote, "pay by Friday");
        EXPECT_EQ(store().messages().first().subject, first.subject);

        ASSERT_TRUE(runToEnd(store().undoLastWorkflowChange()));
        EXPECT_EQ(harness->database().loadMessageDetail(moved.id())->workflow.environment,
            CorrespondenceEnvironment::reception);
        EXPECT_EQ(store().bannerError(), std::nullopt);
    }
}

// A filing the cache refused moves nothing: the message still waits in the inbox.
TEST_F(StoreOnDovecot, AFilingThatWasNotSavedMovesNothing)
{
    maildir().addSeen(testMessage(1), QStringLiteral("S"));
    (void)maildir(QStringLiteral("Archive"));
    syncAll();
    store().setArchiveOnServerWhenFiling(true);
    store().navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 10'000));
    {
        SqlProbe probe(harness->cachePath());
        probe.exec(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON correspondence_meta "
                                  "BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;"));
    }
    EXPECT_EQ(test::resultOf(store().fileToCabinet(store().messages().first())), false);
    EXPECT_EQ(serverFlags(QStringLiteral("INBOX")).size(), 1);
    EXPECT_TRUE(serverFlags(QStringLiteral("Archive")).isEmpty());
}

}  // namespace
}  // namespace kaplo
