// Sending from the composer against the throw-away SMTP server (its "reject", "tempfail" and "slow"
// addresses) and Dovecot. What the server received is counted by each message's unique subject, so
// that no test misses a message delivered twice; the window's draft is checked in the cache itself.

#include "Views/Composer/ComposeModel.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/StoreOnMailServers.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Context = MailStore::ComposerContext;

class ComposeSending : public test::StoreOnMailServers {
public:
    // The server's sender address slows its answer to MAIL FROM by 3 s.
    void sendFromSlowAddress()
    {
        account.emailAddress = QStringLiteral("slow@example.com");
        store().setAccounts({ account });
    }

    static QString uniqueSubject(const QString& what)
    {
        return what + u' ' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }

    int delivered(const QString& subject) const { return test::deliveredCount(*smtp, subject); }

    // A composer with its form filled and its draft stored, as after some typing.
    std::unique_ptr<ComposeModel> composed(const Context& context, const QString& to, const QString& subject)
    {
        auto model = std::make_unique<ComposeModel>(store(), context);
        model->populateInitialFields();
        model->setToText(to);
        model->setSubject(subject);
        model->setBodyText(QStringLiteral("Hello Bea"));
        model->flushPendingSave();
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedDraft(context.id()); }, 5000));
        return model;
    }

    bool storedDraft(const QString& id)
    {
        for (const ComposeDraft& draft : harness->database().loadComposeDrafts())
            if (draft.id == id)
                return true;
        return false;
    }

    static bool sendEnds(ComposeModel& model)
    {
        return QTest::qWaitFor([&] { return !model.isSending(); }, 30'000);
    }
};

// Delivered: the toast, the celebration, the original on Waiting On as it stands in the cache now (a
// tray given while the reply was written stays), the draft gone and the window closed.
TEST_F(ComposeSending, ADeliveredReplyClosesTheWindowAndPutsTheOriginalOnWaitingOn)
{
    EmailMessage answered
        = fixtures::message(account.id, "INBOX", 1, "Invoice 77 due", "billing@example.com", 1'700'000'000);
    answered.workflow.environment = CorrespondenceEnvironment::desk;
    answered.workflow.trayID = QStringLiteral("in_tray");
    harness->database().upsertMessages({ answered }, CorrespondenceEnvironment::reception);
    const Context context = Context::reply(answered);
    const QString subject = uniqueSubject("Re: Invoice");
    const auto model = composed(context, QStringLiteral("bea@example.com"), subject);
    ASSERT_TRUE(model->markWaitingOnAfterSend());
    // Meanwhile the original was moved to another tray from the list.
    CorrespondenceWorkflow moved = answered.workflow;
    moved.trayID = QStringLiteral("ticket");
    harness->database().updateWorkflow(answered.id(), moved);
    QSignalSpy dismissed(model.get(), &ComposeModel::dismissRequested);

    model->sendNow();
    model->sendNow();  // a second press while the first send runs
    ASSERT_TRUE(sendEnds(*model));

    EXPECT_EQ(delivered(subject), 1);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(store().undoToastMessage(), "Message sent");
    ASSERT_TRUE(store().activeCelebration());
    EXPECT_EQ(store().activeCelebration()->subtitle, "Delivered via " + account.emailAddress);
    const CorrespondenceWorkflow after = harness->database().loadMessageDetail(answered.id())->workflow;
    EXPECT_EQ(after.status, WorkflowStatus::waitingOn);
    EXPECT_EQ(after.trayID, "ticket");
    EXPECT_FALSE(storedDraft(context.id()));
    EXPECT_TRUE(store().outboxItems().isEmpty());
}

// What each failure does to the window, the draft and the outbox.
TEST_F(ComposeSending, FailuresKeepTheWindowOrQueueByTheirKind)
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
        std::function<void(ComposeSending&)> prepare;
        bool keepsWindow;
        QString errorContains;  // or the toast of a queued message
    };
    const Row rows[] = {
        { "a wrong password", "bea@example.com",
            [](ComposeSending& f) { f.harness->secrets().savePassword("wrong", f.account); }, true,
            "SMTP sign-in failed" },
        { "no recipient (501)", "", {}, true, "501" },
        { "an unknown recipient (550) is final", "reject-me@example.com", {}, true, "550" },
        { "a sender address the message builder refuses", "bea@example.com",
            [](ComposeSending& f) {
                f.account.emailAddress = QStringLiteral("ann at example.com");
                f.store().setAccounts({ f.account });
            },
            true, "not an e-mail address" },
        { "a server that says later (451)", "tempfail-me@example.com", {}, false,
            "Saved to Outbox \u2014 will retry when connected" },
        { "a closed port", "bea@example.com",
            [&](ComposeSending& f) {
                f.account.smtpPort = closedPort;
                f.store().setAccounts({ f.account });
            },
            false, "Offline \u2014 queued in Outbox" },
        { "a closed port and an outbox that cannot be written", "bea@example.com",
            [&](ComposeSending& f) {
                f.account.smtpPort = closedPort;
                f.store().setAccounts({ f.account });
                SqlProbe(f.harness->cachePath())
                    .exec("CREATE TRIGGER full_disk BEFORE INSERT ON outbox_queue BEGIN SELECT RAISE(ABORT, "
                          "'disk full'); END;");
            },
            true, "not in the Outbox" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.prepare)
            row.prepare(*this);
        const QString subject = uniqueSubject("Table");
        const Context context = Context::newMessage(account.id);
        const auto model = composed(context, row.to, subject);
        QSignalSpy dismissed(model.get(), &ComposeModel::dismissRequested);

        model->sendNow();
        ASSERT_TRUE(sendEnds(*model));

        EXPECT_EQ(delivered(subject), 0);
        if (row.keepsWindow) {
            ASSERT_TRUE(model->errorMessage());
            EXPECT_TRUE(model->errorMessage()->contains(row.errorContains))
                << model->errorMessage()->toStdString();
            EXPECT_EQ(dismissed.count(), 0);
            EXPECT_TRUE(storedDraft(context.id()));
            EXPECT_TRUE(harness->database().loadOutboxItems().isEmpty());
            EXPECT_FALSE(model->isSending()) << "Send works again";
            continue;
        }
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        EXPECT_EQ(store().undoToastMessage(), row.errorContains);
        EXPECT_EQ(dismissed.count(), 1);
        EXPECT_FALSE(storedDraft(context.id()));
        ASSERT_EQ(harness->database().loadOutboxItems().size(), 1);
        EXPECT_EQ(harness->database().loadOutboxItems().first().draft.subject, subject);
    }
}

// Cancel while a slow server holds the send: the message goes out once and its draft is deleted
// after the window's last save; a final refusal with no window left shows in the banner.
TEST_F(ComposeSending, AWindowClosedMidSendStillEndsItsSend)
{
    sendFromSlowAddress();
    const QString subject = uniqueSubject("Cancelled");
    const Context context = Context::newMessage(account.id);
    auto model = composed(context, QStringLiteral("bea@example.com"), subject);
    model->sendNow();
    model->setBodyText(QStringLiteral("Edited while sending"));
    QTest::qWait(300);
    model.reset();  // Cancel: the pending save is flushed as the window goes

    ASSERT_TRUE(QTest::qWaitFor([&] { return store().undoToastMessage() == "Message sent"; }, 30'000));
    QTest::qWait(300);
    EXPECT_EQ(delivered(subject), 1);
    EXPECT_FALSE(storedDraft(context.id()));

    const QString refused = uniqueSubject("Refused");
    model = composed(context, QStringLiteral("reject-me@example.com"), refused);
    model->sendNow();
    QTest::qWait(300);
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().bannerError().has_value(); }, 30'000));
    EXPECT_TRUE(store().bannerError()->contains("550")) << store().bannerError()->toStdString();
    EXPECT_TRUE(storedDraft(context.id()));
    EXPECT_EQ(delivered(refused), 0);
}

}  // namespace
}  // namespace kaplo
