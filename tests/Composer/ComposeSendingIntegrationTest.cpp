// Sending from the composer against the throw-away SMTP server (its "reject", "tempfail" and "slow"
// addresses) and Dovecot. What the server received is counted by each message's unique subject, so
// that no test misses a message delivered twice; the window's draft is checked in the cache itself.

#include "Views/Composer/ComposeModel.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/ForwardedMail.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/StoreOnMailServers.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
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

    // The program ends and starts again over the same cache.
    void restartProgram()
    {
        harness->restart();
        ASSERT_TRUE(test::runToEnd(store().bootstrap()));
    }

    // The forward of the mail as the user opens it from the list: the store reads the message whole.
    std::optional<Context> forwardOpened(const EmailMessage& listed)
    {
        QSignalSpy opened(&store(), &MailStore::composerContextChanged);
        store().openForward(listed);
        if (!QTest::qWaitFor([&] { return opened.count() > 0; }, 30'000))
            return std::nullopt;
        return store().composerContext();
    }
};

QStringList namesOf(const QList<OutgoingAttachment>& attachments)
{
    QStringList names;
    for (const OutgoingAttachment& attachment : attachments)
        names.append(attachment.filename);
    return names;
}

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

// The forward carries the original's files as chips and the image its HTML shows inline; a chip the
// user removed stays behind. The draft keeps both through a restart of the program, and the server
// receives the files byte for byte, the image beside the HTML with its Content-ID.
TEST_F(ComposeSending, AForwardCarriesTheFilesAndTheInlineImageThroughItsDraftAndARestart)
{
    const test::MailWithFiles mail;
    test::Maildir(dovecot->mailRoot, user.name).addSeen(mail.raw());
    (void)harness->service().syncFolder(account, QStringLiteral("INBOX"), 50);
    const QList<EmailMessage> listed
        = harness->database().loadMessages(account.id, QStringLiteral("INBOX"), MessageFilter::all, {}, 10);
    ASSERT_EQ(listed.size(), 1);
    std::optional<Context> context = forwardOpened(listed.first());
    ASSERT_TRUE(context);
    {
        ComposeModel model(store(), *context);
        model.populateInitialFields();
        EXPECT_EQ(namesOf(model.attachments()), (QStringList { "figures.pdf", "photo.png" }));
        ASSERT_EQ(model.inlineImages().size(), 1);
        EXPECT_EQ(model.inlineImages().first().contentID, mail.chartID);
        EXPECT_EQ(model.inlineImages().first().data, mail.chart);
        model.removeAttachment(model.attachments().at(1).id);
        model.setToText(QStringLiteral("bea@example.com"));
    }  // closed: the draft is kept
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<ComposeDraft> kept = harness->database().loadComposeDraft(context->id());
            return kept && kept->toText == QStringLiteral("bea@example.com");
        },
        5000));

    restartProgram();
    ASSERT_TRUE(store().draft(context->id()));
    EXPECT_EQ(
        namesOf(store().draft(context->id())->attachments), (QStringList { "figures.pdf", "chart.png" }));
    context = forwardOpened(listed.first());
    ASSERT_TRUE(context);
    ComposeModel resumed(store(), *context);
    resumed.populateInitialFields();
    EXPECT_EQ(namesOf(resumed.attachments()), QStringList { "figures.pdf" });
    EXPECT_EQ(namesOf(resumed.inlineImages()), QStringList { "chart.png" });
    resumed.sendNow();
    ASSERT_TRUE(sendEnds(resumed));
    ASSERT_EQ(resumed.errorMessage(), std::nullopt);

    const std::optional<QByteArray> raw
        = test::receivedMessage(*smtp, QStringLiteral("Fwd: ") + mail.subject);
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->contains("Content-Type: multipart/related"));
    const test::ReadMessage received = test::readWithPython(*raw);
    ASSERT_EQ(received.parts.size(), 2);
    EXPECT_EQ(received.parts[0].filename, QStringLiteral("chart.png"));
    EXPECT_EQ(received.parts[0].contentID, u'<' + mail.chartID + u'>');
    EXPECT_EQ(received.parts[0].disposition, QStringLiteral("inline"));
    EXPECT_EQ(received.parts[0].data, mail.chart);
    EXPECT_EQ(received.parts[1].filename, QStringLiteral("figures.pdf"));
    EXPECT_EQ(received.parts[1].contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(received.parts[1].disposition, QStringLiteral("attachment"));
    EXPECT_EQ(received.parts[1].data, mail.pdf);
    EXPECT_TRUE(received.html.contains(QStringLiteral("<img src=\"cid:") + mail.chartID))
        << received.html.toStdString();
    EXPECT_TRUE(received.html.contains(QStringLiteral("<b>figures</b>")));
    EXPECT_TRUE(received.html.contains(QStringLiteral("---------- Forwarded message ----------")));
    EXPECT_TRUE(received.text.contains(QStringLiteral("The figures, with the chart.")));
}

// A file attached to a new message, the window closed and the program started again: the draft in
// the Drafts list still holds the file, and sends it unchanged.
TEST_F(ComposeSending, AnAttachedFileOutlivesTheWindowAndARestart)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Übersicht März.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = test::MailWithFiles::everyByte(40);
    file.write(bytes);
    file.close();
    const QString subject = uniqueSubject("Kept file");
    const Context context = Context::newMessage(account.id);
    {
        ComposeModel model(store(), context);
        model.populateInitialFields();
        model.setToText(QStringLiteral("bea@example.com"));
        model.setSubject(subject);
        EXPECT_TRUE(model.attachFiles({ file.fileName() }).isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedDraft(context.id()); }, 5000));

    restartProgram();
    ASSERT_TRUE(store().draft(context.id()));
    ComposeModel resumed(store(), Context::resumeDraft(*store().draft(context.id())));
    resumed.populateInitialFields();
    ASSERT_EQ(namesOf(resumed.attachments()), QStringList { "Übersicht März.pdf" });
    EXPECT_EQ(resumed.attachments().first().data, bytes);
    resumed.sendNow();
    ASSERT_TRUE(sendEnds(resumed));

    const std::optional<QByteArray> raw = test::receivedMessage(*smtp, subject);
    ASSERT_TRUE(raw);
    const test::ReadMessage received = test::readWithPython(*raw);
    ASSERT_EQ(received.parts.size(), 1);
    EXPECT_EQ(received.parts[0].filename, QStringLiteral("Übersicht März.pdf"));
    EXPECT_EQ(received.parts[0].data, bytes);
    EXPECT_FALSE(storedDraft(context.id()));
}

}  // namespace
}  // namespace kaplo
