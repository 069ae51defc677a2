#pragma once

#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "Networking/SocketTransport.h"
#include "State/MailStore.h"
#include "Storage/MailDatabase.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kaplo::test {

// The test Dovecot and SMTP server, and a Dovecot user of the test's own. Skips the test when the
// servers were not started (fails instead when they are required).
class UserOnMailServers : public ::testing::Test {
public:
    void SetUp() override
    {
        dovecot = DovecotServer::fromEnvironment();
        smtp = SMTPTestServer::fromEnvironment();
        if (!dovecot || !smtp) {
            if (serversRequired())
                FAIL() << "Dovecot and the SMTP server are required but not described in the environment";
            GTEST_SKIP() << "Dovecot or the SMTP server not started (tests/support/servers)";
        }
        user = addUser(dovecot->configPath, dovecot->mailRoot, dovecot->imapPort);
    }

    std::optional<DovecotServer> dovecot;
    std::optional<SMTPTestServer> smtp;
    TestUser user;
};

// A store over a fresh cache with one password account of a new user on the test Dovecot, sending
// through the test SMTP server and keeping a copy in its Sent folder.
class StoreOnMailServers : public UserOnMailServers {
public:
    void SetUp() override
    {
        UserOnMailServers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        (void)Maildir(dovecot->mailRoot, user.name, QStringLiteral("Sent"));
        IMAPSyncService::Settings settings;
        settings.transportFactory = socketTransportFactory({ testCertificates().authority() });
        // Its IDLE watches trust the test servers' certificate authority as its syncs do: a watch that
        // cannot reach the folder shows as a failed sync.
        harness = std::make_unique<MailStoreHarness>(
            MailStoreTimings {}, std::move(settings), [](MailStoreEnvironment& environment) {
                environment.makeIdleMonitor = [] {
                    return std::make_unique<IMAPIdleMonitor>(
                        socketTransportFactory({ testCertificates().authority() }));
                };
            });
        account = serverAccount(*dovecot, *smtp, user);
        harness->service().addOrUpdateAccount(account, user.password);
        store().setAccounts({ account });
        store().setDesks(harness->database().loadDesks());
        store().setTrays(harness->database().loadTrays(QStringLiteral("default")));
        store().setFoldersByAccount({ { account.id, harness->service().syncFolders(account) } });
        store().setSaveSentToIMAP(true);
        store().setEnableCelebrationAnimations(true);
    }

    MailStore& store() { return harness->store(); }

    std::unique_ptr<MailStoreHarness> harness;
    IMAPAccount account;
};

}  // namespace kaplo::test
