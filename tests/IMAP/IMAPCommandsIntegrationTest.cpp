// The folder, message and IDLE commands against the throw-away Dovecot. Each test works in folders of
// its own, seeded straight into the Maildir, so that tests can run side by side.

#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "support/Maildir.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QUuid>

using kaplo::FolderRole;
using kaplo::IMAPConnection;
using kaplo::IMAPFetchedMessage;
using kaplo::IMAPIdleEvent;
using kaplo::IMAPMoveOutcome;
using kaplo::IMAPRemovalOutcome;
using kaplo::IMAPSecurityMode;
using kaplo::IMAPSession;
using kaplo::MailAuthMethod;
using kaplo::test::DovecotServer;
using kaplo::test::Maildir;
using kaplo::test::testMessage;

namespace {

QString uniqueFolder(const char* purpose)
{
    return QString::fromLatin1(purpose) + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// UID of each message by its subject, from the summaries of the whole selected folder.
QHash<QString, quint32> uidsBySubject(IMAPConnection& connection)
{
    QHash<QString, quint32> uids;
    for (const IMAPFetchedMessage& message : connection.fetchSummaries(connection.searchAllUIDs())) {
        const QByteArray header = message.headerData.value_or(QByteArray());
        const qsizetype start = header.indexOf("Subject: ") + 9;
        uids.insert(QString::fromUtf8(header.mid(start, header.indexOf("\r\n", start) - start)), message.uid);
    }
    return uids;
}

}  // namespace

TEST(IMAPCommandsIntegrationTest, ListNamesEveryFolderOnceInRoleOrder)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString custom = uniqueFolder("zeta");
    Maildir(dovecot.mailRoot, dovecot.user, custom);
    Maildir(dovecot.mailRoot, dovecot.user, QStringLiteral("Projects/2024"));
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
    const QUuid account = QUuid::createUuid();
    const QList<kaplo::MailboxFolder> folders = session->listFolders(account);

    QStringList leading;
    for (qsizetype index = 0; index < 6 && index < folders.size(); ++index)
        leading.append(folders[index].imapName + u'=' + kaplo::toString(folders[index].role));
    EXPECT_EQ(
        leading.join(u' '), "INBOX=inbox Sent=sent Drafts=drafts Archive=archive Junk=spam Trash=trash");
    QStringList names;
    for (const auto& folder : folders) {
        names.append(folder.imapName);
        EXPECT_EQ(folder.accountID, account);
    }
    EXPECT_EQ(names.count(custom), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("Projects/2024")));
    for (qsizetype index = 6; index < folders.size(); ++index)
        EXPECT_EQ(folders[index].role, FolderRole::custom) << folders[index].imapName.toStdString();
    // Custom folders by name, whatever other tests have added meanwhile.
    EXPECT_LT(names.indexOf(QStringLiteral("Projects/2024")), names.indexOf(custom));
}

TEST(IMAPCommandsIntegrationTest, StatusSelectAndExamineReportTheSeededFolder)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString folder = uniqueFolder("Counters");
    const Maildir maildir(dovecot.mailRoot, dovecot.user, folder);
    maildir.addSeen(testMessage(1), QStringLiteral("S"));
    maildir.addSeen(testMessage(2));
    maildir.addSeen(testMessage(3), QStringLiteral("F"));
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);

    const kaplo::IMAPFolderStatus status = session->fetchFolderStatus(folder);
    EXPECT_EQ(status.messages, 3);
    EXPECT_EQ(status.unseen, 2);
    EXPECT_NE(status.uidValidity, 0u);
    EXPECT_EQ(status.uidNext, 4u);

    const kaplo::IMAPFolderSelection selected = session->selectFolder(folder, false);
    EXPECT_EQ(selected.mailbox, folder);
    EXPECT_EQ(selected.exists, 3);
    EXPECT_EQ(selected.uidValidity, status.uidValidity);
    EXPECT_EQ(selected.uidNext, 4u);
    EXPECT_FALSE(selected.readOnly);
    const kaplo::IMAPFolderSelection examined = session->selectFolder(folder, true);
    EXPECT_EQ(examined.exists, 3);
    EXPECT_TRUE(examined.readOnly);

    try {
        (void)session->selectFolder(folder + QStringLiteral("-missing"), true);
        ADD_FAILURE() << "a missing folder was opened";
    } catch (const kaplo::IMAPError& error) {
        EXPECT_TRUE(error.userMessage().startsWith("IMAP command failed: NO "))
            << error.userMessage().toStdString();
    }
}

TEST(IMAPCommandsIntegrationTest, SearchSummariesAndFullBodiesLeaveMessagesUnread)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString folder = uniqueFolder("Fetch");
    const Maildir maildir(dovecot.mailRoot, dovecot.user, folder);
    constexpr int kCount = 40;
    for (int index = 1; index <= kCount; ++index)
        maildir.addSeen(testMessage(index), index == 7 ? QStringLiteral("FS") : QString());
    const QByteArray withAttachment = "From: a@example.com\r\nSubject: Report\r\nMIME-Version: 1.0\r\n"
                                      "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                      "Content-Type: text/plain\r\n\r\nSee attached.\r\n--b\r\n"
                                      "Content-Type: application/pdf; name=report.pdf\r\n"
                                      "Content-Disposition: attachment; filename=report.pdf\r\n"
                                      "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n";
    maildir.addSeen(withAttachment);
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
    (void)session->selectFolder(folder, true);

    const QList<quint32> uids = session->searchAllUIDs();
    ASSERT_EQ(uids.size(), kCount + 1);
    for (qsizetype index = 0; index < uids.size(); ++index)
        EXPECT_EQ(uids[index], quint32(index + 1));

    const QList<IMAPFetchedMessage> batch = session->fetchSummaries(uids.mid(0, 35));
    ASSERT_EQ(batch.size(), 35);
    for (const IMAPFetchedMessage& message : batch) {
        ASSERT_TRUE(message.headerData && message.previewData);
        EXPECT_TRUE(message.headerData->contains("Subject: Invoice ")) << message.uid;
        EXPECT_FALSE(message.headerData->contains("Content-Type: multipart"));
        EXPECT_EQ(message.previewData->size(), 1200);
        EXPECT_TRUE(message.internalDate.has_value());
        EXPECT_GT(message.sizeBytes, 1200);
    }
    const QHash<QString, quint32> bySubject = uidsBySubject(session.connection());
    const quint32 flagged = bySubject.value(QStringLiteral("Invoice 7"));
    const quint32 report = bySubject.value(QStringLiteral("Report"));
    const QList<IMAPFetchedMessage> last = session->fetchSummaries({ report });
    ASSERT_EQ(last.size(), 1);
    EXPECT_TRUE(last.first().hasAttachmentsFromStructure);

    EXPECT_EQ(session->fetchFullMessage(bySubject.value(QStringLiteral("Invoice 12"))), testMessage(12));
    EXPECT_EQ(session->fetchFullMessage(report), withAttachment);
    const QHash<quint32, QList<QString>> flags = session->fetchFlags(uids);
    EXPECT_EQ(flags.size(), kCount + 1);
    for (auto entry = flags.cbegin(); entry != flags.cend(); ++entry) {
        const bool seen = entry.value().contains(QStringLiteral("\\Seen"));
        EXPECT_EQ(seen, entry.key() == flagged) << "UID " << entry.key() << ": reading must not mark it read";
    }
    try {
        (void)session->fetchFullMessage(9999);
        ADD_FAILURE() << "a missing message had a body";
    } catch (const kaplo::IMAPError& error) {
        EXPECT_EQ(error.userMessage(), "Unexpected server response: Message UID 9999 returned no body data.");
    }
}

TEST(IMAPCommandsIntegrationTest, AppendedMessageKeepsItsBytesAndFlagsChange)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString folder = uniqueFolder("Sent \"copies\"");
    Maildir(dovecot.mailRoot, dovecot.user, folder);
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
    const QByteArray message = testMessage(77, "Sent copy");
    session->appendMessage(message, folder, { QStringLiteral("\\Seen") });
    try {
        session->appendMessage(message, folder + QStringLiteral("-missing"), {});
        ADD_FAILURE() << "appended to a missing folder";
    } catch (const kaplo::IMAPError& error) {
        // Dovecot refuses at once, so the message itself is never sent.
        EXPECT_TRUE(error.userMessage().startsWith("IMAP command failed: Server rejected APPEND: A0"))
            << error.userMessage().toStdString();
        EXPECT_TRUE(error.userMessage().contains("NO [TRYCREATE]")) << error.userMessage().toStdString();
    }

    (void)session->selectFolder(folder, false);
    const QList<quint32> uids = session->searchAllUIDs();
    ASSERT_EQ(uids.size(), 1);
    const quint32 uid = uids.first();
    EXPECT_EQ(session->fetchFullMessage(uid), message);
    const auto flagsOf = [&] {
        QStringList flags = session->fetchFlags({ uid }).value(uid);
        flags.removeAll(QStringLiteral("\\Recent"));
        flags.sort();
        return flags.join(u' ');
    };
    EXPECT_EQ(flagsOf(), "\\Seen");
    session->setFlags(
        uid, { QStringLiteral("\\Flagged"), QStringLiteral("\\Answered") }, { QStringLiteral("\\Seen") });
    EXPECT_EQ(flagsOf(), "\\Answered \\Flagged");
}

TEST(IMAPCommandsIntegrationTest, MoveAndDeleteWithMoveAndUidplus)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString source = uniqueFolder("Source");
    const QString target = uniqueFolder("Target");
    const Maildir maildir(dovecot.mailRoot, dovecot.user, source);
    Maildir(dovecot.mailRoot, dovecot.user, target);
    for (int index = 1; index <= 3; ++index)
        maildir.addSeen(testMessage(index));
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
    (void)session->selectFolder(source, false);
    const QHash<QString, quint32> uids = uidsBySubject(session.connection());
    // Another message marked deleted stays: MOVE and UID EXPUNGE touch only the one message.
    session->setFlags(uids.value("Invoice 3"), { QStringLiteral("\\Deleted") }, {});

    const IMAPMoveOutcome moved = session->moveMessage(uids.value("Invoice 1"), target);
    EXPECT_EQ(moved.original, IMAPRemovalOutcome::removed);
    EXPECT_TRUE(moved.targetUID) << "COPYUID names the copy";
    EXPECT_EQ(session->deleteMessagePermanently(uids.value("Invoice 2")), IMAPRemovalOutcome::removed);
    EXPECT_EQ(session->searchAllUIDs(), QList<quint32> { uids.value("Invoice 3") });
    EXPECT_EQ(session->fetchFolderStatus(target).messages, 1);
}

TEST(IMAPCommandsIntegrationTest, WithoutMoveAndUidplusOtherDeletedMessagesSurvive)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    ASSERT_NE(dovecot.basicImapPort, 0) << "the Dovecot without MOVE and UIDPLUS is not running";
    const QString source = uniqueFolder("Source");
    const QString target = uniqueFolder("Target");
    const Maildir maildir(dovecot.basicMailRoot, dovecot.user, source);
    Maildir(dovecot.basicMailRoot, dovecot.user, target);
    for (int index = 1; index <= 4; ++index)
        maildir.addSeen(testMessage(index));
    const IMAPSession session
        = kaplo::test::signIn(dovecot, dovecot.basicImapPort, dovecot.user, dovecot.password);
    ASSERT_FALSE(session->supportsCapability(QStringLiteral("MOVE")));
    ASSERT_FALSE(session->supportsCapability(QStringLiteral("UIDPLUS")));
    (void)session->selectFolder(source, false);
    const QHash<QString, quint32> uids = uidsBySubject(session.connection());

    // Nothing else is marked deleted: COPY, STORE and a plain EXPUNGE.
    const IMAPMoveOutcome moved = session->moveMessage(uids.value("Invoice 1"), target);
    EXPECT_EQ(moved.original, IMAPRemovalOutcome::removed);
    EXPECT_EQ(session->fetchFolderStatus(target).messages, 1);
    {
        // Where no COPYUID names the copy, its Message-ID finds it.
        const IMAPSession other
            = kaplo::test::signIn(dovecot, dovecot.basicImapPort, dovecot.user, dovecot.password);
        (void)other->selectFolder(target, true);
        const QList<quint32> found = other->searchUIDsByMessageID("<msg-1@example.com>");
        EXPECT_EQ(found, other->searchAllUIDs());
        EXPECT_TRUE(!moved.targetUID || found == QList<quint32> { *moved.targetUID });
        EXPECT_TRUE(other->searchUIDsByMessageID("<msg-2@example.com>").isEmpty());
    }

    // Another client marks a message deleted, perhaps to undo it: a plain EXPUNGE would erase it too.
    {
        const IMAPSession other
            = kaplo::test::signIn(dovecot, dovecot.basicImapPort, dovecot.user, dovecot.password);
        (void)other->selectFolder(source, false);
        other->setFlags(uids.value("Invoice 4"), { QStringLiteral("\\Deleted") }, {});
    }
    EXPECT_EQ(session->moveMessage(uids.value("Invoice 2"), target).original,
        IMAPRemovalOutcome::leftMarkedDeleted);
    EXPECT_EQ(
        session->deleteMessagePermanently(uids.value("Invoice 3")), IMAPRemovalOutcome::leftMarkedDeleted);
    EXPECT_EQ(session->searchAllUIDs(),
        (QList<quint32> { uids.value("Invoice 2"), uids.value("Invoice 3"), uids.value("Invoice 4") }));
    EXPECT_EQ(session->fetchFolderStatus(target).messages, 2);
}

TEST(IMAPCommandsIntegrationTest, IdleHearsOfOtherSessionsAndOfDeliveredMail)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const QString folder = uniqueFolder("Idle");
    const Maildir maildir(dovecot.mailRoot, dovecot.user, folder);
    maildir.addSeen(testMessage(1));
    const IMAPSession watcher
        = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
    ASSERT_EQ(watcher->selectFolder(folder, true).exists, 1);
    watcher->startIdle();

    // Reads until an event arrives, skipping keep-alive lines.
    const auto nextEvent = [&] {
        for (int lines = 0; lines < 10; ++lines) {
            if (const auto event = watcher->waitForIdleEvent(10))
                return *event;
        }
        throw std::runtime_error("no IDLE event");
    };

    {
        const IMAPSession other
            = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
        other->appendMessage(testMessage(2), folder, {});
    }
    EXPECT_EQ(nextEvent(), (IMAPIdleEvent { IMAPIdleEvent::Kind::exists, 2 }));

    maildir.deliver(testMessage(3));
    EXPECT_EQ(nextEvent(), (IMAPIdleEvent { IMAPIdleEvent::Kind::exists, 3 }));

    {
        const IMAPSession other
            = kaplo::test::signIn(dovecot, dovecot.imapPort, dovecot.user, dovecot.password);
        (void)other->selectFolder(folder, false);
        other->setFlags(1, { QStringLiteral("\\Flagged") }, {});
    }
    EXPECT_EQ(nextEvent().kind, IMAPIdleEvent::Kind::fetchChanged);

    watcher->stopIdle();
    EXPECT_EQ(watcher->searchAllUIDs(), (QList<quint32> { 1, 2, 3 }));
}
