// Accounts coming and going through the store, against the throw-away Dovecot: connected by password or
// by a browser sign-in (a stand-in browser, a local token endpoint, then XOAUTH2), edited, re-routed
// and removed. The team server is a local stub that records what it was sent. The providers' mail
// hosts are served by the local Dovecot: no connection leaves the machine.

#include "State/MailStore.h"

#include "IMAP/ConnectionTestError.h"
#include "IMAP/IMAPIdleMonitor.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/BrowserStandIn.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"

#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::DovecotServer;
using test::LocalHttpServer;
using test::ScriptedHttpResponse;

const QString otherDesk = QStringLiteral("desk_other");

QString messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return userMessageOf(thrown);
    }
}

TeamSession session(const QString& serverURL, TeamRole role)
{
    return TeamSession { serverURL, QStringLiteral("team-token"),
        TeamUser { QStringLiteral("u1"), QStringLiteral("org1"), QStringLiteral("Ann"),
            QStringLiteral("ann@example.com"), role },
        TeamOrg { QStringLiteral("org1"), QStringLiteral("Acme") } };
}

class AccountsOnDovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_DOVECOT(dovecot);
        found = dovecot;
        user = test::addUser(found->configPath, found->mailRoot, found->imapPort);
        test::Maildir(found->mailRoot, user.name).deliver(test::testMessage(1));
    }

    // The providers' IMAP hosts lead to the local Dovecot's TLS port, with the test CA trusted.
    SocketTransportFactory localTransports() const
    {
        return [dovecot = *found](const QString& host, quint16 port,
                   IMAPSecurityMode security) -> std::unique_ptr<SocketTransport> {
            const auto real = socketTransportFactory({ test::testCertificates().authority() });
            if (host == imapHost(OAuth2Provider::google) || host == imapHost(OAuth2Provider::microsoft))
                return real(dovecot.host, dovecot.imapsPort, IMAPSecurityMode::tls);
            return real(host, port, security);
        };
    }

    std::unique_ptr<test::MailStoreHarness> makeHarness(std::shared_ptr<SecretStoring> secrets = {})
    {
        IMAPSyncService::Settings settings;
        settings.transportFactory = localTransports();
        OAuth2Coordinator::Settings oauth;
        oauth.endpoints = [base = tokenEndpoint.url()](OAuth2Provider provider) {
            return OAuth2Endpoints { authorizeEndpoint(provider), QUrl(base + "/token") };
        };
        oauth.redirectTimeout = 10s;
        settings.oauth = OAuth2Coordinator(oauth);
        auto harness = std::make_unique<test::MailStoreHarness>(
            MailStoreTimings {}, std::move(settings),
            [this, transports = localTransports()](MailStoreEnvironment& environment) {
                environment.makeIdleMonitor
                    = [transports] { return std::make_unique<IMAPIdleMonitor>(transports); };
                environment.openURL = [this](const QUrl& url) {
                    openedURLs.append(url);
                    browse(url);
                    return true;
                };
            },
            std::move(secrets));
        harness->database().saveDesk(Desk { otherDesk, "Other", "", "", true, 1 }, true);
        MailStore& store = harness->store();
        store.setDesks(harness->database().loadDesks());
        store.setTrays(harness->database().loadTrays(store.activeDeskID()));
        return harness;
    }

    // As the user's browser would after the sign-in: to the redirect address, with `outcome`.
    void redirectBrowser(const QUrl& authorization, const QByteArray& outcome)
    {
        const QUrlQuery query(authorization);
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        const QByteArray target = redirect.path().toUtf8()
            + "?state=" + query.queryItemValue("state", QUrl::FullyDecoded).toLatin1() + "&" + outcome;
        browser = std::make_unique<test::BrowserStandIn>(
            redirect.port(), QList<QByteArray> { "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" });
    }

    IMAPAccount storedPasswordAccount(MailStore& store, test::MailStoreHarness& harness)
    {
        IMAPAccount account = IMAPAccount::make(QUuid::createUuid(), "Work", user.name + "@example.com",
            found->host, found->imapPort, IMAPSecurityMode::starttls, user.name, std::nullopt, std::nullopt,
            std::nullopt, MailAuthMethod::password, QStringLiteral("default"),
            CorrespondenceVisibility::privateOnly, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        harness.service().addOrUpdateAccount(account, user.password);
        store.setAccounts(harness.database().loadAccounts());
        return account;
    }

    // The account's one message, synced and listed in Reception.
    static bool syncAndListReception(MailStore& store)
    {
        if (!test::runToEnd(store.syncAllAccounts()))
            return false;
        store.navigate(SidebarDestination::reception());
        return QTest::qWaitFor([&] { return store.messages().size() == 1; }, 10'000);
    }

    QCoro::Task<> connect(MailStore& store, const QString& password, std::optional<QString> deskID,
        CorrespondenceVisibility visibility)
    {
        return store.connectAndAddAccount(QUuid::createUuid(), "Work", user.name + "@example.com",
            found->host, found->imapPort, IMAPSecurityMode::starttls, user.name, password, std::nullopt,
            std::nullopt, std::nullopt, std::move(deskID), visibility);
    }

    std::optional<DovecotServer> found;
    test::TestUser user;
    LocalHttpServer tokenEndpoint;
    std::function<void(const QUrl&)> browse = [](const QUrl&) {};
    QList<QUrl> openedURLs;
    std::unique_ptr<test::BrowserStandIn> browser;
};

TEST_F(AccountsOnDovecot, AWrongPasswordStoresNothing)
{
    auto harness = makeHarness();
    MailStore& store = harness->store();
    const std::optional<qsizetype> folders = test::resultOf(store.testAccountConnection(
        found->host, found->imapPort, IMAPSecurityMode::starttls, user.name, user.password));
    ASSERT_TRUE(folders);
    EXPECT_GE(*folders, 1);

    const test::TaskEnd refused
        = test::runCatching(connect(store, "wrong", std::nullopt, CorrespondenceVisibility::privateOnly));
    ASSERT_TRUE(refused.ended && refused.error);
    EXPECT_THROW(std::rethrow_exception(refused.error), ConnectionTestError);
    EXPECT_TRUE(store.accounts().isEmpty());
    EXPECT_TRUE(harness->database().loadAccounts().isEmpty());
    EXPECT_EQ(store.destination(), SidebarDestination::myDeskOverview());
    EXPECT_FALSE(store.bannerError());
}

// The fixed order of a new account: stored, listed, kept for the team, desk switched, Reception shown,
// first sync ended (without a notification), IDLE. Only an administrator's shared account goes to the
// team, with its password; a failing team server changes nothing else.
TEST_F(AccountsOnDovecot, ANewAccountGoesLiveInItsOrder)
{
    struct Row {
        const char* name;
        std::optional<TeamRole> role;
        CorrespondenceVisibility visibility;
        std::optional<QString> deskID;
        int teamStatus;
        bool mirrored;
    };
    const auto shared = CorrespondenceVisibility::sharedOnDesk;
    const auto privateOnly = CorrespondenceVisibility::privateOnly;
    const Row rows[] = {
        { "an administrator's shared account, on another desk", TeamRole::admin, shared, otherDesk, 200,
            true },
        { "the team server fails", TeamRole::admin, shared, otherDesk, 500, true },
        { "a member's shared account", TeamRole::member, shared, otherDesk, 200, false },
        { "an administrator's private account", TeamRole::admin, privateOnly, otherDesk, 200, false },
        { "no team, on the active desk", std::nullopt, shared, std::nullopt, 200, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LocalHttpServer team;
        team.setDefaultResponse(ScriptedHttpResponse::json(row.teamStatus, R"({"ok":true})"));
        auto harness = makeHarness();
        MailStore& store = harness->store();
        store.setEnableNotifications(true);
        if (row.role)
            store.setTeamSession(session(team.url(), *row.role));

        QStringList transcript;
        QObject::connect(&store, &MailStore::accountsChanged, [&] {
            const bool stored = harness->database().loadAccounts().size() == 1
                && harness->secrets().loadPassword(store.accounts().value(0).id) == user.password;
            transcript.append(stored ? "stored, listed" : "listed");
        });
        // Kept for the team: waiting in the team outbox, or sent already.
        const auto kept = [&] {
            return store.teamOutboxItems().size()
                + (store.teamOutboxItems().isEmpty() ? team.requests().size() : 0);
        };
        QObject::connect(&store, &MailStore::activeDeskIDChanged,
            [&] { transcript.append(QStringLiteral("desk, %1 kept").arg(kept())); });
        QObject::connect(&store, &MailStore::destinationChanged,
            [&] { transcript.append(QStringLiteral("reception, %1 kept").arg(kept())); });
        QObject::connect(&store, &MailStore::syncStatesChanged, [&] {
            if (!store.accounts().isEmpty()
                && store.syncStates().value(store.accounts().first().id).kind() == SyncState::Kind::listening)
                transcript.append(
                    QStringLiteral("synced, %1 watched").arg(MailStoreTestPeer::idleMonitorCount(store)));
        });

        const test::TaskEnd end
            = test::runCatching(connect(store, user.password, row.deskID, row.visibility));
        ASSERT_TRUE(end.ended);
        ASSERT_FALSE(end.error) << messageOf(end.error).toStdString();

        const QString sent = row.mirrored ? "1 kept" : "0 kept";
        QStringList expected { "stored, listed" };
        if (row.deskID)
            expected.append("desk, " + sent);
        expected += QStringList { "reception, " + sent, "synced, 0 watched" };
        EXPECT_EQ(transcript, expected);
        EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store), 1u);
        EXPECT_EQ(store.activeDeskID(), row.deskID.value_or("default"));
        EXPECT_EQ(store.messages().size(), 1);
        EXPECT_TRUE(harness->desktop().notifications.isEmpty());

        const IMAPAccount account = store.accounts().value(0);
        EXPECT_EQ(account.deskID, row.deskID.value_or("default"));
        EXPECT_EQ(account.defaultIncomingVisibility, row.visibility);
        EXPECT_EQ(std::tuple(account.smtpHost, account.smtpPort, account.smtpSecurity),
            std::tuple(found->host, quint16(587), IMAPSecurityMode::starttls));
        if (row.mirrored) {
            ASSERT_TRUE(team.waitForRequests(1));
            const test::RecordedHttpRequest request = team.lastRequest();
            EXPECT_EQ(request.method, "PUT");
            EXPECT_EQ(request.target,
                "/v1/accounts/" + account.id.toString(QUuid::WithoutBraces).toUpper().toLatin1());
            EXPECT_EQ(request.jsonObject().value("secret").toString(), user.password);
        }
    }
}

// The sign-in runs in the browser the application opens; the tokens are tested over XOAUTH2 before
// anything is stored. A denial stores nothing.
TEST_F(AccountsOnDovecot, ABrowserSignInConnectsAProvidersMailbox)
{
    struct Row {
        const char* name;
        QByteArray outcome;
        std::optional<QString> error;
    };
    const Row rows[] = {
        { "signed in", "code=4%2F0AbC", std::nullopt },
        { "denied", "error=access_denied", QStringLiteral("access_denied") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tokenEndpoint.enqueue(ScriptedHttpResponse::json(200,
            R"({"access_token":")" + found->token.toUtf8()
                + R"(","refresh_token":"1//refresh","expires_in":3599,"token_type":"Bearer"})"));
        auto harness = makeHarness();
        MailStore& store = harness->store();
        store.setGoogleOAuthClientID(QStringLiteral("client.apps"));
        browse = [&](const QUrl& url) { redirectBrowser(url, row.outcome); };

        // Dovecot's token names its user "alice": the address is that name, given with spaces around it.
        const test::TaskEnd end = test::runCatching(store.connectOAuthAccount(OAuth2Provider::google, "Mail",
            " \t" + found->user + " \n", std::nullopt, CorrespondenceVisibility::sharedOnDesk));
        ASSERT_TRUE(end.ended);
        ASSERT_EQ(openedURLs.size(), 1);
        EXPECT_EQ(QUrlQuery(openedURLs.takeFirst()).queryItemValue("login_hint"), found->user);
        if (row.error) {
            ASSERT_TRUE(end.error);
            EXPECT_TRUE(messageOf(end.error).contains(*row.error)) << messageOf(end.error).toStdString();
            EXPECT_TRUE(store.accounts().isEmpty());
            EXPECT_TRUE(harness->database().loadAccounts().isEmpty());
            continue;
        }
        ASSERT_FALSE(end.error) << messageOf(end.error).toStdString();
        ASSERT_EQ(store.accounts().size(), 1);
        const IMAPAccount account = store.accounts().first();
        EXPECT_EQ(std::tuple(account.emailAddress, account.username, account.host, account.port),
            std::tuple(found->user, found->user, QStringLiteral("imap.gmail.com"), quint16(993)));
        EXPECT_EQ(std::tuple(account.smtpHost, account.smtpPort, account.smtpSecurity, account.authMethod),
            std::tuple(QStringLiteral("smtp.gmail.com"), quint16(465), IMAPSecurityMode::tls,
                MailAuthMethod::googleOAuth2));
        EXPECT_EQ(harness->secrets().loadOAuthTokens(account.id)->accessToken, found->token);
        EXPECT_EQ(store.syncStates().value(account.id).kind(), SyncState::Kind::listening);
        EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store), 1u);
    }
}

// Without a new password only the row is saved (no connection is tried, so an unreachable host is
// kept); a new one is tested first. The cached mail follows the new desk only when asked.
TEST_F(AccountsOnDovecot, EditingAnAccountSavesWhatItShould)
{
    struct Row {
        const char* name;
        std::optional<QString> newPassword;
        bool migrate;
        bool fails;
    };
    const Row rows[] = {
        { "no new password", std::nullopt, false, false },
        { "an empty new password", QString(), true, false },
        { "the right new password", QStringLiteral("right"), true, false },
        { "a wrong new password", QStringLiteral("wrong"), true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto harness = makeHarness();
        MailStore& store = harness->store();
        const IMAPAccount original = storedPasswordAccount(store, *harness);
        ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));
        const QString messageID = harness->database()
                                      .loadMessages(original.id, "INBOX", MessageFilter::all, {}, 10)
                                      .value(0)
                                      .id();

        const std::optional<QString> newPassword
            = row.newPassword == QStringLiteral("right") ? std::optional(user.password) : row.newPassword;
        IMAPAccount edited = original;
        edited.displayName = "Renamed";
        edited.deskID = otherDesk;
        // Nothing listens there: only a test of the connection would notice.
        if (!newPassword || newPassword->isEmpty())
            edited.port = 1;
        const test::TaskEnd end
            = test::runCatching(store.updateExistingAccount(edited, newPassword, row.migrate));
        ASSERT_TRUE(end.ended);

        const IMAPAccount saved = harness->database().loadAccounts().value(0);
        const QString mailDesk = harness->database().loadMessageDetail(messageID)->workflow.deskID;
        if (row.fails) {
            EXPECT_TRUE(end.error);
            EXPECT_EQ(saved.displayName, "Work");
            EXPECT_EQ(mailDesk, "default");
            continue;
        }
        ASSERT_FALSE(end.error) << messageOf(end.error).toStdString();
        EXPECT_EQ(saved, edited);
        EXPECT_EQ(store.accounts(), QList<IMAPAccount> { edited });
        EXPECT_EQ(harness->secrets().loadPassword(edited.id), user.password);
        EXPECT_EQ(mailDesk, row.migrate ? otherDesk : "default");
        EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store), 1u);
    }
}

// Routing changes the row alone: the reader, the list and the watch stay as they were.
TEST_F(AccountsOnDovecot, ReRoutingChangesOnlyTheRow)
{
    auto harness = makeHarness();
    MailStore& store = harness->store();
    const IMAPAccount account = storedPasswordAccount(store, *harness);
    ASSERT_TRUE(syncAndListReception(store));
    MailStoreTestPeer::startIdleForAccount(store, account);
    const IMAPIdleMonitor* watch = MailStoreTestPeer::idleMonitor(store, account.id);
    const QList<EmailMessage> listed = store.messages();

    ASSERT_TRUE(test::runToEnd(
        store.updateAccountRouting(account, otherDesk, CorrespondenceVisibility::sharedOnDesk)));
    const IMAPAccount saved = harness->database().loadAccounts().value(0);
    EXPECT_EQ(std::tuple(saved.deskID, saved.defaultIncomingVisibility),
        std::tuple(otherDesk, CorrespondenceVisibility::sharedOnDesk));
    EXPECT_EQ(store.accounts().value(0), saved);
    EXPECT_EQ(store.messages(), listed);
    EXPECT_EQ(MailStoreTestPeer::idleMonitor(store, account.id), watch);
    EXPECT_EQ(listed.first().workflow.deskID, "default");
    EXPECT_FALSE(store.bannerError());
}

// The reader is cleared whatever it showed; the account's secrets, folders, state and mail go.
TEST_F(AccountsOnDovecot, RemovingAnAccountForgetsItAndClearsTheReader)
{
    auto harness = makeHarness();
    MailStore& store = harness->store();
    const IMAPAccount account = storedPasswordAccount(store, *harness);
    ASSERT_TRUE(syncAndListReception(store));
    store.selectMessage(store.messages().first().id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.selectedMessageDetail().has_value(); }, 10'000));

    ASSERT_TRUE(test::runToEnd(store.removeAccount(account)));
    EXPECT_TRUE(store.accounts().isEmpty());
    EXPECT_FALSE(store.selectedMessageID());
    EXPECT_FALSE(store.selectedMessageDetail());
    EXPECT_TRUE(store.selectedThreadMessages().isEmpty());
    EXPECT_FALSE(store.foldersByAccount().contains(account.id));
    EXPECT_FALSE(store.syncStates().contains(account.id));
    EXPECT_TRUE(store.messages().isEmpty());
    EXPECT_FALSE(harness->secrets().loadPassword(account.id));
    EXPECT_TRUE(harness->database().loadAccounts().isEmpty());
}

// The real Secret Service that tests/support/with-keyring.sh provides keeps the password.
TEST_F(AccountsOnDovecot, ConnectingKeepsThePasswordInTheKeyring)
{
    if (qEnvironmentVariable("FENNOWICK_KEYRING") != QLatin1String("1")) {
        if (test::serversRequired())
            FAIL() << "no Secret Service: run the tests through tests/support/with-keyring.sh";
        GTEST_SKIP() << "no Secret Service (FENNOWICK_KEYRING is not set)";
    }
    auto keychain = std::make_shared<KeychainSecretStore>(QStringLiteral("com.fennowick.test.accounts"));
    auto harness = makeHarness(keychain);
    MailStore& store = harness->store();
    const test::TaskEnd end = test::runCatching(
        connect(store, user.password, std::nullopt, CorrespondenceVisibility::privateOnly));
    ASSERT_TRUE(end.ended);
    ASSERT_FALSE(end.error) << messageOf(end.error).toStdString();
    ASSERT_EQ(store.accounts().size(), 1);
    const IMAPAccount account = store.accounts().first();
    EXPECT_EQ(keychain->loadPassword(account.id), user.password);
    EXPECT_EQ(store.syncStates().value(account.id).kind(), SyncState::Kind::listening);

    ASSERT_TRUE(test::runToEnd(store.removeAccount(account)));
    EXPECT_FALSE(keychain->loadPassword(account.id));
}

}  // namespace
}  // namespace kaplo
