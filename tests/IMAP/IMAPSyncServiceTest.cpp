// The sync service against scripted servers, an in-memory secret store and a temporary cache: what a
// real server will not do on request (no INBOX, a refused STATUS, a drop after sign-in) and how every
// session ends.

#include "IMAP/IMAPSyncService.h"

#include "Auth/OAuth2Provider.h"
#include "IMAP/IMAPError.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinting.h"
#include "support/ScriptedTransport.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

namespace kaplo {
namespace {

using test::ScriptedServer;

const QString kPassword = QStringLiteral("pw");

// A secret store whose every operation fails, as a locked or missing keyring does.
class FailingSecretStore final : public SecretStoring {
public:
    void savePassword(const QString&, const IMAPAccount&) override { fail(); }
    std::optional<QString> loadPassword(const QUuid&) override { fail(); }
    void deletePassword(const QUuid&) override { fail(); }
    void saveOAuthTokens(const OAuthTokenBundle&, const IMAPAccount&) override { fail(); }
    std::optional<OAuthTokenBundle> loadOAuthTokens(const QUuid&) override { fail(); }
    void deleteOAuthTokens(const QUuid&) override { fail(); }

private:
    [[noreturn]] static void fail() { throw KeychainError::unexpectedStatus(7, QStringLiteral("locked")); }
};

// The outcome of an operation as text: "ok", or the error's family and message.
std::string outcomeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const SyncError& error) {
        return "SyncError: " + error.userMessage().toStdString();
    } catch (const IMAPError& error) {
        return "IMAPError: " + error.userMessage().toStdString();
    } catch (const SocketTransportError& error) {
        return "SocketTransportError: " + error.userMessage().toStdString();
    } catch (const MailError& error) {
        return std::string("MailError: ") + error.what();
    }
    return "ok";
}

QStringList signIn(const QString& capabilities = QStringLiteral("IMAP4rev1"))
{
    return { "S: * OK [CAPABILITY " + capabilities + "] ready", "C: A0001 LOGIN \"ann\" \"pw\"",
        "S: A0001 OK Logged in" };
}

QString tagged(int tag)
{
    return QStringLiteral("A%1").arg(tag, 4, 10, QLatin1Char('0'));
}

// A session's last line: the client closes without waiting for the answer, so a transcript that went
// on with the server's BYE would fail as not played to its end.
QStringList logout(int tag)
{
    return { "C: " + tagged(tag) + " LOGOUT" };
}

// One scripted server, a fresh cache and a service over them, for one password account.
struct Harness {
    explicit Harness(const QStringList& transcript)
        : server(transcript)
        , database(std::make_shared<MailDatabase>(cache.path()))
        , secrets(std::make_shared<InMemorySecretStore>())
        , service(database, secrets, IMAPSyncService::Settings { server.factory(), {} })
        , account(fixtures::account(QUuid::createUuid()))
    {
        database->saveAccount(account);
        secrets->savePassword(kPassword, account);
    }

    [[nodiscard]] QStringList storedFolders() const
    {
        QStringList rows;
        for (const MailboxFolder& folder : database->loadFolders(account.id))
            rows.append(QStringLiteral("%1 %2 %3/%4 v%5 n%6")
                            .arg(folder.imapName, toString(folder.role))
                            .arg(folder.unreadCount)
                            .arg(folder.totalCount)
                            .arg(folder.uidValidity)
                            .arg(folder.uidNext));
        return rows;
    }

    TemporaryCache cache;
    ScriptedServer server;
    std::shared_ptr<MailDatabase> database;
    std::shared_ptr<InMemorySecretStore> secrets;
    IMAPSyncService service;
    IMAPAccount account;
};

#define EXPECT_TRANSCRIPT_PLAYED(harness)                                                                    \
    EXPECT_TRUE((harness).server.finished()) << (harness).server.remainingSteps().toStdString()

TEST(IMAPSyncServiceTest, CredentialIsThePasswordOrAnAccessTokenWithTimeLeft)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Row {
        const char* name;
        MailAuthMethod method;
        std::optional<QString> password;
        std::optional<OAuthTokenBundle> tokens;
        std::string expected;
    };
    const Row rows[] = {
        { "stored password", MailAuthMethod::password, "s3cret", std::nullopt, "ok: s3cret" },
        { "no stored password", MailAuthMethod::password, std::nullopt, std::nullopt,
            "SyncError: No saved password found in the keyring for ann@example.com." },
        { "empty stored password", MailAuthMethod::password, "", std::nullopt,
            "SyncError: No saved password found in the keyring for ann@example.com." },
        { "password account ignores its tokens", MailAuthMethod::password, std::nullopt,
            OAuthTokenBundle { "tok", "refresh", now.addSecs(3600), "client" },
            "SyncError: No saved password found in the keyring for ann@example.com." },
        { "token with an hour left", MailAuthMethod::googleOAuth2, "s3cret",
            OAuthTokenBundle { "tok", "refresh", now.addSecs(3600), "client" }, "ok: tok" },
        { "no token bundle", MailAuthMethod::microsoftOAuth2, "s3cret", std::nullopt,
            "MailError: OAuth2 session expired for ann@example.com. Please sign in again." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness({});
        harness.secrets->deletePassword(harness.account.id);
        IMAPAccount account = harness.account;
        account.authMethod = row.method;
        if (row.password)
            harness.secrets->savePassword(*row.password, account);
        if (row.tokens)
            harness.secrets->saveOAuthTokens(*row.tokens, account);
        QString credential;
        const std::string outcome
            = outcomeOf([&] { credential = harness.service.resolveCredential(account); });
        EXPECT_EQ(outcome == "ok" ? "ok: " + credential.toStdString() : outcome, row.expected);
    }
}

TEST(IMAPSyncServiceTest, ExpiringTokenIsRenewedAtTheConfiguredProviderAndSavedBack)
{
    test::LocalHttpServer tokenServer;
    tokenServer.enqueue(test::ScriptedHttpResponse::json(
        200, R"({"access_token":"fresh","expires_in":3600,"token_type":"Bearer"})"));
    OAuth2Coordinator::Settings oauth;
    const QString tokenURL = tokenServer.url() + QStringLiteral("/token");
    oauth.endpoints = [tokenURL](OAuth2Provider provider) {
        return OAuth2Endpoints { OAuth2Coordinator::publishedEndpoints(provider).authorizeEndpoint,
            QUrl(tokenURL) };
    };
    ScriptedServer unused({});
    TemporaryCache cache;
    const auto secrets = std::make_shared<InMemorySecretStore>();
    const IMAPSyncService service(std::make_shared<MailDatabase>(cache.path()), secrets,
        IMAPSyncService::Settings { unused.factory(), OAuth2Coordinator(oauth) });
    IMAPAccount account = fixtures::account(QUuid::createUuid());
    account.authMethod = MailAuthMethod::googleOAuth2;
    const QDateTime expiring = QDateTime::currentDateTimeUtc().addSecs(60);
    secrets->saveOAuthTokens({ "stale", "refresh-1", expiring, "client" }, account);

    EXPECT_EQ(service.resolveCredential(account), "fresh");
    ASSERT_EQ(tokenServer.requests().size(), 1);
    EXPECT_TRUE(tokenServer.lastRequest().body.contains("refresh_token=refresh-1"));
    const std::optional<OAuthTokenBundle> saved = secrets->loadOAuthTokens(account.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->accessToken, "fresh");
    EXPECT_EQ(saved->refreshToken, "refresh-1");
}

TEST(IMAPSyncServiceTest, MissingPasswordOpensNoSocket)
{
    Harness harness({});
    harness.secrets->deletePassword(harness.account.id);
    EXPECT_EQ(outcomeOf([&] { (void)harness.service.syncFolders(harness.account); }),
        "SyncError: No saved password found in the keyring for ann@example.com.");
    EXPECT_TRUE(harness.server.requestedSecurity().isEmpty());
}

TEST(IMAPSyncServiceTest, ConnectionTestCountsTheListedFoldersAndLogsOut)
{
    QStringList transcript = signIn();
    transcript << "C: A0002 LIST \"\" \"*\"";
    for (const char* name : { "Archive", "Drafts", "Junk", "Sent", "Trash", "Work", "Work/2024" })
        transcript << QStringLiteral("S: * LIST (\\HasNoChildren) \"/\" \"%1\"").arg(QLatin1String(name));
    transcript << "S: A0002 OK List completed." << logout(3);
    Harness harness(transcript);

    qsizetype count = 0;
    EXPECT_EQ(outcomeOf([&] {
        count = harness.service.testConnection(QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls,
            QStringLiteral("ann"), kPassword, MailAuthMethod::password);
    }),
        "ok");
    EXPECT_EQ(count, 7) << "no synthetic inbox in a connection test";
    EXPECT_TRANSCRIPT_PLAYED(harness);
    EXPECT_TRUE(harness.server.transportClosed());
    EXPECT_TRUE(harness.database->loadFolders(harness.account.id).isEmpty());
}

TEST(IMAPSyncServiceTest, SessionsEndWithLogoutExceptAfterAFailedSignIn)
{
    struct Row {
        const char* name;
        QStringList transcript;
        std::string expected;
    };
    const Row rows[] = {
        { "password refused: no LOGOUT",
            { "S: * OK ready", "C: A0001 CAPABILITY", "S: * CAPABILITY IMAP4rev1", "S: A0001 OK",
                "C: A0002 LOGIN \"ann\" \"pw\"",
                "S: A0002 NO [AUTHENTICATIONFAILED] Authentication failed." },
            "MailError: The IMAP server at imap.example.com:993 refused the user name or password. It said: "
            "NO [AUTHENTICATIONFAILED] Authentication failed." },
        { "server busy before sign-in: no LOGOUT", { "S: * BYE Too many connections" },
            "MailError: Could not connect to the IMAP server at imap.example.com:993: * BYE Too many "
            "connections" },
        { "LIST refused after sign-in: LOGOUT all the same",
            signIn() + QStringList { "C: A0002 LIST \"\" \"*\"", "S: A0002 BAD Not now" } + logout(3),
            "MailError: The IMAP server at imap.example.com:993 refused the test. It said: BAD Not now" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness(row.transcript);
        EXPECT_EQ(outcomeOf([&] {
            (void)harness.service.testConnection(QStringLiteral("imap.example.com"), 993,
                IMAPSecurityMode::tls, QStringLiteral("ann"), kPassword, MailAuthMethod::password);
        }),
            row.expected);
        EXPECT_TRANSCRIPT_PLAYED(harness);
        EXPECT_TRUE(harness.server.transportClosed());
    }
}

TEST(IMAPSyncServiceTest, SMTPConnectionTestSignsInAndQuitsButNotAfterARefusal)
{
    const QString ehlo = QStringLiteral("C: EHLO ") + QSysInfo::machineHostName();
    const QString authPlain = QStringLiteral("C: AUTH PLAIN ") + QByteArray("\0ann\0pw", 7).toBase64();
    struct Row {
        const char* name;
        QStringList transcript;
        std::string expected;
    };
    const Row rows[] = {
        { "accepted",
            { "S: 220 hi", ehlo, "S: 250 AUTH PLAIN", authPlain, "S: 235 2.7.0 Accepted", "C: QUIT",
                "S: 221 Bye" },
            "ok" },
        { "refused: no QUIT",
            { "S: 220 hi", ehlo, "S: 250 AUTH PLAIN", authPlain, "S: 535 5.7.8 Bad credentials" },
            "MailError: The SMTP server at smtp.example.com:465 refused the user name or password. It said: "
            "535 5.7.8 Bad credentials" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness(row.transcript);
        EXPECT_EQ(outcomeOf([&] {
            harness.service.testSMTPConnection(QStringLiteral("smtp.example.com"), 465, IMAPSecurityMode::tls,
                QStringLiteral("ann"), kPassword, MailAuthMethod::password);
        }),
            row.expected);
        EXPECT_TRANSCRIPT_PLAYED(harness);
        EXPECT_TRUE(harness.server.transportClosed());
    }
}

TEST(IMAPSyncServiceTest, AccountIsStoredAfterItsSecretAndNotWithoutIt)
{
    TemporaryCache cache;
    const auto database = std::make_shared<MailDatabase>(cache.path());
    const auto secrets = std::make_shared<InMemorySecretStore>();
    IMAPSyncService service(database, secrets);
    IMAPSyncService failing(database, std::make_shared<FailingSecretStore>());
    IMAPAccount account = fixtures::account(QUuid::createUuid());

    EXPECT_EQ(outcomeOf([&] { failing.addOrUpdateAccount(account, kPassword); }),
        "MailError: Keyring error: locked (7)");
    EXPECT_EQ(outcomeOf([&] {
        failing.addOrUpdateOAuthAccount(account, { "tok", "refresh", QDateTime::currentDateTimeUtc(), "c" });
    }),
        "MailError: Keyring error: locked (7)");
    EXPECT_TRUE(database->loadAccounts().isEmpty());

    service.addOrUpdateAccount(account, kPassword);
    IMAPAccount renamed = account;
    renamed.displayName = QStringLiteral("Renamed");
    renamed.createdAt = account.createdAt.addDays(3);
    service.addOrUpdateAccount(renamed, QStringLiteral("new-pw"));
    const QList<IMAPAccount> stored = database->loadAccounts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].displayName, "Renamed");
    EXPECT_EQ(stored[0].createdAt, account.createdAt);
    EXPECT_EQ(secrets->loadPassword(account.id), "new-pw");

    const OAuthTokenBundle tokens { "tok", "refresh", QDateTime::currentDateTimeUtc().addSecs(600),
        "client" };
    renamed.authMethod = MailAuthMethod::googleOAuth2;
    service.addOrUpdateOAuthAccount(renamed, tokens);
    EXPECT_EQ(secrets->loadOAuthTokens(account.id), tokens);
    EXPECT_EQ(database->loadAccounts().value(0).authMethod, MailAuthMethod::googleOAuth2);
}

TEST(IMAPSyncServiceTest, RemovalIgnoresTheSecretStoreButNotTheCache)
{
    TemporaryCache cache;
    const auto database = std::make_shared<MailDatabase>(cache.path());
    IMAPSyncService service(database, std::make_shared<FailingSecretStore>());
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    database->saveAccount(account);
    database->saveFolders(
        { MailboxFolder { account.id, "INBOX", "Inbox", "/", FolderRole::inbox, {}, 1, 2, 3, 4, true } },
        account.id);
    database->upsertMessages(
        { fixtures::message(account.id, "INBOX", 1, "Hello", "bob@example.com", 1'700'000'000) },
        CorrespondenceEnvironment::reception);

    cache.sql().exec(
        "CREATE TRIGGER keep_accounts BEFORE DELETE ON accounts BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    EXPECT_EQ(outcomeOf([&] { service.removeAccount(account); }), "MailError: Database write error: kept");
    EXPECT_EQ(database->loadAccounts().size(), 1);

    cache.sql().exec("DROP TRIGGER keep_accounts;");
    EXPECT_EQ(outcomeOf([&] { service.removeAccount(account); }), "ok");
    EXPECT_TRUE(database->loadAccounts().isEmpty());
    EXPECT_TRUE(database->loadFolders(account.id).isEmpty());
    EXPECT_TRUE(database->cachedUIDs(account.id, "INBOX").isEmpty());
}

QString listLine(const QString& attributes, const QString& name)
{
    return QStringLiteral("S: * LIST (%1) \"/\" \"%2\"").arg(attributes, name);
}

QString statusLine(const QString& name, const QString& items)
{
    return QStringLiteral("S: * STATUS \"%1\" (%2)").arg(name, items);
}

TEST(IMAPSyncServiceTest, StatusGoesToEverySpecialFolderAndTheFirstTwelvePositions)
{
    struct Listed {
        QString attributes;
        QString name;
    };
    const auto customs = [](int count, const char* prefix) {
        QList<Listed> folders;
        for (int index = 0; index < count; ++index)
            folders.append({ "\\HasNoChildren",
                QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(index, 2, 10, QLatin1Char('0')) });
        return folders;
    };
    struct Row {
        const char* name;
        QList<Listed> listed;
        // The folders asked for STATUS, in order.
        QStringList asked;
    };
    QList<Listed> fourteenSpecial;
    for (const char* role :
        { "\\Sent", "\\Drafts", "\\Trash", "\\Junk", "\\Archive", "\\Flagged", "\\All" }) {
        for (const char* copy : { "A", "B" })
            fourteenSpecial.append({ QLatin1String(role), QLatin1String(role).mid(1) + QLatin1String(copy) });
    }
    QStringList threePlusNine { "INBOX", "Sent", "Trash" };
    for (int index = 0; index < 9; ++index)
        threePlusNine.append(QStringLiteral("c%1").arg(index, 2, 10, QLatin1Char('0')));

    const Row rows[] = {
        { "inbox, Sent, Trash and thirty custom folders: customs only up to position 11",
            QList<Listed> { { "\\HasNoChildren", "INBOX" }, { "\\Sent", "Sent" }, { "\\Trash", "Trash" } }
                + customs(30, "c"),
            threePlusNine },
        { "fourteen special folders fill the first positions: no custom folder is asked",
            fourteenSpecial + customs(3, "c"),
            { "INBOX", "FlaggedA", "FlaggedB", "SentA", "SentB", "DraftsA", "DraftsB", "AllA", "AllB",
                "ArchiveA", "ArchiveB", "JunkA", "JunkB", "TrashA", "TrashB" } },
        { "no inbox listed: the synthetic INBOX comes first and is asked too; \\Noselect never is",
            { { "\\Noselect \\HasChildren", "Projects" }, { "\\HasNoChildren", "Projects/2024" } },
            { "INBOX", "Projects/2024" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList& asked = row.asked;
        QStringList transcript = signIn();
        transcript << "C: A0002 LIST \"\" \"*\"";
        for (const Listed& folder : row.listed)
            transcript << listLine(folder.attributes, folder.name);
        transcript << "S: A0002 OK List completed.";
        int tag = 3;
        for (const QString& name : asked) {
            transcript << "C: " + tagged(tag) + " STATUS \"" + name
                    + "\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
                       << statusLine(name, "MESSAGES 4 UNSEEN 1 UIDVALIDITY 9 UIDNEXT 5")
                       << "S: " + tagged(tag) + " OK Status completed.";
            ++tag;
        }
        transcript << logout(tag);
        Harness harness(transcript);

        QList<MailboxFolder> folders;
        ASSERT_EQ(outcomeOf([&] { folders = harness.service.syncFolders(harness.account); }), "ok");
        EXPECT_TRANSCRIPT_PLAYED(harness);
        EXPECT_TRUE(harness.server.transportClosed());
        EXPECT_EQ(folders, harness.database->loadFolders(harness.account.id));
        ASSERT_FALSE(folders.isEmpty());
        EXPECT_EQ(folders[0].imapName, "INBOX");
        EXPECT_EQ(folders[0].role, FolderRole::inbox);
        for (const MailboxFolder& folder : folders) {
            const bool wasAsked = asked.contains(folder.imapName);
            EXPECT_EQ(folder.totalCount, wasAsked ? 4 : 0) << folder.imapName.toStdString();
            EXPECT_EQ(folder.uidValidity, wasAsked ? 9u : 0u) << folder.imapName.toStdString();
        }
    }
}

TEST(IMAPSyncServiceTest, StoredValidityStaysAndEveryCountTheServerGaveIsStored)
{
    QStringList transcript = signIn();
    transcript << "C: A0002 LIST \"\" \"*\"" << listLine("\\HasNoChildren", "INBOX")
               << listLine("\\HasNoChildren", "Empty") << listLine("\\HasNoChildren", "Refused")
               << listLine("\\HasNoChildren", "Silent") << "S: A0002 OK List completed.";
    transcript << "C: A0003 STATUS \"INBOX\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
               << statusLine("INBOX", "MESSAGES 12 UNSEEN 1 UIDVALIDITY 7 UIDNEXT 20") << "S: A0003 OK done"
               << "C: A0004 STATUS \"Empty\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
               << statusLine("Empty", "MESSAGES 0 UNSEEN 0 UIDVALIDITY 9 UIDNEXT 1") << "S: A0004 OK done"
               << "C: A0005 STATUS \"Refused\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
               << "S: A0005 NO Mailbox is busy"
               << "C: A0006 STATUS \"Silent\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
               << statusLine("Silent", "MESSAGES 3 UNSEEN 3") << "S: A0006 OK done" << logout(7);
    Harness harness(transcript);
    const QUuid id = harness.account.id;
    harness.database->saveFolders(
        {
            { id, "INBOX", "Inbox", "/", FolderRole::inbox, {}, 5, 10, 9, 2, true },
            { id, "Empty", "Empty", "/", FolderRole::custom, {}, 0, 0, 6, 5, true },
            { id, "Refused", "Refused", "/", FolderRole::custom, {}, 3, 4, 7, 2, true },
            { id, "Silent", "Silent", "/", FolderRole::custom, {}, 8, 30, 1, 1, true },
            { id, "Gone", "Gone", "/", FolderRole::custom, {}, 1, 2, 3, 4, true },
        },
        id, { "INBOX", "Empty", "Refused", "Silent", "Gone" });

    ASSERT_EQ(outcomeOf([&] { (void)harness.service.syncFolders(harness.account); }), "ok");
    EXPECT_TRANSCRIPT_PLAYED(harness);
    EXPECT_EQ(harness.storedFolders(),
        QStringList({
            // A new validity is the folder sync's to judge: the cached messages were fetched under 5.
            "INBOX inbox 1/12 v5 n10",
            // Zeros from the server are real zeros; a validity where none was stored is taken.
            "Empty custom 0/0 v9 n1",
            // Refused: what the cache knew stays.
            "Refused custom 2/7 v3 n4",
            // No validity in the reply: the stored one stays.
            "Silent custom 3/3 v8 n30",
        }));
}

// Cyrus's layout with Debian's defaults: "." between levels and no special-use attributes. The
// folders get their roles from their last level, and Move to Trash moves into INBOX.Trash, also for a
// caller that knows no trash folder; it never marks the message \Deleted where it lies.
TEST(IMAPSyncServiceTest, DotSeparatedFoldersGetTheirRolesAndTrashMovesIntoINBOXTrash)
{
    QStringList transcript = signIn("IMAP4rev1 MOVE UIDPLUS");
    transcript << "C: A0002 LIST \"\" \"*\"";
    const QStringList listed { "INBOX", "INBOX.Archive", "INBOX.Drafts", "INBOX.Junk", "INBOX.Sent",
        "INBOX.Trash", "INBOX.Projects" };
    for (const QString& name : listed)
        transcript << QStringLiteral("S: * LIST (\\HasNoChildren) \".\" %1").arg(name);
    transcript << "S: A0002 OK List completed.";
    int tag = 3;
    for (const char* name : { "INBOX", "INBOX.Sent", "INBOX.Drafts", "INBOX.Archive", "INBOX.Junk",
             "INBOX.Trash", "INBOX.Projects" }) {
        transcript << "C: " + tagged(tag) + " STATUS \"" + name + "\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"
                   << statusLine(name, "MESSAGES 1 UNSEEN 0 UIDVALIDITY 9 UIDNEXT 8")
                   << "S: " + tagged(tag) + " OK done";
        ++tag;
    }
    transcript << logout(tag);
    for (const char* uid : { "7", "6" }) {
        transcript << signIn("IMAP4rev1 MOVE UIDPLUS") << "C: A0002 SELECT \"INBOX\""
                   << "S: * 2 EXISTS"
                   << "S: * OK [UIDVALIDITY 9] ok"
                   << "S: A0002 OK [READ-WRITE] done"
                   << QStringLiteral("C: A0003 UID MOVE %1 \"INBOX.Trash\"").arg(QLatin1String(uid))
                   << "S: * 1 EXPUNGE"
                   << "S: A0003 OK done" << logout(4);
    }
    Harness harness(transcript);

    QList<MailboxFolder> folders;
    ASSERT_EQ(outcomeOf([&] { folders = harness.service.syncFolders(harness.account); }), "ok");
    QStringList roles;
    for (const MailboxFolder& folder : folders)
        roles << folder.displayName + u' ' + toString(folder.role);
    EXPECT_EQ(roles,
        QStringList({ "Inbox inbox", "Sent sent", "Drafts drafts", "Archive archive", "Junk spam",
            "Trash trash", "Projects custom" }));

    const QUuid id = harness.account.id;
    EXPECT_EQ(outcomeOf([&] {
        (void)harness.service.moveToTrash(
            harness.account, fixtures::message(id, "INBOX", 7, "a", "b@example.com", 1), "INBOX.Trash");
    }),
        "ok");
    EXPECT_EQ(outcomeOf([&] {
        (void)harness.service.moveToTrash(
            harness.account, fixtures::message(id, "INBOX", 6, "a", "b@example.com", 1), std::nullopt);
    }),
        "ok");
    EXPECT_TRANSCRIPT_PLAYED(harness);
}

TEST(IMAPSyncServiceTest, DropAfterSignInEndsTheWorkButNotTheCleanUp)
{
    const QStringList list = signIn()
        + QStringList { "C: A0002 LIST \"\" \"*\"", listLine("\\HasNoChildren", "INBOX"),
              listLine("\\HasNoChildren", "Work"), listLine("\\HasNoChildren", "Zeta"),
              "S: A0002 OK List completed.",
              "C: A0003 STATUS \"INBOX\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)",
              statusLine("INBOX", "MESSAGES 2 UNSEEN 1 UIDVALIDITY 4 UIDNEXT 3"), "S: A0003 OK done",
              "C: A0004 STATUS \"Work\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)" };
    struct Row {
        const char* name;
        QStringList transcript;
        std::string expected;
        QStringList stored;
    };
    const Row rows[] = {
        { "connection lost during LIST: nothing is saved",
            signIn()
                + QStringList { "C: A0002 LIST \"\" \"*\"", listLine("\\HasNoChildren", "INBOX"), "S! close",
                    "C: A0003 LOGOUT" },
            "SocketTransportError: Connection failed: Connection closed by server",
            { "Old custom 1/1 v1 n1" } },
        { "connection lost during STATUS: the list is saved with what was counted",
            list + QStringList { "S! close", "C: A0005 LOGOUT" }, "ok",
            { "INBOX inbox 1/2 v4 n3", "Work custom 0/0 v0 n0", "Zeta custom 0/0 v0 n0" } },
        // The late reply would otherwise be read as the next folder's counters.
        { "STATUS timed out: no further STATUS on a session that may still answer the last one",
            list + QStringList { "S! silence", "C: A0005 LOGOUT" }, "ok",
            { "INBOX inbox 1/2 v4 n3", "Work custom 0/0 v0 n0", "Zeta custom 0/0 v0 n0" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness(row.transcript);
        harness.database->saveFolders(
            { { harness.account.id, "Old", "Old", "/", FolderRole::custom, {}, 1, 1, 1, 1, true } },
            harness.account.id, { "Old" });
        EXPECT_EQ(outcomeOf([&] { (void)harness.service.syncFolders(harness.account); }), row.expected);
        EXPECT_TRANSCRIPT_PLAYED(harness);
        EXPECT_TRUE(harness.server.transportClosed());
        EXPECT_EQ(harness.storedFolders(), row.stored);
    }
}

// A plain IMAP server on loopback that answers one folder sync of "ann", listing INBOX alone. With
// `hold`, it tells `listAsked` when the LIST arrived and answers it only once released.
test::LoopbackPeer::Script folderListServer(bool hold, std::promise<void>* listAsked = nullptr)
{
    return [hold, listAsked](test::LoopbackPeer::Socket& socket) {
        socket.write("* OK [CAPABILITY IMAP4rev1] ready\r\n");
        if (socket.readLine() != "A0001 LOGIN \"ann\" \"pw\"")
            return;
        socket.write("A0001 OK Logged in\r\n");
        if (socket.readLine() != "A0002 LIST \"\" \"*\"")
            return;
        if (hold) {
            listAsked->set_value();
            socket.waitForRelease();
        }
        socket.write("* LIST (\\HasNoChildren) \"/\" INBOX\r\nA0002 OK done\r\n");
        if (socket.readLine().startsWith("A0003 STATUS"))
            socket.write("* STATUS INBOX (MESSAGES 1 UNSEEN 1 UIDVALIDITY 3 UIDNEXT 2)\r\nA0003 OK done\r\n");
        if (socket.readLine() == "A0004 LOGOUT")
            socket.write("* BYE\r\nA0004 OK done\r\n");
    };
}

TEST(IMAPSyncServiceTest, ASlowSyncDelaysNeitherACredentialLookUpNorOtherOperations)
{
    using namespace std::chrono_literals;
    std::promise<void> listAsked;
    test::LoopbackPeer slowServer(folderListServer(true, &listAsked));
    test::LoopbackPeer quickServer(folderListServer(false));
    TemporaryCache cache;
    const auto database = std::make_shared<MailDatabase>(cache.path());
    const auto secrets = std::make_shared<InMemorySecretStore>();
    IMAPSyncService service(database, secrets);
    const auto accountOn = [&](quint16 port) {
        IMAPAccount account = fixtures::account(QUuid::createUuid());
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        account.security = IMAPSecurityMode::plaintext;
        service.addOrUpdateAccount(account, kPassword);
        return account;
    };
    const IMAPAccount slowAccount = accountOn(slowServer.port());
    const IMAPAccount quickAccount = accountOn(quickServer.port());

    std::future<QList<MailboxFolder>> slowSync
        = std::async(std::launch::async, [&] { return service.syncFolders(slowAccount); });
    ASSERT_EQ(listAsked.get_future().wait_for(10s), std::future_status::ready);

    // The slow sync is held until the end of the test: a look-up that waited for it would not end.
    std::future<QString> lookUp
        = std::async(std::launch::async, [&] { return service.resolveCredential(slowAccount); });
    if (lookUp.wait_for(10s) != std::future_status::ready) {
        slowServer.release();
        FAIL() << "the credential look-up waited for the slow sync";
    }
    EXPECT_EQ(lookUp.get(), kPassword);
    // Another account's sync, cache writes included, runs from start to end meanwhile.
    std::future<QList<MailboxFolder>> quickSync
        = std::async(std::launch::async, [&] { return service.syncFolders(quickAccount); });
    ASSERT_EQ(quickSync.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(quickSync.get().value(0).totalCount, 1);
    EXPECT_EQ(slowSync.wait_for(0s), std::future_status::timeout);

    slowServer.release();
    ASSERT_EQ(slowSync.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(slowSync.get().value(0).uidValidity, 3u);
}

TEST(IMAPSyncServiceTest, SendWithoutRecipientsIsRefusedAfterTheCredentialAndBeforeAnyConnection)
{
    int connections = 0;
    const SocketTransportFactory counting
        = [&](const QString&, quint16, IMAPSecurityMode) -> std::unique_ptr<SocketTransport> {
        ++connections;
        throw SocketTransportError::connectionFailed(QStringLiteral("no connection expected"));
    };
    TemporaryCache cache;
    auto database = std::make_shared<MailDatabase>(cache.path());
    auto secrets = std::make_shared<InMemorySecretStore>();
    IMAPSyncService service(database, secrets, IMAPSyncService::Settings { counting, {} });
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    database->saveAccount(account);
    OutgoingMessageDraft draft;
    draft.from = { std::nullopt, QStringLiteral("ann@example.com") };
    draft.subject = QStringLiteral("Nobody");
    const auto send = [&] { (void)service.sendEmail(account, draft, QStringLiteral("Sent"), true); };

    EXPECT_EQ(outcomeOf(send),
        "SyncError: No saved password found in the keyring for " + account.emailAddress.toStdString() + ".")
        << "the credential comes first";
    secrets->savePassword(kPassword, account);
    EXPECT_EQ(outcomeOf(send),
        "MailError: SMTP server rejected command (501): At least one recipient is required.");
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(database->cachedUIDs(account.id, QStringLiteral("Sent")).isEmpty());
}

// A server that refuses a change to a message another client expunged (BAD, where most answer OK):
// the message is gone, from the cache too, and the user hears of no failure. A refusal of a message
// the folder still holds stays a failure.
TEST(IMAPSyncServiceTest, ARefusalForAnExpungedMessageMeansItIsGone)
{
    const QStringList selected { "C: A0002 SELECT \"INBOX\"", "S: * 4 EXISTS", "S: * OK [UIDVALIDITY 9] ok",
        "S: A0002 OK [READ-WRITE] done" };
    struct Row {
        const char* name;
        QString capabilities;
        std::function<void(Harness&, const EmailMessage&)> change;
        QStringList commands;
        std::string outcome;
        bool stillCached;
    };
    const auto markRead = [](Harness& harness, const EmailMessage& message) {
        EXPECT_FALSE(harness.service.setRead(true, harness.account, message));
    };
    const auto markReadStillThere = [](Harness& harness, const EmailMessage& message) {
        (void)harness.service.setRead(true, harness.account, message);
    };
    const auto trash = [](Harness& harness, const EmailMessage& message) {
        EXPECT_EQ(harness.service.moveToTrash(harness.account, message, QStringLiteral("Trash")),
            IMAPMoveOutcome {});
    };
    const Row rows[] = {
        { "minimal-mbox-server: BAD for a UID STORE of an expunged message", "IMAP4rev1", markRead,
            { "C: A0003 UID STORE 7 +FLAGS.SILENT (\\Seen)", "S: A0003 BAD Invalid message set",
                "C: A0004 UID SEARCH UID 7", "S: * SEARCH", "S: A0004 OK" },
            "ok", false },
        { "NO for a UID MOVE of an expunged message", "IMAP4rev1 MOVE UIDPLUS", trash,
            { "C: A0003 UID MOVE 7 \"Trash\"", "S: A0003 NO [EXPUNGEISSUED] Some messages were expunged",
                "C: A0004 UID SEARCH UID 7", "S: * SEARCH", "S: A0004 OK" },
            "ok", false },
        { "BAD for a message the folder still holds", "IMAP4rev1", markReadStillThere,
            { "C: A0003 UID STORE 7 +FLAGS.SILENT (\\Seen)", "S: A0003 BAD Flag list too long",
                "C: A0004 UID SEARCH UID 7", "S: * SEARCH 7", "S: A0004 OK" },
            "IMAPError: IMAP command failed: BAD Flag list too long", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness(signIn(row.capabilities) + selected + row.commands + logout(5));
        const EmailMessage message
            = fixtures::message(harness.account.id, "INBOX", 7, "Lunch", "bob@example.com", 1);
        harness.database->upsertMessages({ message }, CorrespondenceEnvironment::reception);
        EXPECT_EQ(outcomeOf([&] { row.change(harness, message); }), row.outcome);
        EXPECT_EQ(harness.database->cachedUIDs(harness.account.id, "INBOX").contains(7), row.stillCached);
        EXPECT_TRANSCRIPT_PLAYED(harness);
    }
}

}  // namespace
}  // namespace kaplo
