// Start-up with accounts on the throw-away Dovecot: every account watched and synced before
// bootstrap() returns, and a pending invite that no longer holds the accounts back.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/SystemEventFakes.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::DovecotServer;
using test::Maildir;
using test::runToEnd;
using test::testMessage;

// Two accounts, each a Dovecot user of its own with mail waiting, stored in the cache as a
// previous run left them; the store itself is fresh.
class StartupOnDovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_DOVECOT(dovecot);
        server = dovecot;
        IMAPSyncService::Settings settings;
        settings.transportFactory = test::testCATransports();
        harness = std::make_unique<test::MailStoreHarness>(
            MailStoreTimings {}, std::move(settings), [](MailStoreEnvironment& environment) {
                environment.makePathMonitor = [] { return std::make_unique<test::FakePathMonitor>(); };
                environment.makeWakeObserver = [] { return std::make_unique<test::FakeWakeObserver>(); };
            });
        for (int index = 0; index < 2; ++index) {
            const test::TestUser user = test::addUser(server->configPath, server->mailRoot, server->imapPort);
            for (int message = 1; message <= 3 + index; ++message)
                Maildir(server->mailRoot, user.name, QStringLiteral("INBOX")).addSeen(testMessage(message));
            const IMAPAccount account = test::accountOf(user, *server, server->imapPort);
            harness->service().addOrUpdateAccount(account, user.password);
            accounts.append(account);
        }
    }

    MailStore& store() { return harness->store(); }

    std::optional<DovecotServer> server;
    std::unique_ptr<test::MailStoreHarness> harness;
    QList<IMAPAccount> accounts;
};

TEST_F(StartupOnDovecot, ReturnsOnceEveryAccountHasSyncedItsMailIntoReception)
{
    ASSERT_TRUE(runToEnd(store().bootstrap()));

    ASSERT_EQ(store().accounts().size(), 2);
    for (const IMAPAccount& account : accounts) {
        SCOPED_TRACE(account.username.toStdString());
        EXPECT_EQ(store().syncStates().value(account.id), SyncState::listening());
        EXPECT_FALSE(store().foldersByAccount().value(account.id).isEmpty());
    }
    EXPECT_EQ(store().dashboard().receptionCount, 7);
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 2u);
    for (const IMAPAccount& account : accounts)
        EXPECT_TRUE(MailStoreTestPeer::idleMonitor(store(), account.id)->isWatching());
    EXPECT_FALSE(store().showWelcomeSheet());
    EXPECT_FALSE(store().showAddAccountSheet());
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

TEST_F(StartupOnDovecot, APendingInviteShowsTheWelcomeSheetAndTheAccountsStillSync)
{
    store().setPendingInviteCode(QStringLiteral("JOIN-42"));

    ASSERT_TRUE(runToEnd(store().bootstrap()));

    EXPECT_TRUE(store().showWelcomeSheet());
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 2u);
    for (const IMAPAccount& account : accounts)
        EXPECT_EQ(store().syncStates().value(account.id), SyncState::listening());
    EXPECT_EQ(store().dashboard().receptionCount, 7);
}

}  // namespace
}  // namespace kaplo
