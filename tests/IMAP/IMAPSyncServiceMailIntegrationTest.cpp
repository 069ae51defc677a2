// The sync service's mail operations against the throw-away Dovecot, on a realistic mailbox: the
// incremental folder sync, older mail, full bodies, marks, trash and archive, and a sync interrupted at
// every step. The re-sync, the flags of older mail and the marks, trash and archive run on every test
// server: Dovecot with MOVE, UIDPLUS, CONDSTORE and QRESYNC, the Dovecot without them, the one with
// CONDSTORE alone, and Cyrus with and without QRESYNC, each with a handful of messages (Cyrus takes its
// time over APPEND). Each test works in folders of its own, so that tests can run side by side.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPError.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/CountingTransport.h"
#include "support/Maildir.h"
#include "support/QtPrinting.h"
#include "support/RealisticMailbox.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <mutex>

namespace kaplo {
namespace {

using test::IMAPServerKind;
using test::IMAPTestServer;
using test::realisticMessage;

QString uniqueFolder(const char* purpose)
{
    return QString::fromLatin1(purpose) + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// What the service sent, and a way to break the connection: the reply to the chosen command (counted
// over every connection of the run, from 1) arrives half, then the connection drops.
struct Wire {
    std::mutex mutex;
    QList<QByteArray> commands;
    int dropReplyTo = 0;
    // Or the reply to the next command that starts so.
    QByteArray dropReplyToCommand;
    // New connections fail, as while the server cannot be reached; from the drop on, when asked.
    bool refuseConnections = false;
    bool refuseConnectionsAfterDrop = false;

    // The commands sent since the last call, without their tags.
    QList<QByteArray> takeCommands()
    {
        const std::scoped_lock lock(mutex);
        return std::exchange(commands, {});
    }
    // Whether the reply to one of the commands of this write is the one to drop. Commands written
    // together (ENABLE with the EXAMINE) are recorded one by one.
    bool record(const QByteArray& bytes)
    {
        const std::scoped_lock lock(mutex);
        const qsizetype before = commands.size();
        bool dropNamed = false;
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            commands.append(line.mid(line.indexOf(' ') + 1).trimmed());
            if (!dropReplyToCommand.isEmpty() && commands.last().startsWith(dropReplyToCommand)) {
                dropReplyToCommand.clear();
                dropNamed = true;
                refuseConnections = refuseConnectionsAfterDrop;
            }
        }
        return dropNamed || (before < dropReplyTo && dropReplyTo <= commands.size());
    }
};

class ObservedTransport final : public SocketTransport {
public:
    ObservedTransport(std::unique_ptr<SocketTransport> inner, Wire& wire)
        : inner_(std::move(inner))
        , wire_(wire)
    {
    }

    void connect(double timeoutSeconds) override { inner_->connect(timeoutSeconds); }
    void send(const QByteArray& bytes) override
    {
        if (dropped_)
            throw SocketTransportError::connectionFailed(QStringLiteral("dropped by the test"));
        if (wire_.record(bytes))
            dropping_ = true;
        inner_->send(bytes);
    }
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override
    {
        if (dropped_)
            throw SocketTransportError::connectionFailed(QStringLiteral("dropped by the test"));
        QByteArray bytes = inner_->receive(maxLength, timeoutSeconds);
        if (dropping_) {
            dropped_ = true;
            inner_->close();
            bytes.truncate(std::max<qsizetype>(1, bytes.size() / 2));
        }
        return bytes;
    }
    void upgradeToTLS(const QString& host) override { inner_->upgradeToTLS(host); }
    void close() noexcept override { inner_->close(); }

private:
    std::unique_ptr<SocketTransport> inner_;
    Wire& wire_;
    bool dropping_ = false;
    bool dropped_ = false;
};

// A second session of the same user, as another mail client on another machine, in `folder`.
IMAPSession otherClient(const IMAPTestServer& server, const QString& folder)
{
    IMAPSession session(std::make_unique<IMAPConnection>(
                            server.host, server.port, IMAPSecurityMode::plaintext, test::testCATransports()),
        server.user, server.password, MailAuthMethod::password);
    (void)session->selectFolder(folder, false);
    return session;
}

// A fresh cache and a service over it for the test user on one of the servers.
struct Client {
    explicit Client(const IMAPTestServer& server)
        : database(std::make_shared<MailDatabase>(cache.path()))
        , secrets(std::make_shared<InMemorySecretStore>())
        , service(database, secrets, settings())
        , account(fixtures::account(QUuid(QStringLiteral("{6f1c1f7e-0000-4000-8000-000000000017}"))))
    {
        account.host = server.host;
        account.port = server.port;
        account.security = IMAPSecurityMode::plaintext;
        account.username = server.user;
        database->saveAccount(account);
        secrets->savePassword(server.password, account);
    }

    IMAPSyncService::Settings settings()
    {
        IMAPSyncService::Settings settings;
        const SocketTransportFactory counted = test::CountingTransport::factory(wireCounts);
        settings.transportFactory
            = [this, counted](const QString& host, quint16 port, IMAPSecurityMode mode) {
                  if (wire.refuseConnections)
                      throw SocketTransportError::connectionFailed(QStringLiteral("refused by the test"));
                  return std::make_unique<ObservedTransport>(counted(host, port, mode), wire);
              };
        return settings;
    }

    // The folder's row, for its counters to be kept.
    void knowFolder(const QString& folder, FolderRole role = FolderRole::custom)
    {
        database->saveFolders(
            { MailboxFolder { account.id, folder, folder, "/", role, {}, 0, 0, 0, 0, true } }, account.id);
    }
    [[nodiscard]] std::optional<EmailMessage> cached(const QString& folder, quint32 uid)
    {
        return database->loadMessageDetail(messageKey(account.id, folder, uid));
    }
    // The full-text index takes new mail behind the store: what is still pending is indexed first, so
    // that the version changes only by the writes of what the caller does next.
    [[nodiscard]] qint64 dataVersion()
    {
        database->indexPendingText();
        return cache.sql().value("PRAGMA data_version;").toLongLong();
    }

    // Every row of what a sync writes, as sorted text: folders, messages, attachments, workflow rows,
    // dashboard counts and the full-text index, read through its table rather than its segments (whose
    // layout depends on the order of writes). Attachment ids are made afresh by every parse; the
    // bodies' row numbers follow the order of writes.
    [[nodiscard]] QStringList dump()
    {
        QStringList rows;
        SqlProbe& sql = cache.sql();
        for (const QString table : { "folders", "messages", "message_bodies", "attachments",
                 "correspondence_meta", "correspondence_counts", "messages_fts" }) {
            QStringList columns;
            for (const QVariant& column : sql.column("SELECT name FROM pragma_table_info(?);", { table })) {
                if (!(table == "attachments" && column.toString() == "id")
                    && !(table == "message_bodies" && column.toString() == "fts_rowid"))
                    columns.append(u'"' + column.toString() + u'"');
            }
            for (const QVariantList& row : sql.rows("SELECT " + columns.join(u',') + " FROM " + table)) {
                QStringList values;
                for (const QVariant& value : row)
                    values.append(value.isValid() ? value.toString() : QStringLiteral("NULL"));
                rows.append(table + u':' + values.join(u'|'));
            }
        }
        rows.sort();
        return rows;
    }

    TemporaryCache cache;
    Wire wire;
    std::shared_ptr<test::WireCounts> wireCounts = std::make_shared<test::WireCounts>();
    std::shared_ptr<MailDatabase> database;
    std::shared_ptr<InMemorySecretStore> secrets;
    IMAPSyncService service;
    IMAPAccount account;
};

// Appends realistic messages `first`..`last` to a new folder, so that UIDs follow their dates; every
// third is read and every seventh flagged. Returns the UID of each index.
QHash<int, quint32> seed(const IMAPTestServer& server, const QString& folder, int first, int last)
{
    server.createFolders(server.user, server.password, { folder });
    const IMAPSession client = otherClient(server, folder);
    for (int index = first; index <= last; ++index) {
        QList<QString> flags;
        if (index % 3 == 0)
            flags.append(QStringLiteral("\\Seen"));
        if (index % 7 == 0)
            flags.append(QStringLiteral("\\Flagged"));
        client->appendMessage(realisticMessage(index), folder, flags);
    }
    (void)client->selectFolder(folder, true);
    const QList<quint32> uids = client->searchAllUIDs();
    QHash<int, quint32> byIndex;
    for (int index = first; index <= last; ++index)
        byIndex.insert(index, uids.value(uids.size() - 1 - (last - index)));
    return byIndex;
}

bool isSummaryFetch(const QByteArray& command)
{
    return command.startsWith("UID FETCH") && command.contains("HEADER.FIELDS");
}

qsizetype countSummaryFetches(const QList<QByteArray>& commands)
{
    return std::count_if(commands.cbegin(), commands.cend(), isSummaryFetch);
}

TEST(IMAPSyncServiceMailIntegrationTest, AFolderIsSyncedNewestFirstThenOnlyItsChangesAreFetched)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Sync");
    const QHash<int, quint32> uid = seed(server, folder, 1, 80);
    Client client(server);
    client.knowFolder(folder);

    // First sync, window 75 of 80: slices of 35, 35 and 5, newest first, the next slice's FETCH already
    // under way while one is stored. The first slice is stored and called back at once; the others
    // are stored together when they arrive within a quarter second of it, as a local server sends
    // them, and at most one by one.
    QList<QSet<quint32>> cachedAtCallback;
    QList<QByteArray> sent;
    QList<qsizetype> fetchesSentAtCallback;
    const FolderSyncResult first = client.service.syncFolder(client.account, folder, 75, [&] {
        cachedAtCallback.append(client.database->cachedUIDs(client.account.id, folder));
        sent += client.wire.takeCommands();
        fetchesSentAtCallback.append(countSummaryFetches(sent));
    });
    QSet<quint32> expected;
    for (int index = 80; index > 5; --index)
        expected.insert(uid[index]);
    ASSERT_GE(cachedAtCallback.size(), 2);
    ASSERT_LE(cachedAtCallback.size(), 3);
    EXPECT_EQ(cachedAtCallback[0].size(), 35);
    EXPECT_TRUE(cachedAtCallback[0].contains(uid[46]) && !cachedAtCallback[0].contains(uid[45]));
    if (cachedAtCallback.size() == 3) {
        EXPECT_EQ(cachedAtCallback[1].size(), 70);
    }
    EXPECT_EQ(cachedAtCallback.last(), expected);
    EXPECT_EQ(fetchesSentAtCallback, QList<qsizetype>(cachedAtCallback.size(), 3));
    EXPECT_EQ(countSummaryFetches(sent + client.wire.takeCommands()), 3);

    const qint64 unread = 80 - 80 / 3;
    EXPECT_EQ(first.addedCount, 75);
    EXPECT_EQ(first.removedCount, 0);
    EXPECT_EQ(first.totalServerCount, 80);
    EXPECT_EQ(first.unreadCount, unread);
    EXPECT_TRUE(first.hasOlderMessages);
    ASSERT_TRUE(first.newestAddedMessage);
    EXPECT_EQ(first.newestAddedMessage->uid, uid[80]) << "the latest unread message";
    const MailboxFolder stored = client.database->loadFolders(client.account.id).value(0);
    EXPECT_EQ(stored.totalCount, 80);
    EXPECT_EQ(stored.unreadCount, unread);
    EXPECT_NE(stored.uidValidity, 0u);
    EXPECT_EQ(stored.uidNext, uid[80] + 1);

    // The summaries as the list shows them, and the 12 newest with their bodies.
    const auto summary = [&](int index) { return client.cached(folder, uid[index]).value(); };
    EXPECT_EQ(summary(60).subject, QStringLiteral("Gr\u00fc\u00dfe 60"));
    EXPECT_EQ(summary(60).from.value(0).name, QStringLiteral("J\u00fcrgen M\u00fcller"));
    EXPECT_EQ(summary(60).isRead, true);
    EXPECT_EQ(summary(63).isFlagged, true);
    EXPECT_TRUE(summary(62).snippet.startsWith(QStringLiteral("Total = EUR 1.200,00 for caf\u00e9 order 62")))
        << summary(62).snippet.toStdString();
    EXPECT_TRUE(summary(61).snippet.startsWith("Digest 61 & news")) << summary(61).snippet.toStdString();
    EXPECT_TRUE(summary(64).hasAttachments);
    EXPECT_FALSE(summary(64).bodyLoaded);
    const QList<EmailMessage> newest
        = client.database->loadMessages(client.account.id, folder, MessageFilter::all, {}, 13);
    for (qsizetype index = 0; index < newest.size(); ++index)
        EXPECT_EQ(newest[index].bodyLoaded, index < 12) << newest[index].subject.toStdString();
    const EmailMessage withAttachment = summary(76);
    EXPECT_TRUE(withAttachment.textBody->startsWith("Report attached."));
    EXPECT_EQ(withAttachment.attachments.value(0).filename, "report.pdf");
    EXPECT_TRUE(withAttachment.hasAttachments);
    const EmailMessage withInlineImage = summary(77);
    EXPECT_TRUE(withInlineImage.attachments.value(0).isInline);
    EXPECT_FALSE(withInlineImage.hasAttachments);

    // Nothing changed on the server: no summary is fetched, no callback runs and nothing is written.
    const qint64 version = client.dataVersion();
    bool calledBack = false;
    const FolderSyncResult again
        = client.service.syncFolder(client.account, folder, 75, [&] { calledBack = true; });
    EXPECT_EQ(again, (FolderSyncResult { folder, 0, 0, 80, unread, true, std::nullopt }));
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(countSummaryFetches(client.wire.takeCommands()), 0);
    EXPECT_EQ(client.dataVersion(), version);

    // Older mail: the five outside the window, then nothing.
    EXPECT_EQ(client.service.loadOlderMessages(client.account, folder, 100), 5);
    EXPECT_NE(client.dataVersion(), version) << "the probe sees the service's writes";
    EXPECT_EQ(client.service.loadOlderMessages(client.account, folder, 100), 0);
    EXPECT_TRUE(client.cached(folder, uid[1]).has_value());

    // Another client marks, deletes (the oldest outside the window) and two messages arrive.
    {
        const IMAPSession other = otherClient(server, folder);
        other->setFlags(uid[50], { "\\Flagged" }, {});
        other->setFlags(uid[51], {}, { "\\Seen" });
        for (int index : { 1, 40, 79 })
            EXPECT_EQ(other->deleteMessagePermanently(uid[index]), IMAPRemovalOutcome::removed);
        other->appendMessage(realisticMessage(81), folder, {});
        other->appendMessage(realisticMessage(82), folder, { "\\Seen" });
    }
    const FolderSyncResult changed = client.service.syncFolder(client.account, folder, 75);
    EXPECT_EQ(changed.addedCount, 2);
    EXPECT_EQ(changed.removedCount, 3);
    EXPECT_EQ(changed.totalServerCount, 79);
    EXPECT_FALSE(changed.hasOlderMessages);
    ASSERT_TRUE(changed.newestAddedMessage);
    EXPECT_EQ(changed.newestAddedMessage->subject, "Lunch 81") << "82 is read";
    EXPECT_TRUE(summary(50).isFlagged);
    EXPECT_FALSE(summary(51).isRead);
    EXPECT_FALSE(
        client.cached(folder, uid[1]) || client.cached(folder, uid[40]) || client.cached(folder, uid[79]));
    EXPECT_EQ(client.database->loadFolders(client.account.id).value(0).totalCount, 79);
}

// The commands of a sync past the sign-in: what it cost on the folder.
QList<QByteArray> folderCommands(QList<QByteArray> commands)
{
    commands.removeIf([](const QByteArray& command) {
        return command.startsWith("LOGIN") || command.startsWith("LOGOUT")
            || command.startsWith("CAPABILITY");
    });
    return commands;
}

// The tests that run on every server of IMAPServerKind, each a row of its own.
class MailOnEveryServer : public ::testing::TestWithParam<IMAPServerKind> { };

INSTANTIATE_TEST_SUITE_P(Servers, MailOnEveryServer, ::testing::ValuesIn(test::everyIMAPServer),
    [](const auto& info) { return test::toString(info.param); });

bool isFlagFetch(const QByteArray& command)
{
    return command.startsWith("UID FETCH") && command.contains("FLAGS)");
}

// A first sync stores the whole small folder. With QRESYNC a re-sync of an unchanged folder costs its
// EXAMINE alone (sent with the ENABLE its parameters need), two round trips with the sign-in, and the
// EXAMINE reports what changed; without it every re-sync searches, and reads the window's flags (only
// those changed since the last sync with CONDSTORE). Either way the next sync sees a flag changed, a
// message expunged and one delivered by another client, and undoes a change of ours that never reached
// the server.
TEST_P(MailOnEveryServer, AReSyncSeesEveryChangeWithOrWithoutChangeNumbers)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const QString folder = server.folder(uniqueFolder("Numbered"));
    const QHash<int, quint32> uid = seed(server, folder, 1, 10);
    Client client(server);
    client.knowFolder(folder);
    const FolderSyncResult first = client.service.syncFolder(client.account, folder, 150);
    EXPECT_EQ(first.addedCount, 10);
    EXPECT_EQ(first.unreadCount, 10 - 3);
    EXPECT_FALSE(first.hasOlderMessages);
    EXPECT_EQ(client.cached(folder, uid[10]).value().subject, QStringLiteral("Re: Report 10"));
    EXPECT_TRUE(client.cached(folder, uid[7])->isFlagged);
    EXPECT_TRUE(client.cached(folder, uid[9])->isRead);
    client.wire.takeCommands();
    client.wireCounts->reset();

    const qint64 version = client.dataVersion();
    EXPECT_EQ(client.service.syncFolder(client.account, folder, 150),
        (FolderSyncResult { folder, 0, 0, 10, 10 - 3, false, std::nullopt }));
    EXPECT_EQ(client.dataVersion(), version);
    const QList<QByteArray> unchanged = folderCommands(client.wire.takeCommands());
    if (server.hasQRESYNC) {
        ASSERT_EQ(unchanged.size(), 2) << unchanged.join(" | ").toStdString();
        EXPECT_EQ(unchanged[0], "ENABLE QRESYNC");
        EXPECT_TRUE(unchanged[1].startsWith("EXAMINE " + imapQuoted(folder).toUtf8() + " (QRESYNC ("))
            << unchanged[1].toStdString();
        EXPECT_EQ(client.wireCounts->roundTrips, 2) << "LOGIN, then ENABLE and EXAMINE; LOGOUT unanswered";
        EXPECT_EQ(client.wireCounts->writes, 3) << "ENABLE and EXAMINE in one write";
    } else {
        EXPECT_TRUE(unchanged.contains("UID SEARCH ALL"));
        const auto flagFetch = std::find_if(unchanged.cbegin(), unchanged.cend(), isFlagFetch);
        ASSERT_NE(flagFetch, unchanged.cend()) << unchanged.join(" | ").toStdString();
        if (server.hasCONDSTORE)
            EXPECT_TRUE(flagFetch->contains(" (CHANGEDSINCE ")) << flagFetch->toStdString();
        else
            EXPECT_EQ(*flagFetch,
                "UID FETCH " + QByteArray::number(uid[1]) + ':' + QByteArray::number(uid[10])
                    + " (UID FLAGS)");
    }

    {
        const IMAPSession other = otherClient(server, folder);
        other->setFlags(uid[4], { "\\Flagged" }, {});
        EXPECT_EQ(other->deleteMessagePermanently(uid[2]), IMAPRemovalOutcome::removed);
        other->appendMessage(realisticMessage(11), folder, {});
    }
    const FolderSyncResult changed = client.service.syncFolder(client.account, folder, 150);
    EXPECT_EQ(changed.addedCount, 1);
    EXPECT_EQ(changed.removedCount, 1);
    EXPECT_EQ(changed.totalServerCount, 10);
    EXPECT_TRUE(client.cached(folder, uid[4])->isFlagged);
    EXPECT_FALSE(client.cached(folder, uid[2]));
    // With QRESYNC the EXAMINE itself names the expunged message, the changed flags and the new
    // message: nothing reads the whole folder or its flags.
    const QList<QByteArray> commands = client.wire.takeCommands();
    EXPECT_EQ(std::any_of(commands.cbegin(), commands.cend(), isFlagFetch), !server.hasQRESYNC);
    EXPECT_EQ(commands.contains("UID SEARCH ALL"), !server.hasQRESYNC);

    // Marked read here while the server refuses us: the server's unread mark comes back.
    client.secrets->savePassword(QStringLiteral("wrong"), client.account);
    EXPECT_THROW(client.service.setRead(true, client.account, *client.cached(folder, uid[5])), IMAPError);
    EXPECT_TRUE(client.cached(folder, uid[5])->isRead);
    client.secrets->savePassword(server.password, client.account);
    (void)client.service.syncFolder(client.account, folder, 150);
    EXPECT_FALSE(client.cached(folder, uid[5])->isRead);
}

// Mail loaded as older mail, outside the window, keeps the flags another client gives it, whatever the
// server offers: QRESYNC reports them in the EXAMINE, CONDSTORE answers what changed in the whole folder,
// and without either the older messages' flags are read a slice per sync.
TEST_P(MailOnEveryServer, FlagsOfMailOlderThanTheWindowFollowTheServer)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const QString folder = server.folder(uniqueFolder("OlderFlags"));
    const QHash<int, quint32> uid = seed(server, folder, 1, 8);
    Client client(server);
    client.knowFolder(folder);
    (void)client.service.syncFolder(client.account, folder, 3);
    EXPECT_EQ(client.service.loadOlderMessages(client.account, folder, 100), 5);
    ASSERT_FALSE(client.cached(folder, uid[2])->isFlagged);
    ASSERT_FALSE(client.cached(folder, uid[1])->isRead);
    {
        const IMAPSession other = otherClient(server, folder);
        other->setFlags(uid[2], { "\\Flagged" }, {});
        other->setFlags(uid[1], { "\\Seen" }, {});
        other->setFlags(uid[3], {}, { "\\Seen" });
    }
    client.wire.takeCommands();
    (void)client.service.syncFolder(client.account, folder, 3);
    EXPECT_TRUE(client.cached(folder, uid[2])->isFlagged);
    EXPECT_TRUE(client.cached(folder, uid[1])->isRead);
    EXPECT_FALSE(client.cached(folder, uid[3])->isRead);
    QList<QByteArray> flagFetches = client.wire.takeCommands();
    flagFetches.removeIf([](const QByteArray& command) { return !isFlagFetch(command); });
    if (server.hasQRESYNC) {
        EXPECT_TRUE(flagFetches.isEmpty()) << flagFetches.join(" | ").toStdString();
    } else {
        ASSERT_EQ(flagFetches.size(), 1) << flagFetches.join(" | ").toStdString();
        EXPECT_TRUE(flagFetches.first().startsWith(
            server.hasCONDSTORE ? "UID FETCH 1:* (UID FLAGS) (CHANGEDSINCE " : "UID FETCH "))
            << flagFetches.first().toStdString();
    }
}

TEST(IMAPSyncServiceMailIntegrationTest, ANewUIDValidityEmptiesTheFolderEvenAfterTheFolderListSync)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Validity");
    seed(server, folder, 1, 6);
    Client client(server);
    client.knowFolder(folder);
    EXPECT_EQ(client.service.syncFolder(client.account, folder, 150).addedCount, 6);
    const quint32 before = client.database->loadFolders(client.account.id).value(0).uidValidity;
    ASSERT_NE(before, 0u);

    const quint32 renumbered = before + 1000;
    ASSERT_EQ(QProcess::execute(QStringLiteral("doveadm"),
                  { "-c", server.usersFile, "mailbox", "update", "-u", server.user, "--uid-validity",
                      QString::number(renumbered), folder }),
        0);
    (void)client.service.syncFolders(client.account);
    const auto folderRow = [&] {
        for (const MailboxFolder& row : client.database->loadFolders(client.account.id)) {
            if (row.imapName == folder)
                return row;
        }
        return MailboxFolder {};
    };
    EXPECT_EQ(folderRow().uidValidity, before)
        << "the folder list sync leaves the judgement to the folder sync";

    const FolderSyncResult reset = client.service.syncFolder(client.account, folder, 150);
    EXPECT_EQ(reset.addedCount, 6) << "the whole window is new again";
    EXPECT_EQ(reset.removedCount, 0);
    EXPECT_EQ(folderRow().uidValidity, renumbered);
    EXPECT_EQ(client.database->cachedUIDs(client.account.id, folder).size(), 6);
}

TEST(IMAPSyncServiceMailIntegrationTest, FullBodyIsFetchedOnceAndServedFromTheCacheAfterwards)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Bodies");
    const QHash<int, quint32> uid = seed(server, folder, 1, 20);
    Client client(server);
    (void)client.service.syncFolder(client.account, folder, 150);
    const EmailMessage summary = client.cached(folder, uid[4]).value();
    ASSERT_FALSE(summary.bodyLoaded) << "older than the 12 newest";

    const EmailMessage full = client.service.loadFullMessage(client.account, summary);
    EXPECT_TRUE(full.bodyLoaded);
    EXPECT_EQ(full.threadID, "<report-4@example.com>");
    EXPECT_EQ(full.attachments.value(0).data, QByteArray("%PDF-1.4 report 4"));
    EXPECT_EQ(full.flags, summary.flags);
    EXPECT_EQ(client.cached(folder, uid[4]).value().textBody, full.textBody);

    // Served from the cache: no connection, so a wrong password does not matter.
    client.secrets->savePassword(QStringLiteral("wrong"), client.account);
    client.wire.takeCommands();
    EmailMessage stale = summary;
    stale.subject = QStringLiteral("as the list had it");
    EXPECT_EQ(client.service.loadFullMessage(client.account, stale).subject, "Re: Report 4");
    EXPECT_TRUE(client.wire.takeCommands().isEmpty());

    // A row gone from the cache is fetched and stored again under its key.
    client.secrets->savePassword(server.password, client.account);
    client.database->deleteMessages(client.account.id, folder, { uid[4] });
    EXPECT_EQ(client.service.loadFullMessage(client.account, summary).textBody, full.textBody);
    EXPECT_TRUE(client.cached(folder, uid[4]).value().bodyLoaded);
}

// UIDs of the folder on the server, by another client.
QList<quint32> serverUIDs(const IMAPTestServer& server, const QString& folder)
{
    const IMAPSession other = otherClient(server, folder);
    return other->searchAllUIDs();
}

// A summary's snippet is read from the first 1,200 bytes of the body through the transfer encoding and
// charset that the body structure and the part headers name, in the mail a user gets from abroad and
// from newsletters. The rows are older than the newest messages whose bodies are fetched at once.
TEST(IMAPSyncServiceMailIntegrationTest, SummarySnippetsAreDecodedTextWithoutMIMEStructure)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString greek = QStringLiteral("Καλημέρα σας, η συνάντηση μεταφέρθηκε για την Πέμπτη στις δέκα.");
    QByteArray greekBase64;
    for (const QByteArray encoded = greek.toUtf8().toBase64(); greekBase64.size() < encoded.size() * 77 / 76;)
        greekBase64 += encoded.mid(greekBase64.size() / 78 * 76, 76) + "\r\n";
    const QByteArray newsletterHTML = "<html><body>"
        + QByteArray("<div><img src=\"https://news.example/p.png\">"
                     "<p>Story text goes on and on.</p></div>")
              .repeated(40)
        + "</body></html>";
    struct Row {
        const char* name;
        QByteArray contentHeaders;
        QByteArray body;
        QString expected;
    };
    const Row rows[] = {
        { "base64 UTF-8 Greek",
            "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n", greekBase64,
            greek },
        { "ISO-2022-JP",
            "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n",
            "\x1b$B2q5D$OL@F|$G$9!#\x1b(B\r\n", QStringLiteral("会議は明日です。") },
        { "quoted-printable Cyrillic in Windows-1251",
            "Content-Type: text/plain; charset=windows-1251\r\nContent-Transfer-Encoding: "
            "quoted-printable\r\n",
            "=C4=EE=E1=F0=FB=E9 =E4=E5=ED=FC! =D1=F7=B8=F2 =B942 =EE=EF=EB=E0=F7=E5=ED, "
            "=\r\n=F1=EF=E0=F1=E8=E1=EE.\r\n",
            QStringLiteral("Добрый день! Счёт №42 оплачен, спасибо.") },
        { "a multipart newsletter: its text part, no boundary or HTML after it",
            "Content-Type: multipart/alternative; boundary=\"nl-77\"\r\n",
            "--nl-77\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
            "quoted-printable\r\n\r\n"
            "Three stories this week =E2=80=94 read on.\r\n\r\n--nl-77\r\nContent-Type: text/html; "
            "charset=utf-8\r\n\r\n"
                + newsletterHTML + "\r\n--nl-77--\r\n",
            QStringLiteral("Three stories this week \u2014 read on.") },
    };

    const QString folder = uniqueFolder("Snippets");
    server.createFolders(server.user, server.password, { folder });
    const IMAPSession other = otherClient(server, folder);
    for (const Row& row : rows) {
        other->appendMessage("From: Sender <sender@example.com>\r\nTo: user@example.com\r\nSubject: "
                + QByteArray(row.name) + "\r\nDate: Mon, 1 Jul 2024 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                + row.contentHeaders + "\r\n" + row.body,
            folder, {});
    }
    for (int filler = 1; filler <= 12; ++filler)
        other->appendMessage(test::testMessage(filler), folder, {});
    Client client(server);
    (void)client.service.syncFolder(client.account, folder, 150);

    const QList<quint32> uids = serverUIDs(server, folder);
    for (qsizetype index = 0; index < std::ssize(rows); ++index) {
        SCOPED_TRACE(rows[index].name);
        const EmailMessage message = client.cached(folder, uids.value(index)).value();
        ASSERT_FALSE(message.bodyLoaded);
        EXPECT_EQ(message.snippet, rows[index].expected);
    }
}

// A newsletter of one HTML part is found by a word that only its HTML holds, past its snippet: from
// the summary's first bytes after the first sync, and with every word of its body once that is loaded.
TEST(IMAPSyncServiceMailIntegrationTest, AnHTMLOnlyNewsletterIsFoundByTheWordsOfItsHTML)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QByteArray story = "<p>Story text goes on and on about the harbour.</p>";
    const QByteArray html = "<html><body>" + story.repeated(6)
        + "<p>Tickets for the zephyrine regatta are out.</p>" + story.repeated(60)
        + "<p>Leave the quillwort digest.</p></body></html>";
    const QString folder = uniqueFolder("Newsletters");
    server.createFolders(server.user, server.password, { folder });
    const IMAPSession other = otherClient(server, folder);
    other->appendMessage("From: News <news@example.com>\r\nTo: user@example.com\r\nSubject: This week\r\n"
                         "Date: Mon, 1 Jul 2024 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                         "Content-Type: text/html; charset=utf-8\r\n\r\n"
            + html,
        folder, {});
    // The newest messages' bodies are fetched at once: the newsletter is older than they are.
    for (int filler = 1; filler <= 12; ++filler)
        other->appendMessage(test::testMessage(filler), folder, {});
    Client client(server);
    (void)client.service.syncFolder(client.account, folder, 150);
    const quint32 uid = serverUIDs(server, folder).value(0);
    const EmailMessage summary = client.cached(folder, uid).value();
    ASSERT_FALSE(summary.bodyLoaded);
    ASSERT_FALSE(summary.snippet.contains(QStringLiteral("zephyrine")));
    const auto found = [&](const QString& word) {
        QList<quint32> uids;
        for (const EmailMessage& message :
            client.database->loadMessages(client.account.id, folder, MessageFilter::all, word, 50))
            uids.append(message.uid);
        return uids;
    };
    EXPECT_EQ(found(QStringLiteral("zephyrine")), QList<quint32>({ uid }));
    EXPECT_EQ(found(QStringLiteral("quillwort")), QList<quint32>());

    (void)client.service.loadFullMessage(client.account, summary);
    EXPECT_EQ(found(QStringLiteral("zephyrine")), QList<quint32>({ uid }));
    EXPECT_EQ(found(QStringLiteral("quillwort")), QList<quint32>({ uid }));
}

// Mail older than the synced window is found by asking the server, in Latin script and in Japanese
// sent as a UTF-8 literal, stored in the Filing Cabinet as it arrives, and found in the cache from then
// on without the server; a search of words the server does not hold together stores nothing.
TEST_P(MailOnEveryServer, ASearchFindsMailOlderThanTheWindowOnTheServerThenInTheCache)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const QString folder = server.folder(uniqueFolder("Archive2019"));
    server.createFolders(server.user, server.password, { folder });
    const IMAPSession other = otherClient(server, folder);
    const auto plain = [](const char* subject, const QByteArray& body) {
        return QByteArray("From: Kenji <kenji@example.jp>\r\nTo: user@example.com\r\nSubject: ") + subject
            + "\r\nDate: Tue, 5 Mar 2019 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
            + body + "\r\n";
    };
    other->appendMessage(plain("Harbour survey", "The quillwort beds lie east of the pier."), folder, {});
    other->appendMessage(plain("=?UTF-8?B?5a6a5L6L?=",
                             "\xE4\xBC\x9A\xE8\xAD\xB0\xE3\x81\xAE\xE8\xAD\xB0\xE4\xBA"
                             "\x8B\xE9\x8C\xB2\xE3\x82\x92\xE9\x80\x81\xE3\x82\x8A"
                             "\xE3\x81\xBE\xE3\x81\x99"),
        folder, {});
    for (int filler = 1; filler <= 4; ++filler)
        other->appendMessage(test::testMessage(filler), folder, {});
    const QList<quint32> uids = serverUIDs(server, folder);
    Client client(server);
    client.knowFolder(folder);
    (void)client.service.syncFolder(client.account, folder, 4);
    const auto inCache = [&](const QString& search) {
        QList<quint32> found;
        for (const EmailMessage& message : client.database->loadCorrespondence({ .searchQuery = search }))
            found.append(message.uid);
        return found;
    };
    const QString minutes = QStringLiteral("議事録");
    ASSERT_EQ(inCache(QStringLiteral("quillwort")), QList<quint32>());
    ASSERT_EQ(inCache(minutes), QList<quint32>());

    EXPECT_EQ(client.service.searchOnServer(client.account, QStringLiteral("pier quillwort"), 50), 1);
    EXPECT_EQ(client.service.searchOnServer(client.account, QStringLiteral("quillwort zebra"), 50), 0);
    (void)client.wire.takeCommands();
    QList<quint32> stored;
    EXPECT_EQ(client.service.searchOnServer(client.account, minutes, 50,
                  [&](const QList<EmailMessage>& slice) {
                      for (const EmailMessage& message : slice)
                          stored.append(message.uid);
                  }),
        1);
    EXPECT_EQ(stored, QList<quint32>({ uids.at(1) }));
    const QList<QByteArray> sent = client.wire.takeCommands();
    EXPECT_TRUE(std::any_of(sent.cbegin(), sent.cend(), [](const QByteArray& command) {
        return command.startsWith("UID SEARCH CHARSET UTF-8 TEXT {9");
    })) << sent.join('\n').toStdString();

    EXPECT_EQ(inCache(QStringLiteral("quillwort")), QList<quint32>({ uids.at(0) }));
    EXPECT_EQ(inCache(minutes), QList<quint32>({ uids.at(1) }));
    EXPECT_TRUE(client.wire.takeCommands().isEmpty());
    EXPECT_EQ(client.cached(folder, uids.at(0))->workflow.environment, CorrespondenceEnvironment::folder)
        << "a search files nothing: the hit stays with its folder";
    // Found once, a message is not fetched again.
    EXPECT_EQ(client.service.searchOnServer(client.account, QStringLiteral("quillwort"), 50), 0);
}

// Marks, Move to Trash and Archive with the trash and archive folders named, with MOVE and UIDPLUS and
// without them.
TEST_P(MailOnEveryServer, MarksTrashAndArchiveReachTheServerWithAndWithoutMoveAndUIDPlus)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const QString folder = server.folder(uniqueFolder("Marks"));
    const QString trash = server.folder(uniqueFolder("Trash"));
    const QString archive = server.folder(uniqueFolder("Archive"));
    server.createFolders(server.user, server.password, { trash, archive });
    const QHash<int, quint32> uid = seed(server, folder, 1, 6);
    Client client(server);
    (void)client.service.syncFolder(client.account, folder, 150);
    const auto message = [&](int index) { return client.cached(folder, uid[index]).value(); };
    const auto serverFlags = [&](int index) {
        const IMAPSession other = otherClient(server, folder);
        return other->fetchFlags({ uid[index] }).value(uid[index]);
    };

    client.service.setRead(true, client.account, message(1));
    EXPECT_TRUE(message(1).isRead);
    EXPECT_TRUE(serverFlags(1).contains("\\Seen"));
    client.service.setFlagged(true, client.account, message(2));
    EXPECT_TRUE(message(2).isFlagged);
    EXPECT_TRUE(serverFlags(2).contains("\\Flagged"));
    client.service.setRead(false, client.account, message(3));
    EXPECT_FALSE(message(3).isRead);
    EXPECT_FALSE(serverFlags(3).contains("\\Seen"));

    EXPECT_EQ(
        client.service.moveToTrash(client.account, message(4), trash).original, IMAPRemovalOutcome::removed);
    EXPECT_FALSE(client.cached(folder, uid[4]));
    EXPECT_EQ(serverUIDs(server, trash).size(), 1);

    // The archived copy's UID: from COPYUID, or found by its Message-ID without UIDPLUS.
    const std::optional<quint32> archivedUID
        = client.service.moveMessageOnServer(client.account, message(5), archive);
    EXPECT_EQ(archivedUID, serverUIDs(server, archive).value(0));
    EXPECT_TRUE(archivedUID);
    EXPECT_TRUE(client.cached(folder, uid[5])) << "filed in the cabinet, still cached";
    EXPECT_EQ(
        client.service.archiveMessage(client.account, message(6), archive), IMAPRemovalOutcome::removed);
    EXPECT_FALSE(client.cached(folder, uid[6]));
    EXPECT_EQ(serverUIDs(server, archive).size(), 2);

    // In the trash already, letter case aside: deleted for good, copied nowhere.
    EXPECT_EQ(client.service.moveToTrash(client.account, message(3), folder.toUpper()).original,
        IMAPRemovalOutcome::removed);
    EXPECT_EQ(serverUIDs(server, folder), QList<quint32>({ uid[1], uid[2] }));
    EXPECT_EQ(serverUIDs(server, trash).size(), 1);

    // Another client's message marked deleted: without UIDPLUS no EXPUNGE may take it along.
    {
        const IMAPSession other = otherClient(server, folder);
        other->setFlags(uid[1], { "\\Deleted" }, {});
    }
    const IMAPRemovalOutcome kept
        = client.service.moveToTrash(client.account, message(2), std::nullopt).original;
    EXPECT_FALSE(client.cached(folder, uid[2]));
    if (!server.hasUIDPLUS) {
        EXPECT_EQ(kept, IMAPRemovalOutcome::leftMarkedDeleted);
        EXPECT_EQ(serverUIDs(server, folder), QList<quint32>({ uid[1], uid[2] }));
    } else {
        EXPECT_EQ(kept, IMAPRemovalOutcome::removed);
        EXPECT_EQ(serverUIDs(server, folder), QList<quint32>({ uid[1] }));
    }
}

// A message moved into another folder and back, then deleted, brought back from the trash by its
// undo, deleted again and restored from the trash's own list, with and without MOVE and UIDPLUS: the
// server and the cache agree after each step, the message keeps its record where it came back from an
// undo, and emptying the trash removes what is left for good.
TEST_P(MailOnEveryServer, AMessageMovesBetweenFoldersAndComesBackFromTheTrash)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    const QString folder = server.folder(uniqueFolder("Moves"));
    const QString receipts = server.folder(uniqueFolder("Receipts"));
    const QString trash = server.folder(uniqueFolder("Trash"));
    server.createFolders(server.user, server.password, { receipts, trash });
    const QHash<int, quint32> uid = seed(server, folder, 1, 3);
    Client client(server);
    client.knowFolder(folder);
    client.knowFolder(receipts);
    client.knowFolder(trash, FolderRole::trash);
    (void)client.service.syncFolder(client.account, folder, 150);
    const auto subjectsIn = [&](const QString& name) {
        QStringList subjects;
        for (const EmailMessage& message :
            client.database->loadMessages(client.account.id, name, MessageFilter::all, QString(), 50))
            subjects.append(message.subject);
        subjects.sort();
        return subjects;
    };
    const EmailMessage first = client.cached(folder, uid[1]).value();

    // Into the folder and out again: one copy on the server, the cache's row follows it.
    const std::optional<quint32> filed = client.service.moveMessage(client.account, first, receipts);
    ASSERT_TRUE(filed);
    EXPECT_EQ(serverUIDs(server, receipts), QList<quint32>({ *filed }));
    EXPECT_EQ(serverUIDs(server, folder).size(), 2);
    EXPECT_EQ(subjectsIn(receipts), QStringList({ first.subject }));
    EXPECT_FALSE(client.cached(folder, uid[1]));
    const std::optional<quint32> back
        = client.service.moveMessage(client.account, client.cached(receipts, *filed).value(), folder);
    ASSERT_TRUE(back);
    EXPECT_TRUE(serverUIDs(server, receipts).isEmpty());
    EXPECT_TRUE(serverUIDs(server, folder).contains(*back));
    EXPECT_TRUE(subjectsIn(receipts).isEmpty());
    EXPECT_EQ(client.cached(folder, *back).value().subject, first.subject);

    // Delete, then its undo: the message as it was listed, with its record, where the server put it.
    EmailMessage listed = client.cached(folder, uid[2]).value();
    listed.workflow.environment = CorrespondenceEnvironment::desk;
    listed.workflow.status = WorkflowStatus::waitingOn;
    const IMAPMoveOutcome deleted = client.service.moveToTrash(client.account, listed, trash);
    if (server.hasUIDPLUS) {
        EXPECT_TRUE(deleted.targetUID) << "COPYUID names the copy";
    }
    EXPECT_EQ(serverUIDs(server, trash).size(), 1);
    EmailMessage inTrash = listed;
    inTrash.folderName = trash;
    inTrash.uid = deleted.targetUID.value_or(0);
    const std::optional<quint32> undone = client.service.restoreFromTrash(client.account, inTrash, folder);
    ASSERT_TRUE(undone);
    EXPECT_TRUE(serverUIDs(server, trash).isEmpty());
    EXPECT_TRUE(serverUIDs(server, folder).contains(*undone));
    const EmailMessage restored = client.cached(folder, *undone).value();
    EXPECT_EQ(restored.subject, listed.subject);
    EXPECT_EQ(restored.workflow.status, WorkflowStatus::waitingOn);
    EXPECT_EQ(restored.workflow.environment, CorrespondenceEnvironment::desk);

    // Deleted again and restored from the trash's list: the origin remembered here names the folder.
    (void)client.service.moveToTrash(client.account, restored, trash);
    (void)client.service.syncFolder(client.account, trash, 150);
    const QList<EmailMessage> trashed
        = client.database->loadMessages(client.account.id, trash, MessageFilter::all, QString(), 50);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(trashed.first().workflow.environment, CorrespondenceEnvironment::folder)
        << "deleted mail is neither in Reception nor in the Filing Cabinet";
    EXPECT_EQ(client.database->trashOrigin(
                  client.account.id, trash, trashed.first().uid, trashed.first().messageID),
        folder);
    const std::optional<quint32> again
        = client.service.restoreFromTrash(client.account, trashed.first(), folder);
    ASSERT_TRUE(again);
    EXPECT_TRUE(serverUIDs(server, trash).isEmpty());
    EXPECT_EQ(serverUIDs(server, folder).size(), 3);
    EXPECT_TRUE(subjectsIn(trash).isEmpty());
    EXPECT_EQ(client.database->trashOrigin(
                  client.account.id, trash, trashed.first().uid, trashed.first().messageID),
        std::nullopt);

    // Emptied: gone for good from both sides, and so is what the cache remembered of it.
    const EmailMessage third = client.cached(folder, uid[3]).value();
    const IMAPMoveOutcome thrown = client.service.moveToTrash(client.account, third, trash);
    (void)client.service.syncFolder(client.account, trash, 150);
    client.service.emptyTrash(client.account, trash);
    EXPECT_TRUE(serverUIDs(server, trash).isEmpty());
    EXPECT_TRUE(subjectsIn(trash).isEmpty());
    EXPECT_EQ(serverUIDs(server, folder).size(), 2);
    EXPECT_EQ(
        client.database->trashOrigin(client.account.id, trash, thrown.targetUID.value_or(0), third.messageID),
        std::nullopt);
    client.service.emptyTrash(client.account, trash);  // an empty trash stays empty, without an error

    // Removed from the trash behind the cache's back: the trash's next sync forgets where those messages
    // came from, and only those. Another program deletes one of two (the server's expunged list, or a
    // full UID search); an Empty Trash cut off after the server's part (its cache rows and mod-sequence
    // already gone) leaves the trash empty.
    for (const EmailMessage& message :
        client.database->loadMessages(client.account.id, folder, MessageFilter::all, QString(), 50))
        (void)client.service.moveToTrash(client.account, message, trash);
    (void)client.service.syncFolder(client.account, trash, 150);
    const QList<quint32> trashedUIDs = serverUIDs(server, trash);
    ASSERT_EQ(trashedUIDs.size(), 2);
    if (server.hasUIDPLUS) {  // the origins of a server without it have no UID to tell them apart
        (void)otherClient(server, trash)->deleteMessagePermanently(trashedUIDs[0]);
        (void)client.service.syncFolder(client.account, trash, 150);
        EXPECT_EQ(client.database->trashOrigin(client.account.id, trash, trashedUIDs[0], std::nullopt),
            std::nullopt);
        EXPECT_EQ(
            client.database->trashOrigin(client.account.id, trash, trashedUIDs[1], std::nullopt), folder);
    }

    client.database->forgetFolderHighestModSeq(client.account.id, trash);
    client.database->clearFolderMessages(client.account.id, trash);
    otherClient(server, trash)->deleteAllMessages();
    (void)client.service.syncFolder(client.account, trash, 150);
    EXPECT_EQ(client.cache.sql().value("SELECT COUNT(*) FROM trash_origins;").toInt(), 0);
}

// The connection drops after UID MOVE reached the server, before its answer was read: the move is
// checked on a new session, found done, and the message keeps its workflow row in its new folder. When
// nothing can be checked (the program was killed then, or the server cannot be reached), the row waits
// with the move's intent: the next syncs, the source folder's first, give it to the moved message.
TEST(IMAPSyncServiceMailIntegrationTest, AMoveWhoseAnswerWasLostKeepsTheMessagesWorkflow)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Cut");
    const QString target = uniqueFolder("Projects");
    server.createFolders(server.user, server.password, { target });
    const QHash<int, quint32> uid = seed(server, folder, 1, 2);
    Client client(server);
    client.knowFolder(folder);
    client.knowFolder(target);
    (void)client.service.syncFolder(client.account, folder, 150);
    const auto triaged = [&](int index, const QString& note) {
        EmailMessage message = client.cached(folder, uid[index]).value();
        message.workflow.environment = CorrespondenceEnvironment::desk;
        message.workflow.status = WorkflowStatus::waitingOn;
        message.workflow.statusNote = note;
        client.database->updateWorkflow(message.id(), message.workflow);
        return message;
    };
    const auto workflowsIn = [&](const QString& name) {
        QStringList workflows;
        for (const EmailMessage& message :
            client.database->loadMessages(client.account.id, name, MessageFilter::all, QString(), 50))
            workflows.append(message.subject + u' ' + toString(message.workflow.environment) + u' '
                + toString(message.workflow.status) + u' ' + message.workflow.statusNote.value_or("-"));
        workflows.sort();
        return workflows;
    };
    const EmailMessage first = triaged(1, QStringLiteral("call back"));
    const EmailMessage second = triaged(2, QStringLiteral("invoice"));

    client.wire.dropReplyToCommand = "UID MOVE";
    const std::optional<quint32> moved = client.service.moveMessage(client.account, first, target);
    ASSERT_TRUE(moved);
    EXPECT_EQ(serverUIDs(server, target), QList<quint32> { *moved });
    EXPECT_FALSE(client.cached(folder, uid[1]));
    EXPECT_EQ(workflowsIn(target), QStringList { first.subject + " desk waiting_on call back" });

    // The check's connection is refused: the move's own failure is reported.
    client.wire.dropReplyToCommand = "UID MOVE";
    client.wire.refuseConnectionsAfterDrop = true;
    EXPECT_THROW((void)client.service.moveMessage(client.account, second, target), SocketTransportError);
    client.wire.refuseConnections = false;
    EXPECT_EQ(serverUIDs(server, target).size(), 2);
    (void)client.service.syncFolder(client.account, folder, 150);
    (void)client.service.syncFolder(client.account, target, 150);
    QStringList both { first.subject + " desk waiting_on call back",
        second.subject + " desk waiting_on invoice" };
    both.sort();
    EXPECT_EQ(workflowsIn(target), both);
    EXPECT_TRUE(workflowsIn(folder).isEmpty());
    EXPECT_EQ(client.cache.sql().value("SELECT COUNT(*) FROM moves_in_flight;").toInt(), 0);
}

// The user's own folders as the server lists them: nested by the server's delimiter, their names
// decoded from modified UTF-7, after the special folders.
TEST(IMAPSyncServiceMailIntegrationTest, TheUsersFolderTreeIsListedWithDecodedNames)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const test::TestUser user = server.addUser();
    server.createFolders(user.name, user.password,
        { QStringLiteral("Receipts"), QStringLiteral("Projects/Apollo"),
            QStringLiteral("Entw&APw-rfe 2026") });
    Client client(server);
    client.account.username = user.name;
    client.secrets->savePassword(user.password, client.account);

    QStringList rows;
    for (const MailboxFolder& folder : client.service.syncFolders(client.account))
        rows.append(folder.imapName + u'|' + folder.displayName + u'|' + toString(folder.role));
    EXPECT_EQ(rows,
        QStringList({ "INBOX|Inbox|inbox", "Sent|Sent|sent", "Drafts|Drafts|drafts",
            "Archive|Archive|archive", "Junk|Junk|spam", "Trash|Trash|trash", "Projects/Apollo|Apollo|custom",
            "Entw&APw-rfe 2026|Entwürfe 2026|custom", "Projects|Projects|custom",
            "Receipts|Receipts|custom" }));
}

TEST(IMAPSyncServiceMailIntegrationTest, AWrongPasswordLeavesTheCacheChangedOnlyWhereTheCacheGoesFirst)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Refused");
    const QString archive = uniqueFolder("Archive");
    server.createFolders(server.user, server.password, { archive });
    const QHash<int, quint32> uid = seed(server, folder, 1, 2);
    Client client(server);
    (void)client.service.syncFolder(client.account, folder, 150);
    const EmailMessage unread = client.cached(folder, uid[1]).value();
    const EmailMessage other = client.cached(folder, uid[2]).value();
    client.secrets->savePassword(QStringLiteral("wrong"), client.account);

    const auto signInRefused = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const IMAPError& error) {
            return error.code() == IMAPError::Code::authenticationFailed;
        }
        return false;
    };
    EXPECT_TRUE(signInRefused([&] { client.service.setRead(true, client.account, unread); }));
    EXPECT_TRUE(client.cached(folder, uid[1])->isRead) << "the cache went first";
    EXPECT_TRUE(
        signInRefused([&] { (void)client.service.moveMessageOnServer(client.account, other, archive); }));
    EXPECT_EQ(client.cached(folder, uid[2]), other);
    EXPECT_EQ(serverUIDs(server, folder).size(), 2);
    EXPECT_TRUE(serverUIDs(server, archive).isEmpty());
}

// Stopped after any commit, or with the connection dropped half-way through the reply to any command,
// and then run again, a sync leaves the cache exactly as an uninterrupted one does.
TEST(IMAPSyncServiceMailIntegrationTest, AnInterruptedSyncCompletedByTheNextEndsInTheSameCache)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    const QString folder = uniqueFolder("Interrupted");
    seed(server, folder, 1, 90);
    constexpr qsizetype kWindow = 80;

    Client reference(server);
    reference.knowFolder(folder);
    (void)reference.service.syncFolder(reference.account, folder, kWindow);
    const QStringList expected = reference.dump();
    const qsizetype commandsOfARun = reference.wire.takeCommands().size();
    ASSERT_GT(commandsOfARun, 15);

    // Slices of 35, 35 and 10: stored in two transactions at least (the first slice at once).
    struct StopAfterSlice { };
    for (int slice = 1; slice <= 2; ++slice) {
        SCOPED_TRACE("stopped after commit " + std::to_string(slice));
        Client client(server);
        client.knowFolder(folder);
        int saved = 0;
        EXPECT_THROW((void)client.service.syncFolder(client.account, folder, kWindow,
                         [&] {
                             if (++saved == slice)
                                 throw StopAfterSlice();
                         }),
            StopAfterSlice);
        (void)client.service.syncFolder(client.account, folder, kWindow);
        EXPECT_EQ(client.dump(), expected);
    }
    int leftIncomplete = 0;
    for (int command = 1; command <= commandsOfARun; ++command) {
        SCOPED_TRACE("reply to command " + std::to_string(command) + " dropped");
        Client client(server);
        client.knowFolder(folder);
        client.wire.dropReplyTo = command;
        try {
            (void)client.service.syncFolder(client.account, folder, kWindow);
        } catch (const MailError&) {
        }
        leftIncomplete += client.dump() != expected;
        client.wire.dropReplyTo = 0;
        (void)client.service.syncFolder(client.account, folder, kWindow);
        EXPECT_EQ(client.dump(), expected);
    }
    // Every command up to the last body fetch leaves work for the next run.
    EXPECT_GE(leftIncomplete, commandsOfARun - 3);
}

}  // namespace
}  // namespace kaplo
