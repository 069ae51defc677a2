// Sending through the sync service against the throw-away SMTP server and Dovecot (and Cyrus, where
// every server is asked the same). Each Dovecot test signs in as a Dovecot user of its own, which the
// SMTP server also accepts, so one account sends and files its Sent copy. A message is found among the SMTP
// server's received files by its Message-ID.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPConnection.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/Maildir.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace kaplo {
namespace {

using test::DovecotServer;
using test::SMTPTestServer;

// What the SMTP server received with one Message-ID: the envelope recipients, the bytes and the user
// name the client signed in with, per copy.
struct Received {
    // These are kept in the order of the envelope record, so a test can check which occurrence of
    // a repeated address survived and not just the set of addresses.
    QStringList recipients;
    QByteArray bytes;
    QString signedInAs;
};

// Goes through the `.eml` files of the SMTP server's output directory in name order and keeps
// those that carry the Message-ID. The size of the result says how often the message was received:
// 0 for never, 2 for a double send.
QList<Received> receivedWith(const SMTPTestServer& smtp, const QString& messageID)
{
    QList<Received> found;
    const QDir out(smtp.outDir);
    for (const QString& name : out.entryList({ QStringLiteral("*.eml") }, QDir::Files, QDir::Name)) {
        QFile eml(out.filePath(name));
        // A file that can't be opened is passed over, so it counts as not received and shows up in
        // the caller's check of the size.
        if (!eml.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = eml.readAll();
        // The field name before the ID and the line break after it keep a reply that only quotes
        // the ID in another field, or a longer ID that starts the same way, from matching.
        if (!bytes.contains("Message-ID: " + messageID.toUtf8() + "\r\n"))
            continue;
        // The envelope lies beside the message under the same base name: `chopped(4)` takes off
        // ".eml", so "7.eml" leads to "7.json".
        QFile envelope(out.filePath(name.chopped(4) + QStringLiteral(".json")));
        if (!envelope.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument record = QJsonDocument::fromJson(envelope.readAll());
        QStringList recipients;
        for (const QJsonValue& rcpt : record["rcpt_tos"].toArray())
            recipients.append(rcpt.toString());
        // A record without "auth_user" gives an empty name here, not an error.
        found.append({ recipients, bytes, record["auth_user"].toString() });
    }
    return found;
}

// A message of a server folder as Dovecot keeps it.
struct ServerMessage {
    QList<QString> flags;
    QByteArray bytes;
};

// An account of `user` on the IMAP server at host:port that sends through the SMTP server, which knows
// the user's password too.
struct Harness {
    // Adds a new user to Dovecot for each harness, so its folders hold nothing from other tests.
    // The checks for an empty Sent folder, or for exactly one message in it, depend on this.
    Harness(const DovecotServer& dovecot, const SMTPTestServer& smtp)
        : Harness(dovecot.host, dovecot.imapPort, smtp,
            test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort))
    {
    }
    // Takes a user that already exists, for servers where none is added. Such a user's folders may
    // hold mail from earlier runs, so a test can't count on their size.
    Harness(const QString& host, quint16 port, const SMTPTestServer& smtp, test::TestUser testUser)
        : host(host)
        , port(port)
        , user(std::move(testUser))
        , database(std::make_shared<MailDatabase>(cache.path()))
        , service(database, std::make_shared<InMemorySecretStore>(),
              { socketTransportFactory({ test::testCertificates().authority() }), {} })
    {
        account.id = QUuid::createUuid();
        // The address has a domain but the sign-in name below has none; the two are not
        // interchangeable.
        account.emailAddress = user.name + QStringLiteral("@example.com");
        account.host = host;
        account.port = port;
        account.security = IMAPSecurityMode::starttls;
        account.username = user.name;
        account.smtpHost = smtp.host;
        account.smtpPort = smtp.startTLSPort;
        account.smtpSecurity = IMAPSecurityMode::starttls;
        account.deskID = QStringLiteral("default");
        // `sendEmail` is later given the account without a password, so the service has to have
        // been handed it here first.
        service.addOrUpdateAccount(account, user.password);
    }

    // The smallest usual message: one recipient, plain text and no attachment. Tests add to the
    // returned draft what they need, and the subject tells the messages of one test apart.
    [[nodiscard]] OutgoingMessageDraft draft(const QString& subject) const
    {
        OutgoingMessageDraft draft;
        draft.from = { QStringLiteral("Ann Sender"), account.emailAddress };
        draft.to = { { QStringLiteral("Bea"), QStringLiteral("bea@example.com") } };
        draft.subject = subject;
        draft.textBody = QStringLiteral("Hello Bea,\n\nthe figures are attached.\n");
        return draft;
    }

    // Reads the folder from the server itself over a new connection, past the service and its
    // cache. It signs in with the harness's own host, port and user, not those in `account`, so it
    // still works after a test has changed the account.
    [[nodiscard]] QList<ServerMessage> folder(const QString& name) const
    {
        IMAPConnection connection(host, port, IMAPSecurityMode::starttls,
            socketTransportFactory({ test::testCertificates().authority() }));
        connection.connectAndAuthenticate(user.name, user.password, MailAuthMethod::password);
        (void)connection.selectFolder(name, true);
        const QList<quint32> uids = connection.searchAllUIDs();
        const QHash<quint32, QList<QString>> flags = connection.fetchFlags(uids);
        QList<ServerMessage> messages;
        // The flags are looked up by UID, so they don't depend on the order of the server's
        // answers; a UID without an answer gets an empty list.
        for (const quint32 uid : uids)
            messages.append({ flags.value(uid), connection.fetchFullMessage(uid) });
        connection.disconnect();
        return messages;
    }

    // Where the user's mail is, whatever a test does to the account.
    QString host;
    quint16 port;
    test::TestUser user;
    // Declared before `database`, which opens its file at this path. Members are built in this
    // order and destroyed in reverse, so the service goes first, then the harness's hold on the
    // database, then the cache directory.
    TemporaryCache cache;
    std::shared_ptr<MailDatabase> database;
    IMAPSyncService service;
    // Passed to the service on each call. A test may change it between calls to alter how the next
    // one connects.
    IMAPAccount account;
};

TEST(IMAPSyncServiceSendIntegrationTest, SendsToDistinctRecipientsFilesTheSameBytesInSentAndKeepsALocalCopy)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    Harness harness(dovecot, smtp);
    // The empty subject is deliberate: the local copy's subject and thread are checked for this
    // case below.
    OutgoingMessageDraft draft = harness.draft(QString());
    // The user's own address is among the recipients so that the received bytes can be put into
    // the user's own INBOX and read back from there.
    draft.to.append({ std::nullopt, harness.account.emailAddress });
    // With the lists below the draft names seven addresses: two in To, three in Cc and two in Bcc.
    // Bea stands in each list, so dropping the two repeats leaves five for the envelope. "Carl"
    // and "carl" both stay, since the part before the @ may be case-sensitive.
    draft.cc = { { QStringLiteral("Bea again"), QStringLiteral("bea@example.com") },
        { std::nullopt, QStringLiteral("Carl@example.com") },
        { std::nullopt, QStringLiteral("carl@example.com") } };
    draft.bcc = { { QStringLiteral("Boss"), QStringLiteral("boss@example.com") },
        { std::nullopt, QStringLiteral("bea@example.com") } };
    draft.attachments = { { QStringLiteral("composer-1"), QStringLiteral("figures.csv"),
        QStringLiteral("text/csv"), "a,b\r\n1,2\r\n" } };

    const SendEmailResult result
        = harness.service.sendEmail(harness.account, draft, QStringLiteral("Sent"), true);

    const EmailMessage& copy = result.sentCopy;
    // Stops the test here, because the ID is dereferenced in the next line.
    ASSERT_TRUE(copy.messageID);
    const QList<Received> received = receivedWith(smtp, *copy.messageID);
    ASSERT_EQ(received.size(), 1) << "the server received the message once";
    EXPECT_EQ(received[0].recipients,
        QStringList({ "bea@example.com", harness.account.emailAddress, "Carl@example.com", "carl@example.com",
            "boss@example.com" }))
        << "each address once, the first occurrence kept, letter case counting";
    const QByteArray header = received[0].bytes.left(received[0].bytes.indexOf("\r\n\r\n"));
    EXPECT_FALSE(header.contains("boss@example.com")) << "a blind copy leaves no trace in the header";
    // The line break put in front lets the search find a Bcc field in the very first line too, and
    // the lower-casing finds it in whatever case it is written.
    EXPECT_FALSE(("\r\n" + header).toLower().contains("\r\nbcc:"))
        << "no Bcc field (a random Message-ID or boundary may hold the letters)";

    // The SMTP server hands the message to the recipient's mailbox, as a delivery agent would.
    test::Maildir(dovecot.mailRoot, harness.user.name).deliver(received[0].bytes);
    const QList<ServerMessage> inbox = harness.folder(QStringLiteral("INBOX"));
    ASSERT_EQ(inbox.size(), 1);
    // Searches the whole message as the mailbox holds it, where the check above looked only at the
    // header.
    EXPECT_FALSE(inbox[0].bytes.contains("boss@example.com"));

    EXPECT_EQ(result.serverCopy, SendEmailResult::ServerCopy::appended);
    EXPECT_EQ(result.serverCopyFailure, std::nullopt);
    EXPECT_EQ(result.localCopyFailure, std::nullopt);
    const QList<ServerMessage> sent = harness.folder(QStringLiteral("Sent"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].flags.contains(QStringLiteral("\\Seen")));
    EXPECT_EQ(sent[0].bytes.size(), copy.sizeBytes) << "the built message, byte for byte";
    // A prefix is compared, not the whole, so extra bytes at the end of the received file are
    // allowed. The size check above makes sure that the Sent copy itself isn't cut short.
    EXPECT_TRUE(received[0].bytes.startsWith(sent[0].bytes)) << "the same bytes as were sent";

    // The copy has a local UID even though the append succeeded; a later sync of the folder puts
    // the server's copy in its place.
    EXPECT_TRUE(isLocalUID(copy.uid));
    EXPECT_EQ(copy.folderName, "Sent");
    EXPECT_EQ(copy.subject, "(No Subject)");
    EXPECT_EQ(copy.threadID, copy.messageID) << "an empty subject threads by the Message-ID";
    EXPECT_EQ(copy.to, draft.to);
    // Only the envelope loses repeated addresses. The copy keeps the three Cc entries as they were
    // written, with Bea again and both spellings of Carl.
    EXPECT_EQ(copy.cc, draft.cc);
    EXPECT_EQ(copy.textBody, draft.textBody);
    EXPECT_TRUE(copy.isRead);
    // The read state is held in `isRead` alone; the `\Seen` flag is set on the server's copy but
    // not listed here.
    EXPECT_TRUE(copy.flags.isEmpty());
    EXPECT_TRUE(copy.hasAttachments);
    ASSERT_EQ(copy.attachments.size(), 1);
    // The attachment gets an ID of its own in the stored message, so the composer's can't be used
    // to look it up.
    EXPECT_NE(copy.attachments[0].id, "composer-1");
    EXPECT_EQ(copy.attachments[0].data, draft.attachments[0].data);
    EXPECT_FALSE(copy.attachments[0].isInline);
    EXPECT_EQ(copy.workflow.environment, CorrespondenceEnvironment::cabinet);
    // Loads the message again from the database, which shows that the copy was written there and
    // not just returned.
    const std::optional<EmailMessage> cached = harness.database->loadMessageDetail(copy.id());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->messageID, copy.messageID);
    EXPECT_EQ(cached->attachments.size(), 1);
    EXPECT_EQ(cached->workflow.environment, CorrespondenceEnvironment::cabinet);
}

// On every server the Sent folder is found among the account's folders by its role, whether the server
// marks it with SPECIAL-USE or only names it, and the sent message is filed there. The user is the one
// the SMTP server knows on every server, so the copy is told from earlier ones by its Message-ID.
class SendingOnEveryServer : public ::testing::TestWithParam<test::IMAPServerKind> { };

TEST_P(SendingOnEveryServer, TheSentCopyIsFiledInTheFolderWhoseRoleIsSent)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    KAPLO_REQUIRE_SMTP(smtp);
    Harness harness(server.host, server.port, smtp, { server.user, server.password });
    // Stays empty when no folder has the role, and the comparison below then fails before anything
    // is sent.
    QString sentFolder;
    for (const MailboxFolder& folder : harness.service.syncFolders(harness.account)) {
        if (folder.role == FolderRole::sent)
            sentFolder = folder.imapName;
    }
    // The expected name comes from the server's description, since servers may place the folder
    // under different names. The conversion to `std::string` makes a failure print readable text.
    ASSERT_EQ(sentFolder.toStdString(), server.folder(QStringLiteral("Sent")).toStdString())
        << "no folder has the role sent";

    const SendEmailResult result = harness.service.sendEmail(
        harness.account, harness.draft(QStringLiteral("Figures")), sentFolder, true);
    EXPECT_EQ(result.serverCopy, SendEmailResult::ServerCopy::appended);
    EXPECT_EQ(result.sentCopy.folderName, sentFolder);
    ASSERT_TRUE(result.sentCopy.messageID);
    ASSERT_EQ(receivedWith(smtp, *result.sentCopy.messageID).size(), 1);
    const QList<ServerMessage> sent = harness.folder(sentFolder);
    const auto copy = std::find_if(sent.cbegin(), sent.cend(), [&](const ServerMessage& message) {
        return message.bytes.contains("Message-ID: " + result.sentCopy.messageID->toUtf8() + "\r\n");
    });
    // Must stop the test when nothing was found, because the lines below dereference the iterator.
    ASSERT_NE(copy, sent.cend());
    EXPECT_TRUE(copy->flags.contains(QStringLiteral("\\Seen")));
    EXPECT_EQ(copy->bytes.size(), result.sentCopy.sizeBytes);
}

// Runs the test once per server kind and puts the kind's name into the test name, so a failure
// says which server it concerns. GoogleTest needs these names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, SendingOnEveryServer, ::testing::ValuesIn(test::everyIMAPServer),
    [](const auto& info) { return test::toString(info.param); });

// A hosted server pair that wants another user name for sending: the SMTP sign-in gives the account's
// SMTP user name (with the account's one password), the Sent copy still goes in as the IMAP user.
TEST(IMAPSyncServiceSendIntegrationTest, TheSMTPSignInUsesTheAccountsOwnSMTPUserName)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    Harness harness(dovecot, smtp);
    // A name only the SMTP server's sign-in knows, with the same password, as a hosted sender login.
    const QString sender = QStringLiteral("send-") + harness.user.name;
    // The login has to exist before the send, or the SMTP server would have no such name to
    // accept.
    test::addLogin(dovecot.configPath, dovecot.mailRoot, { sender, harness.user.password });
    harness.account.smtpUsername = sender;
    harness.service.addOrUpdateAccount(harness.account, harness.user.password);

    const SendEmailResult result = harness.service.sendEmail(
        harness.account, harness.draft(QStringLiteral("Own sender")), QStringLiteral("Sent"), true);

    ASSERT_TRUE(result.sentCopy.messageID);
    const QList<Received> received = receivedWith(smtp, *result.sentCopy.messageID);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].signedInAs, sender);
    EXPECT_EQ(result.serverCopy, SendEmailResult::ServerCopy::appended);
    // The folder is read as the IMAP user, so finding the message there shows that the append
    // didn't use the SMTP name.
    EXPECT_EQ(harness.folder(QStringLiteral("Sent")).size(), 1);
}

TEST(IMAPSyncServiceSendIntegrationTest, OnceAcceptedTheSendSucceedsAndSaysWhichCopyIsMissing)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    using ServerCopy = SendEmailResult::ServerCopy;
    // One way in which filing a copy can fail or be left out, with the result expected for it. In
    // each row the SMTP server accepts the message.
    struct Row {
        const char* name;
        std::optional<QString> sentFolder;
        bool saveToSent;
        // Run after the harness is set up and before the send; an empty function leaves everything
        // working.
        std::function<void(Harness&)> breakSomething;
        ServerCopy serverCopy;
        const char* serverFailure;  // a part of the failure's text, or null for none
        // The whole text of the failure, unlike `serverFailure`, or null when the local copy is
        // expected to be saved.
        const char* localFailure;
        // The folder the local copy is filed under. It is set even where the account has no Sent
        // folder, in which case it is "Sent".
        const char* copyFolder;
    };
    // Only the IMAP port is changed for the failing sign-in, so the SMTP settings still work and
    // the failure comes after the message was accepted. The row with "Sent Items" needs nothing
    // broken, as naming a folder the user doesn't have is enough.
    const Row rows[] = {
        { "APPEND refused: no such folder", QStringLiteral("Sent Items"), true, {}, ServerCopy::failed,
            "TRYCREATE", nullptr, "Sent Items" },
        { "IMAP sign-in failing after the SMTP server accepted", QStringLiteral("Sent"), true,
            [&](Harness& harness) { harness.account.port = dovecot.basicImapPort; }, ServerCopy::failed,
            "Sign-in failed", nullptr, "Sent" },
        { "saving to the server's Sent folder off", QStringLiteral("Sent"), false, {},
            ServerCopy::notRequested, nullptr, nullptr, "Sent" },
        { "no Sent folder on the account", std::nullopt, true, {}, ServerCopy::noSentFolder, nullptr, nullptr,
            "Sent" },
        { "the cache failing after the server accepted", QStringLiteral("Sent"), true,
            [](Harness& harness) {
                // The trigger aborts each insert into `messages` with a text of its own, so the
                // expected failure can be compared exactly. Reading still works, which the lookup
                // of the missing copy below needs.
                harness.cache.sql().exec("CREATE TRIGGER refuse BEFORE INSERT ON messages "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
            },
            ServerCopy::appended, nullptr, "Database write error: disk full", "Sent" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new user, cache and account per row, so a changed port or the trigger doesn't reach
        // the next row.
        Harness harness(dovecot, smtp);
        if (row.breakSomething)
            row.breakSomething(harness);

        SendEmailResult result;
        try {
            result = harness.service.sendEmail(
                harness.account, harness.draft(QString::fromUtf8(row.name)), row.sentFolder, row.saveToSent);
        } catch (const MailError& error) {
            ADD_FAILURE() << "a sent message must not be reported as a failure: " << error.what();
            // There is no result to check, so the remaining rows are run instead. A failing ASSERT
            // below, by contrast, ends the whole test.
            continue;
        }

        ASSERT_TRUE(result.sentCopy.messageID);
        EXPECT_EQ(receivedWith(smtp, *result.sentCopy.messageID).size(), 1);
        EXPECT_EQ(result.serverCopy, row.serverCopy);
        EXPECT_EQ(result.serverCopyFailure.has_value(), row.serverFailure != nullptr);
        if (row.serverFailure) {
            EXPECT_TRUE(result.serverCopyFailure->contains(QString::fromUtf8(row.serverFailure)))
                << result.serverCopyFailure->toStdString();
        }
        EXPECT_EQ(result.localCopyFailure,
            row.localFailure ? std::optional(QString::fromUtf8(row.localFailure)) : std::nullopt);
        EXPECT_EQ(result.sentCopy.folderName, row.copyFolder);
        // A null `localFailure` makes the right side true: the copy must then be found, whatever
        // became of the server's.
        EXPECT_EQ(harness.database->loadMessageDetail(result.sentCopy.id()).has_value(), !row.localFailure)
            << "the local copy is in the cache unless the cache failed";
        // Where nothing was appended, the server's Sent folder must be empty: a failed append must
        // not leave the message there, nor may it be filed there in place of "Sent Items".
        if (row.serverCopy != ServerCopy::appended) {
            EXPECT_TRUE(harness.folder(QStringLiteral("Sent")).isEmpty());
        }
    }
}

TEST(IMAPSyncServiceSendIntegrationTest, SentSyncKeepsALocalOnlyCopyUntilTheServersCopyArrivesThenOneCopy)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    Harness harness(dovecot, smtp);
    const QString sentFolder = QStringLiteral("Sent");
    (void)harness.service.syncFolders(harness.account);
    // The two sends differ in the last argument: both messages get a local copy, but only "Filed"
    // reaches the server's Sent folder.
    const EmailMessage appended
        = harness.service.sendEmail(harness.account, harness.draft(QStringLiteral("Filed")), sentFolder, true)
              .sentCopy;
    const EmailMessage localOnly
        = harness.service.sendEmail(harness.account, harness.draft(QStringLiteral("Kept")), sentFolder, false)
              .sentCopy;

    // What the Sent list shows: each message's Message-ID with whether its copy is the local one.
    const auto sentList = [&] {
        QMap<QString, bool> shown;
        const QList<EmailMessage> messages = harness.database->loadMessages(
            harness.account.id, sentFolder, MessageFilter::all, QString(), 100);
        for (const EmailMessage& message : messages) {
            // Checked before the insert, because the map would silently replace the first entry
            // and hide a message that is listed twice.
            EXPECT_FALSE(shown.contains(*message.messageID))
                << "shown twice: " << message.subject.toStdString();
            shown.insert(*message.messageID, isLocalUID(message.uid));
        }
        return shown;
    };
    // The state both passes must end in: "Filed" shown by its server copy, "Kept" still by its
    // local one, although the server doesn't have it.
    const QMap<QString, bool> oneServerOneLocal { { *appended.messageID, false },
        { *localOnly.messageID, true } };

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass == 1 ? "first sync: the appended copy replaces its local one"
                               : "second sync: nothing changes");
        const FolderSyncResult result = harness.service.syncFolder(harness.account, sentFolder, 50);
        // Replacing the local copy of "Filed" with the server's doesn't count as a removal, and
        // "Kept" isn't removed for being absent from the server.
        EXPECT_EQ(result.removedCount, 0);
        // The limit of 50 is far above the one message on the server, so nothing older can be left
        // over.
        EXPECT_FALSE(result.hasOlderMessages);
        EXPECT_EQ(sentList(), oneServerOneLocal);
    }

    // The server's copy of the second message turns up later (filed by another client, say).
    const QList<Received> received = receivedWith(smtp, *localOnly.messageID);
    ASSERT_EQ(received.size(), 1);
    IMAPConnection connection(dovecot.host, dovecot.imapPort, IMAPSecurityMode::starttls,
        socketTransportFactory({ test::testCertificates().authority() }));
    connection.connectAndAuthenticate(harness.user.name, harness.user.password, MailAuthMethod::password);
    // The bytes come from the SMTP server, so this copy carries the same Message-ID as the local
    // one, by which the list below recognises it.
    connection.appendMessage(received[0].bytes, sentFolder, { QStringLiteral("\\Seen") });
    connection.disconnect();
    (void)harness.service.syncFolder(harness.account, sentFolder, 50);
    EXPECT_EQ(sentList(),
        (QMap<QString, bool> { { *appended.messageID, false }, { *localOnly.messageID, false } }));
    // Two messages, two UIDs: the server's copy of "Kept" must not be cached beside a local one
    // that the list merely hides.
    EXPECT_EQ(harness.database->cachedUIDs(harness.account.id, sentFolder).size(), 2);
}

}  // namespace
}  // namespace kaplo
