// Sending and the outbox against the throw-away SMTP server (its "reject", "tempfail" and "slow"
// addresses) and Dovecot for the Sent copy. Each test signs in as a Dovecot user of its own, which the
// SMTP server also accepts; what the server received is counted by each message's unique subject, so
// that no test can miss a message delivered twice.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "SMTP/SMTPError.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/StoreOnMailServers.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::runToEnd;

// How a send ended: normally, or with the SMTPError it threw.
struct Ending {
    bool ended = false;
    std::optional<SMTPError> thrown {};
};

Ending endingOf(QCoro::Task<> task)
{
    const test::TaskEnd end = test::runCatching(std::move(task));
    EXPECT_TRUE(end.ended);
    Ending ending { end.ended, std::nullopt };
    if (!end.error)
        return ending;
    try {
        std::rethrow_exception(end.error);
    } catch (const SMTPError& error) {
        ending.thrown = error;
    } catch (...) {
        ADD_FAILURE() << "a send threw something other than an SMTPError";
    }
    return ending;
}

class SendingOnServers : public test::StoreOnMailServers {
public:
    static QString uniqueSubject(const QString& what)
    {
        return what + u' ' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }

    // How many messages with this subject the SMTP server has accepted.
    int delivered(const QString& subject) const { return test::deliveredCount(*smtp, subject); }

    QCoro::Task<> send(
        const QString& subject, const QString& to, std::optional<EmailMessage> original = std::nullopt)
    {
        return store().sendEmail(account, { EmailAddress::make(QStringLiteral("Bea"), to) }, {}, {}, subject,
            QStringLiteral("Hello Bea"), std::nullopt, std::nullopt, {}, {}, std::nullopt, original,
            original.has_value());
    }

    // Queues a message as an earlier failed send would have, and shows the outbox as start-up does.
    OutboxItem queue(
        const QString& subject, const QString& to, const QUuid& accountID, const QString& from = QString())
    {
        OutboxItem item;
        item.id = QStringLiteral("out_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        item.accountID = accountID;
        item.draft.from = EmailAddress::make(std::nullopt, from.isEmpty() ? account.emailAddress : from);
        item.draft.to = { EmailAddress::make(std::nullopt, to) };
        item.draft.subject = subject;
        item.draft.textBody = QStringLiteral("queued earlier");
        item.retryCount = 1;
        item.lastError = QStringLiteral("earlier failure");
        item.createdAt
            = QDateTime::currentDateTimeUtc().addSecs(-60 + harness->database().loadOutboxItems().size());
        harness->database().saveOutboxItem(item);
        store().setOutboxItems(harness->database().loadOutboxItems());
        return item;
    }

    std::optional<OutboxItem> stored(const QString& id)
    {
        for (const OutboxItem& item : harness->database().loadOutboxItems())
            if (item.id == id)
                return item;
        return std::nullopt;
    }
};

// What a direct send does with each kind of failure: final refusals go back to the caller with
// nothing queued; what may pass is queued with its toast.
TEST_F(SendingOnServers, FailuresAreThrownOrQueuedByTheirKind)
{
    quint16 closedPort = 0;
    {
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        closedPort = listener.serverPort();
    }
    struct Row {
        const char* name;
        QString to;
        std::function<void(SendingOnServers&)> prepare;
        std::optional<SMTPError::Code> thrown;
        std::optional<int> replyCode;
        std::optional<QString> toast;
    };
    const Row rows[] = {
        { "a wrong password", "bea@example.com",
            [](SendingOnServers& f) { f.harness->secrets().savePassword("wrong", f.account); },
            SMTPError::Code::authenticationFailed, std::nullopt, std::nullopt },
        { "no recipient", QString(), {}, SMTPError::Code::commandRejected, 501, std::nullopt },
        { "an unknown recipient (550)", "reject-me@example.com", {}, SMTPError::Code::commandRejected, 550,
            std::nullopt },
        { "a server that says later (451)", "tempfail-me@example.com", {}, std::nullopt, std::nullopt,
            QStringLiteral("Saved to Outbox \u2014 will retry when connected") },
        { "a closed port", "bea@example.com",
            [&](SendingOnServers& f) {
                f.account.smtpPort = closedPort;
                f.store().setAccounts({ f.account });
            },
            std::nullopt, std::nullopt, QStringLiteral("Offline \u2014 queued in Outbox") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.prepare)
            row.prepare(*this);
        const QString subject = uniqueSubject("Table");
        const QList<EmailAddress> to
            = row.to.isEmpty() ? QList<EmailAddress>() : QList { EmailAddress::make(std::nullopt, row.to) };

        const Ending ending = endingOf(store().sendEmail(account, to, {}, {}, subject, "Hello", std::nullopt,
            std::nullopt, {}, {}, std::nullopt, std::nullopt, false));

        EXPECT_EQ(delivered(subject), 0);
        if (row.thrown) {
            ASSERT_TRUE(ending.thrown);
            EXPECT_EQ(ending.thrown->code(), *row.thrown);
            EXPECT_EQ(ending.thrown->replyCode(), row.replyCode.value_or(0));
            EXPECT_TRUE(store().outboxItems().isEmpty());
            EXPECT_TRUE(harness->database().loadOutboxItems().isEmpty());
            EXPECT_FALSE(store().undoToastMessage());
            continue;
        }
        EXPECT_FALSE(ending.thrown);
        EXPECT_EQ(store().undoToastMessage(), row.toast);
        ASSERT_EQ(store().outboxItems().size(), 1);
        const OutboxItem item = store().outboxItems().first();
        EXPECT_TRUE(QRegularExpression("^out_[0-9a-f]{8}$").match(item.id).hasMatch())
            << item.id.toStdString();
        EXPECT_EQ(item.retryCount, 1);
        EXPECT_EQ(item.accountID, account.id);
        EXPECT_EQ(item.draft.subject, subject);
        EXPECT_EQ(item.draft.from, EmailAddress::make(QStringLiteral("Ann Sender"), account.emailAddress));
        EXPECT_FALSE(item.lastError.value_or(QString()).isEmpty());
        EXPECT_EQ(harness->database().loadOutboxItems(), store().outboxItems());
    }
}

// Sent: the answered message waits on its reply where it lies, the toast and the celebration say so,
// and the server holds a copy in Sent.
TEST_F(SendingOnServers, ASentReplyPutsItsOriginalOnWaitingOn)
{
    EmailMessage inReception
        = fixtures::message(account.id, "INBOX", 1, "Invoice 77 due", "billing@example.com", 1'700'000'000);
    EmailMessage inCabinet
        = fixtures::message(account.id, "INBOX", 2, "Filed report", "x@example.com", 1'700'000'060);
    inCabinet.workflow.environment = CorrespondenceEnvironment::cabinet;
    inCabinet.workflow.trayID = QStringLiteral("ticket");
    inCabinet.workflow.reminderDate = fixtures::at(1'800'000'000);
    harness->database().upsertMessages({ inReception, inCabinet }, CorrespondenceEnvironment::reception);

    for (const EmailMessage& original : { inReception, inCabinet }) {
        const QString subject = uniqueSubject("Re: " + original.subject);
        ASSERT_TRUE(runToEnd(send(subject, "bea@example.com", original)));
        EXPECT_EQ(delivered(subject), 1);
    }

    const CorrespondenceWorkflow routed = harness->database().loadMessageDetail(inReception.id())->workflow;
    EXPECT_EQ(routed.environment, CorrespondenceEnvironment::desk);
    EXPECT_EQ(routed.trayID, "invoice") << "the analyzer's tray";
    EXPECT_EQ(routed.status, WorkflowStatus::waitingOn);
    const CorrespondenceWorkflow filed = harness->database().loadMessageDetail(inCabinet.id())->workflow;
    EXPECT_EQ(filed.environment, CorrespondenceEnvironment::cabinet) << "it stays in the cabinet";
    EXPECT_EQ(filed.trayID, "ticket");
    EXPECT_EQ(filed.status, WorkflowStatus::waitingOn);
    EXPECT_FALSE(filed.reminderDate);
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(store().undoToastMessage(), "Message sent");
    ASSERT_TRUE(store().activeCelebration());
    EXPECT_EQ(store().activeCelebration()->title, "Message Sent");
    EXPECT_EQ(store().activeCelebration()->subtitle, "Delivered via " + account.emailAddress);
    EXPECT_EQ(store().bannerError(), std::nullopt);
    EXPECT_TRUE(store().outboxItems().isEmpty());
}

// The server took the message; only the copy on this computer failed: it is sent, once, and nothing
// is queued to send it again.
TEST_F(SendingOnServers, AMessageTheServerAcceptedIsSentEvenWhenItsLocalCopyFails)
{
    SqlProbe(harness->cachePath())
        .exec("CREATE TRIGGER frozen BEFORE INSERT ON messages BEGIN SELECT RAISE(ABORT, 'frozen for the "
              "test'); END;");
    const QString subject = uniqueSubject("Copy fails");

    const Ending ending = endingOf(send(subject, "bea@example.com"));
    ASSERT_TRUE(runToEnd(store().flushOutbox()));

    EXPECT_FALSE(ending.thrown);
    EXPECT_EQ(store().undoToastMessage(), "Message sent");
    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->contains("could not be kept")) << store().bannerError()->toStdString();
    EXPECT_TRUE(harness->database().loadOutboxItems().isEmpty());
    EXPECT_EQ(delivered(subject), 1);
}

// A flush as a transcript: nothing while offline; an item of a removed account stays as it was; of the
// rest, the refused one is counted up and named once, the others are delivered once each.
TEST_F(SendingOnServers, AFlushSendsWhatItCanAndCountsUpTheRest)
{
    const QUuid removedAccount = QUuid::createUuid();
    const OutboxItem orphan = queue(uniqueSubject("Orphan"), "bea@example.com", removedAccount);
    const OutboxItem first = queue(uniqueSubject("First"), "bea@example.com", account.id);
    const OutboxItem refused = queue(uniqueSubject("Refused"), "reject-me@example.com", account.id);
    const OutboxItem third = queue(uniqueSubject("Third"), "bea@example.com", account.id);

    store().setIsOnline(false);
    ASSERT_TRUE(runToEnd(store().flushOutbox()));
    EXPECT_EQ(harness->database().loadOutboxItems().size(), 4);
    EXPECT_EQ(delivered(first.draft.subject), 0);
    store().setIsOnline(true);

    ASSERT_TRUE(runToEnd(store().flushOutbox()));

    EXPECT_EQ(stored(orphan.id), orphan);
    EXPECT_FALSE(stored(first.id));
    EXPECT_FALSE(stored(third.id));
    EXPECT_EQ(delivered(first.draft.subject), 1);
    EXPECT_EQ(delivered(third.draft.subject), 1);
    EXPECT_EQ(delivered(refused.draft.subject), 0);
    ASSERT_TRUE(stored(refused.id));
    EXPECT_EQ(stored(refused.id)->retryCount, 2);
    EXPECT_TRUE(stored(refused.id)->lastError.value_or(QString()).contains("550"));
    EXPECT_EQ(store().outboxItems(), harness->database().loadOutboxItems());
    ASSERT_TRUE(store().activeCelebration());
    EXPECT_EQ(store().activeCelebration()->title, "Outbox Delivered");
    EXPECT_EQ(store().activeCelebration()->subtitle, third.draft.subject);
    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->contains(refused.draft.subject));

    // The next automatic flush leaves the refused message alone and says nothing again; Retry Now
    // tries it.
    store().setBannerError(std::nullopt);
    ASSERT_TRUE(runToEnd(store().flushOutbox()));
    EXPECT_EQ(stored(refused.id)->retryCount, 2);
    EXPECT_EQ(store().bannerError(), std::nullopt);
    ASSERT_TRUE(runToEnd(store().flushOutbox(MailStore::OutboxFlush::retryNow)));
    EXPECT_EQ(stored(refused.id)->retryCount, 3);
    EXPECT_EQ(stored(orphan.id), orphan);

    ASSERT_TRUE(runToEnd(store().deleteOutboxItem(*stored(refused.id))));
    EXPECT_FALSE(stored(refused.id));
    EXPECT_EQ(store().outboxItems().size(), 1);
}

// Start-up, the network's return and Retry Now may all flush at once, and one may come while a slow
// server holds a send: each queued message still reaches the server once.
TEST_F(SendingOnServers, OverlappingFlushesDeliverEachMessageOnce)
{
    const OutboxItem slow = queue(uniqueSubject("Slow"), "bea@example.com", account.id, "slow@example.com");
    const OutboxItem quick = queue(uniqueSubject("Quick"), "bea@example.com", account.id);

    QCoro::Task<> atStartUp = store().flushOutbox();
    QCoro::Task<> onNetworkReturn = store().flushOutbox();
    QTest::qWait(500);  // the slow send is under way
    QCoro::Task<> retryNow = store().flushOutbox(MailStore::OutboxFlush::retryNow);
    ASSERT_TRUE(runToEnd(std::move(atStartUp)));
    ASSERT_TRUE(runToEnd(std::move(onNetworkReturn)));
    ASSERT_TRUE(runToEnd(std::move(retryNow)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().outboxItems().isEmpty(); }, 30'000));
    QTest::qWait(300);

    EXPECT_EQ(delivered(slow.draft.subject), 1);
    EXPECT_EQ(delivered(quick.draft.subject), 1);
    EXPECT_TRUE(harness->database().loadOutboxItems().isEmpty());
}

}  // namespace
}  // namespace kaplo
