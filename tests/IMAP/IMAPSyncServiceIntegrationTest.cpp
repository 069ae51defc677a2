// The sync service against the throw-away Dovecot and SMTP server. Each test that lists folders signs
// in as a Dovecot user of its own, so that other tests' folders and sessions do not show.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPError.h"
#include "SMTP/SMTPError.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/Maildir.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <functional>
#include <utility>

namespace kaplo {
namespace {

using test::DovecotServer;
using test::Maildir;
using test::testMessage;

std::string outcomeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const MailError& error) {
        return error.userMessage().toStdString();
    }
    return "ok";
}

std::string endpoint(const QString& host, quint16 port)
{
    return host.toStdString() + ':' + std::to_string(port);
}

IMAPSyncService::Settings trustingTestCA()
{
    return { socketTransportFactory({ test::testCertificates().authority() }), {} };
}

// A service over a fresh cache and an in-memory secret store, with an account of a Dovecot user of
// its own on the STARTTLS port.
struct Harness {
    explicit Harness(const DovecotServer& dovecot)
        : user(test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort))
        , database(std::make_shared<MailDatabase>(cache.path()))
        , service(database, std::make_shared<InMemorySecretStore>(), trustingTestCA())
    {
        account.id = QUuid::createUuid();
        account.emailAddress = user.name + QStringLiteral("@example.com");
        account.host = dovecot.host;
        account.port = dovecot.imapPort;
        account.security = IMAPSecurityMode::starttls;
        account.username = user.name;
        account.deskID = QStringLiteral("default");
        service.addOrUpdateAccount(account, user.password);
    }

    [[nodiscard]] MailboxFolder storedFolder(const QString& imapName) const
    {
        for (const MailboxFolder& folder : database->loadFolders(account.id)) {
            if (folder.imapName == imapName)
                return folder;
        }
        ADD_FAILURE() << "no cached folder " << imapName.toStdString();
        return {};
    }

    test::TestUser user;
    TemporaryCache cache;
    std::shared_ptr<MailDatabase> database;
    IMAPSyncService service;
    IMAPAccount account;
};

TEST(IMAPSyncServiceIntegrationTest, ConnectionTestsSignInWithPasswordOrTokenAndReportRefusals)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    TemporaryCache cache;
    const IMAPSyncService service(std::make_shared<MailDatabase>(cache.path()),
        std::make_shared<InMemorySecretStore>(), trustingTestCA());

    struct Row {
        const char* name;
        quint16 port;
        IMAPSecurityMode security;
        QString username;
        QString secret;
        MailAuthMethod method;
        std::string expected;
    };
    const Row imapRows[] = {
        { "STARTTLS and password: INBOX and the five special folders", dovecot.imapPort,
            IMAPSecurityMode::starttls, user.name, user.password, MailAuthMethod::password, "6 folders" },
        { "TLS from the start", dovecot.imapsPort, IMAPSecurityMode::tls, user.name, user.password,
            MailAuthMethod::password, "6 folders" },
        { "wrong password", dovecot.imapPort, IMAPSecurityMode::starttls, user.name, QStringLiteral("wrong"),
            MailAuthMethod::password,
            "The IMAP server at " + endpoint(dovecot.host, dovecot.imapPort)
                + " refused the user name or password. It said: NO [AUTHENTICATIONFAILED] Authentication "
                  "failed." },
    };
    for (const Row& row : imapRows) {
        SCOPED_TRACE(row.name);
        qsizetype count = 0;
        const std::string outcome = outcomeOf([&] {
            count = service.testConnection(
                dovecot.host, row.port, row.security, row.username, row.secret, row.method);
        });
        EXPECT_EQ(outcome == "ok" ? std::to_string(count) + " folders" : outcome, row.expected);
    }
    EXPECT_GE(service.testConnection(dovecot.host, dovecot.imapPort, IMAPSecurityMode::starttls, dovecot.user,
                  dovecot.token, MailAuthMethod::googleOAuth2),
        6)
        << "an access token signs in with XOAUTH2";

    const Row smtpRows[] = {
        { "STARTTLS and password", smtp.startTLSPort, IMAPSecurityMode::starttls, smtp.user, smtp.password,
            MailAuthMethod::password, "ok" },
        { "TLS from the start and an access token", smtp.implicitTLSPort, IMAPSecurityMode::tls, smtp.user,
            smtp.token, MailAuthMethod::googleOAuth2, "ok" },
        { "wrong password", smtp.startTLSPort, IMAPSecurityMode::starttls, smtp.user, QStringLiteral("wrong"),
            MailAuthMethod::password,
            "The SMTP server at " + endpoint(smtp.host, smtp.startTLSPort)
                + " refused the user name or password. It said: 535 5.7.8 Authentication credentials "
                  "invalid" },
    };
    for (const Row& row : smtpRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcomeOf([&] {
            service.testSMTPConnection(
                smtp.host, row.port, row.security, row.username, row.secret, row.method);
        }),
            row.expected);
    }
}

// What a failed connection test tells the user: the server, its host and port, what failed in words,
// and the server's own text after it.
TEST(IMAPSyncServiceIntegrationTest, ConnectionTestFailuresNameTheServerAndSayWhatFailed)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    TemporaryCache cache;
    const auto database = std::make_shared<MailDatabase>(cache.path());
    const IMAPSyncService service(database, std::make_shared<InMemorySecretStore>(), trustingTestCA());
    // Trusts only the system's authorities, which never signed the test servers' certificate.
    const IMAPSyncService systemTrustOnly(database, std::make_shared<InMemorySecretStore>());
    quint16 closedPort = 0;
    {
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        closedPort = listener.serverPort();
    }
    const QSslCertificate serverCertificate = test::testCertificates().server().first;
    const QString fingerprint
        = QString::fromLatin1(serverCertificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());

    const struct {
        const char* name;
        std::function<void()> test;
        std::string expected;
    } rows[] = {
        { "IMAP test on the SMTP port",
            [&] {
                (void)service.testConnection(smtp.host, smtp.startTLSPort, IMAPSecurityMode::starttls,
                    smtp.user, smtp.password, MailAuthMethod::password);
            },
            "The server at " + endpoint(smtp.host, smtp.startTLSPort)
                + " does not answer as an IMAP server. It said: 220 " },
        { "SMTP test on the IMAP port",
            [&] {
                service.testSMTPConnection(dovecot.host, dovecot.imapPort, IMAPSecurityMode::starttls,
                    dovecot.user, dovecot.password, MailAuthMethod::password);
            },
            "The server at " + endpoint(dovecot.host, dovecot.imapPort)
                + " does not answer as an SMTP server. It said: * OK " },
        { "refused port",
            [&] {
                (void)service.testConnection(QStringLiteral("127.0.0.1"), closedPort, IMAPSecurityMode::tls,
                    dovecot.user, dovecot.password, MailAuthMethod::password);
            },
            "Could not connect to the IMAP server at " + endpoint("127.0.0.1", closedPort)
                + ": Connection refused" },
        { "untrusted certificate",
            [&] {
                (void)systemTrustOnly.testConnection(dovecot.host, dovecot.imapPort,
                    IMAPSecurityMode::starttls, dovecot.user, dovecot.password, MailAuthMethod::password);
            },
            "No secure connection to the IMAP server at " + endpoint(dovecot.host, dovecot.imapPort) + ": " },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string outcome = outcomeOf(row.test);
        EXPECT_EQ(outcome.substr(0, row.expected.size()), row.expected) << outcome;
    }
    const std::string untrusted = outcomeOf(rows[3].test);
    EXPECT_NE(untrusted.find("certificate of " + serverCertificate.subjectDisplayName().toStdString()
                  + " issued by " + serverCertificate.issuerDisplayName().toStdString()),
        std::string::npos)
        << untrusted;
    EXPECT_NE(untrusted.find("SHA-256 fingerprint " + fingerprint.toStdString()), std::string::npos)
        << untrusted;
}

TEST(IMAPSyncServiceIntegrationTest, FolderListCarriesRolesEncodedNamesAndCounts)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    Harness harness(dovecot);
    const Maildir inbox(dovecot.mailRoot, harness.user.name);
    inbox.addSeen(testMessage(1), QStringLiteral("S"));
    inbox.addSeen(testMessage(2));
    inbox.addSeen(testMessage(3));
    // "Entwürfe 2024" as IMAP names it on the wire and on disk (modified UTF-7).
    const Maildir drafts(dovecot.mailRoot, harness.user.name, QStringLiteral("Entw&APw-rfe 2024"));
    drafts.addSeen(testMessage(4), QStringLiteral("S"));
    Maildir(dovecot.mailRoot, harness.user.name, QStringLiteral("Projects/2024"));

    const QList<MailboxFolder> folders = harness.service.syncFolders(harness.account);
    EXPECT_EQ(folders, harness.database->loadFolders(harness.account.id));
    QStringList rows;
    for (const MailboxFolder& folder : folders)
        rows.append(QStringLiteral("%1|%2|%3|%4/%5")
                        .arg(folder.imapName, folder.displayName, toString(folder.role))
                        .arg(folder.unreadCount)
                        .arg(folder.totalCount));
    EXPECT_EQ(rows,
        QStringList({ "INBOX|Inbox|inbox|2/3", "Sent|Sent|sent|0/0", "Drafts|Drafts|drafts|0/0",
            "Archive|Archive|archive|0/0", "Junk|Junk|spam|0/0", "Trash|Trash|trash|0/0",
            "Projects/2024|2024|custom|0/0", "Entw&APw-rfe 2024|Entwürfe 2024|custom|0/1",
            "Projects|Projects|custom|0/0" }));
    EXPECT_NE(harness.storedFolder("INBOX").uidValidity, 0u);
    EXPECT_EQ(harness.storedFolder("INBOX").uidNext, 4u);

    // Mail read and removed elsewhere: the new zeros are stored, not taken for "unknown".
    for (const QFileInfo& file : QDir(inbox.path() + QStringLiteral("/cur")).entryInfoList(QDir::Files))
        QFile::remove(file.filePath());
    (void)harness.service.syncFolders(harness.account);
    EXPECT_EQ(harness.storedFolder("INBOX").totalCount, 0);
    EXPECT_EQ(harness.storedFolder("INBOX").unreadCount, 0);
}

// The special folders as each server makes them for a new user: Dovecot marks them with SPECIAL-USE,
// Cyrus lists them under INBOX with "." as separator and no attributes, where only their names tell.
class FolderRolesOnEveryServer : public ::testing::TestWithParam<test::IMAPServerKind> { };

TEST_P(FolderRolesOnEveryServer, TheSpecialFoldersGetTheirRolesAndShortNames)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const test::TestUser user = server.addUser();
    TemporaryCache cache;
    IMAPSyncService service(std::make_shared<MailDatabase>(cache.path()),
        std::make_shared<InMemorySecretStore>(), trustingTestCA());
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.host = server.host;
    account.port = server.port;
    account.security = IMAPSecurityMode::starttls;
    account.username = user.name;
    account.deskID = QStringLiteral("default");
    service.addOrUpdateAccount(account, user.password);

    QStringList rows;
    for (const MailboxFolder& folder : service.syncFolders(account))
        rows.append(folder.imapName + u'|' + folder.displayName + u'|' + toString(folder.role));
    QStringList expected { QStringLiteral("INBOX|Inbox|inbox") };
    const std::pair<const char*, const char*> specialFolders[] = { { "Sent", "sent" }, { "Drafts", "drafts" },
        { "Archive", "archive" }, { "Junk", "spam" }, { "Trash", "trash" } };
    for (const auto& [name, role] : specialFolders)
        expected.append(server.folder(QString::fromLatin1(name)) + u'|' + QString::fromLatin1(name) + u'|'
            + QString::fromLatin1(role));
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Servers, FolderRolesOnEveryServer, ::testing::ValuesIn(test::everyIMAPServer),
    [](const auto& info) { return test::toString(info.param); });

TEST(IMAPSyncServiceIntegrationTest, RecreatedMailboxKeepsTheValidityItsCachedMessagesBelongTo)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    Harness harness(dovecot);
    const QString name = QStringLiteral("Recreated");
    Maildir(dovecot.mailRoot, harness.user.name, name).addSeen(testMessage(1));
    (void)harness.service.syncFolders(harness.account);
    const quint32 firstValidity = harness.storedFolder(name).uidValidity;
    ASSERT_NE(firstValidity, 0u);

    // Deleted and created again under the same name while the client was away: the server starts a
    // new validity, whose UID 1 is another message.
    const Maildir original(dovecot.mailRoot, harness.user.name, name);
    ASSERT_TRUE(QDir(original.path()).removeRecursively());
    Maildir(dovecot.mailRoot, harness.user.name, name).addSeen(testMessage(2));
    quint32 serverValidity = 0;
    {
        IMAPConnection connection(dovecot.host, dovecot.imapPort, IMAPSecurityMode::starttls,
            socketTransportFactory({ test::testCertificates().authority() }));
        connection.connectAndAuthenticate(harness.user.name, harness.user.password, MailAuthMethod::password);
        serverValidity = connection.fetchFolderStatus(name).uidValidity;
        connection.disconnect();
    }
    ASSERT_NE(serverValidity, firstValidity);

    (void)harness.service.syncFolders(harness.account);
    const MailboxFolder stored = harness.storedFolder(name);
    EXPECT_EQ(stored.uidValidity, firstValidity) << "the folder sync must still see the change";
    EXPECT_EQ(stored.totalCount, 1);
}

TEST(IMAPSyncServiceIntegrationTest, EverySignedInSessionLogsOutAndNoRefusedOneDoes)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    Harness harness(dovecot);
    // Dovecot logs how each session ended; what the user's set-up logged stays before this point.
    const QString log = QFileInfo(dovecot.configPath).absolutePath() + QStringLiteral("/dovecot.log");
    const qint64 logStart = QFileInfo(log).size();
    for (const auto& [port, security] : { std::pair { dovecot.imapsPort, IMAPSecurityMode::tls },
             std::pair { dovecot.imapPort, IMAPSecurityMode::plaintext } })
        (void)harness.service.testConnection(
            dovecot.host, port, security, harness.user.name, harness.user.password, MailAuthMethod::password);
    (void)harness.service.syncFolders(harness.account);
    (void)harness.service.syncFolders(harness.account);
    IMAPAccount refused = harness.account;
    refused.id = QUuid::createUuid();
    harness.service.addOrUpdateAccount(refused, QStringLiteral("wrong"));
    EXPECT_EQ(outcomeOf([&] { (void)harness.service.syncFolders(refused); }),
        "Sign-in failed: NO [AUTHENTICATIONFAILED] Authentication failed.");

    const QString session = QStringLiteral("imap(") + harness.user.name + u')';
    const QString login = QStringLiteral("user=<") + harness.user.name + u'>';
    QStringList endings;
    const bool allEnded = test::eventually([&] {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(logStart))
            return false;
        endings.clear();
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.contains(session) && line.contains(QLatin1String("Disconnected: ")))
                endings.append(line.section(QLatin1String("Disconnected: "), 1).section(u' ', 0, 1));
            else if (line.contains(login) && line.contains(QLatin1String("auth failed")))
                endings.append(line.section(QLatin1String("Disconnected: "), 1).section(u' ', 0, 2));
        }
        return endings.size() >= 5;
    });
    ASSERT_TRUE(allEnded) << endings.join(u',').toStdString();
    endings.sort();
    EXPECT_EQ(endings.join(u','), "Connection closed (auth,Logged out,Logged out,Logged out,Logged out")
        << "a refused sign-in is closed without a LOGOUT, every other session ends with one, whether over "
           "TLS, STARTTLS or in plain text, although the client does not wait for its answer";
}

}  // namespace
}  // namespace kaplo
