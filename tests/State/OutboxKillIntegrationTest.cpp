// A send cut short by the program's end, at any moment, still reaches its recipient exactly once. The
// program is a child process (this test binary run again for its disabled child test) that sends or
// flushes the outbox and is killed with SIGKILL at a named step of the send, or after a random delay.
// The parent then starts the store over the same cache as the application does and counts, by
// Message-ID, what the SMTP server delivered into the recipient's INBOX on the throw-away Dovecot.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/SendingSteps.h"
#include "SMTP/MIMEBuilder.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/StoreOnMailServers.h"
#include "support/StoreTasks.h"
#include "support/SystemEventFakes.h"
#include "support/TemporaryCache.h"
#include "support/TestServers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace kaplo {
namespace {

using test::runToEnd;

// What the parent tells its child.
constexpr auto cacheVariable = "FENNOWICK_OUTBOX_CHILD_CACHE";
constexpr auto passwordVariable = "FENNOWICK_OUTBOX_CHILD_PASSWORD";
constexpr auto recipientVariable = "FENNOWICK_OUTBOX_CHILD_RECIPIENT";
constexpr auto stepVariable = "FENNOWICK_OUTBOX_CHILD_KILL_AT";  // a name of namedSteps
constexpr auto logVariable = "FENNOWICK_OUTBOX_CHILD_LOG";  // a file the child notes each step in
constexpr auto draftVariable = "FENNOWICK_OUTBOX_CHILD_SEND";  // send directly from this draft

const std::map<QString, SendingStep> namedSteps {
    { QStringLiteral("after the 250"), SendingStep::acceptanceStored },
    { QStringLiteral("during the APPEND"), SendingStep::appendingToSent },
    { QStringLiteral("before the queue row changes"), SendingStep::serverCopyDone },
    { QStringLiteral("during the local copy"), SendingStep::storingLocalCopy },
    { QStringLiteral("during the draft removal"), SendingStep::removingDraft },
};

// The child's hook: each step noted as one character (written at once, so a kill loses none), and
// SIGKILL at the step asked for.
std::optional<SendingStep> killAt;
int stepLog = -1;

char stepMark(SendingStep step)
{
    return static_cast<char>('a' + static_cast<int>(step));
}

void onSendingStep(SendingStep step)
{
    if (stepLog >= 0) {
        const char mark = stepMark(step);
        (void)::write(stepLog, &mark, 1);
    }
    if (step == killAt)
        (void)std::raise(SIGKILL);
}

void watchWithFakes(MailStoreEnvironment& environment)
{
    environment.makePathMonitor = [] { return std::make_unique<test::FakePathMonitor>(); };
    environment.makeWakeObserver = [] { return std::make_unique<test::FakeWakeObserver>(); };
}

QString subjectOfDraft(const QString& draftID)
{
    return QStringLiteral("Kill ") + draftID;
}

// The child: the store over the parent's cache, as the running application has it, sending one
// message directly or flushing the outbox.
TEST(OutboxKillChild, DISABLED_SendsUntilKilled)
{
    const QString cachePath = qEnvironmentVariable(cacheVariable);
    ASSERT_FALSE(cachePath.isEmpty()) << "run only by OutboxKill";
    auto secrets = std::make_shared<InMemorySecretStore>();
    IMAPSyncService::Settings settings;
    settings.transportFactory = test::testCATransports();
    test::MailStoreHarness harness({}, std::move(settings), watchWithFakes, secrets, cachePath);
    const QList<IMAPAccount> accounts = harness.database().loadAccounts();
    ASSERT_EQ(accounts.size(), 1);
    const IMAPAccount account = accounts.first();
    secrets->savePassword(qEnvironmentVariable(passwordVariable), account);
    MailStore& store = harness.store();
    store.setAccounts(accounts);
    store.setFoldersByAccount({ { account.id, harness.database().loadFolders(account.id) } });
    store.setSaveSentToIMAP(true);
    store.setOutboxItems(harness.database().loadOutboxItems());

    if (qEnvironmentVariableIsSet(stepVariable))
        killAt = namedSteps.at(qEnvironmentVariable(stepVariable));
    if (qEnvironmentVariableIsSet(logVariable))
        stepLog = ::open(qEnvironmentVariable(logVariable).toLocal8Bit().constData(),
            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    sendingStepHook = onSendingStep;
    const QString draftID = qEnvironmentVariable(draftVariable);
    if (draftID.isEmpty()) {
        EXPECT_TRUE(runToEnd(store.flushOutbox()));
    } else {
        EXPECT_TRUE(runToEnd(store.sendEmail(account,
            { EmailAddress::make(std::nullopt, qEnvironmentVariable(recipientVariable)) }, {}, {},
            subjectOfDraft(draftID), QStringLiteral("Sent once, whatever happens."), std::nullopt,
            std::nullopt, {}, {}, std::nullopt, std::nullopt, false, draftID)));
    }
    sendingStepHook = nullptr;
}

// How a child run ended.
struct ChildEnd {
    bool killed = false;
    QString steps;  // the steps it reached, one mark each
    qint64 sendingMilliseconds = 0;  // from its first step to its end
};

class OutboxKill : public test::UserOnMailServers {
public:
    void SetUp() override
    {
        UserOnMailServers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        (void)test::Maildir(dovecot->mailRoot, user.name, QStringLiteral("Sent"));
        IMAPSyncService::Settings settings;
        settings.transportFactory = test::testCATransports();
        harness = std::make_unique<test::MailStoreHarness>(
            MailStoreTimings {}, std::move(settings), watchWithFakes);
        account = test::accountOf(user, *dovecot, dovecot->imapPort);
        account.smtpHost = smtp->host;
        account.smtpPort = smtp->startTLSPort;
        account.smtpSecurity = IMAPSecurityMode::starttls;
        harness->service().addOrUpdateAccount(account, user.password);
        (void)harness->service().syncFolders(account);
        recipient = user.name + u'@' + smtp->host;
        ASSERT_TRUE(stepLogFolder.isValid());
    }

    MailStore& store() { return harness->store(); }

    // A message queued by an earlier failed send, with its identity fixed.
    OutboxItem queue(const QString& subject)
    {
        OutboxItem item;
        item.id = QStringLiteral("out_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        item.accountID = account.id;
        item.draft.from = EmailAddress::make(std::nullopt, account.emailAddress);
        item.draft.to = { EmailAddress::make(std::nullopt, recipient) };
        item.draft.subject = subject;
        item.draft.textBody = QStringLiteral("Queued earlier, sent once.");
        MIMEBuilder::stampIdentity(item.draft);
        item.retryCount = 1;
        item.lastError = QStringLiteral("earlier failure");
        item.createdAt = QDateTime::currentDateTimeUtc();
        harness->database().saveOutboxItem(item);
        return item;
    }

    // Runs the child with the store of this process gone, as after a crash the application is gone;
    // kills it at `step` (by its own hand) or `delay` after its first step (when its start-up is over
    // and the first message is on its way), unless it ends first.
    ChildEnd runChild(const std::optional<QString>& step, std::optional<std::chrono::milliseconds> delay,
        const QString& draftID = {})
    {
        harness->destroyStore();
        const QString logPath = stepLogFolder.filePath(QStringLiteral("steps"));
        QFile::remove(logPath);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(cacheVariable, harness->cachePath());
        environment.insert(passwordVariable, user.password);
        environment.insert(recipientVariable, recipient);
        environment.insert(logVariable, logPath);
        if (step)
            environment.insert(stepVariable, *step);
        if (!draftID.isEmpty())
            environment.insert(draftVariable, draftID);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=OutboxKillChild.*"),
                QStringLiteral("--gtest_also_run_disabled_tests") });
        EXPECT_TRUE(child.waitForStarted());
        // waitForFinished() answers false for a child that has ended already.
        const auto running = [&] { return child.state() != QProcess::NotRunning; };
        while (running() && QFileInfo(logPath).size() == 0)
            (void)child.waitForFinished(2);
        QElapsedTimer sending;
        sending.start();
        if (delay && running() && !child.waitForFinished(static_cast<int>(delay->count())))
            child.kill();
        if (running()) {
            EXPECT_TRUE(child.waitForFinished(60'000));
        }
        const qint64 sendingMilliseconds = sending.elapsed();
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        if (!killed) {
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        }
        QFile log(logPath);
        const QString steps = log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
        return { killed, steps, sendingMilliseconds };
    }

    // The application's next start over the same cache: drafts, the outbox flush, the sync.
    void restart()
    {
        harness->restart();
        ASSERT_TRUE(runToEnd(store().bootstrap(), std::chrono::minutes(2)));
    }

    // How many messages of the folder carry each Message-ID.
    std::map<QString, int> countOnServer(const QString& folder, const QStringList& messageIDs)
    {
        IMAPSession session = test::signIn(*dovecot, dovecot->imapPort, user.name, user.password);
        (void)session->selectFolder(folder, true);
        std::map<QString, int> counts;
        for (const QString& messageID : messageIDs)
            counts[messageID] = static_cast<int>(session->searchUIDsByMessageID(messageID).size());
        return counts;
    }

    int localCopies(const QString& messageID)
    {
        return SqlProbe(harness->cachePath())
            .value(
                QStringLiteral("SELECT COUNT(*) FROM messages WHERE message_id = ? AND folder_name = 'Sent'"),
                { messageID })
            .toInt();
    }

    std::unique_ptr<test::MailStoreHarness> harness;
    IMAPAccount account;
    QString recipient;
    QTemporaryDir stepLogFolder;
};

// Killed at each named step after the message left, a send or a flush is finished by the next start:
// one delivery, one Sent copy, one local copy, no outbox item, and the composer's draft gone for good.
TEST_F(OutboxKill, AKillAtANamedStepNeverSendsTwiceNorBringsTheDraftBack)
{
    const struct {
        const char* step;
        bool directSend;
    } rows[] = {
        { "after the 250", true },
        { "after the 250", false },
        { "before the queue row changes", false },
        { "during the APPEND", false },
        { "during the APPEND", true },
        { "during the local copy", false },
        { "during the draft removal", true },
    };
    int row = 0;
    QStringList table;
    for (const auto& entry : rows) {
        const QString step = QString::fromLatin1(entry.step);
        SCOPED_TRACE(step.toStdString() + (entry.directSend ? " (direct send)" : " (outbox flush)"));
        const QString draftID = QStringLiteral("new::kill-%1").arg(++row);
        QString messageID;
        if (entry.directSend) {
            harness->database().saveComposeDraft(
                { draftID, account.id, recipient, {}, {}, subjectOfDraft(draftID), QStringLiteral("typed"),
                    std::nullopt, QDateTime::currentDateTimeUtc() });
        } else {
            messageID = *queue(subjectOfDraft(draftID)).draft.messageID;
        }

        const ChildEnd end = runChild(step, std::nullopt, entry.directSend ? draftID : QString());
        ASSERT_TRUE(end.killed) << "the child never reached the step; it went through "
                                << end.steps.toStdString();
        const QList<OutboxItem> left = harness->database().loadOutboxItems();
        ASSERT_EQ(left.size(), 1) << "the send cut short is still in the outbox";
        EXPECT_TRUE(left.first().acceptedAt) << "and known to be accepted";
        messageID = *left.first().draft.messageID;

        restart();

        const int delivered = countOnServer(QStringLiteral("INBOX"), { messageID }).at(messageID);
        EXPECT_EQ(delivered, 1);
        EXPECT_EQ(countOnServer(QStringLiteral("Sent"), { messageID }).at(messageID), 1);
        EXPECT_EQ(localCopies(messageID), 1);
        EXPECT_TRUE(harness->database().loadOutboxItems().isEmpty());
        EXPECT_FALSE(store().draft(draftID)) << "the sent message's draft is not back";
        EXPECT_FALSE(harness->database().loadComposeDraft(draftID));
        table.append(
            QStringLiteral("%1 (%2): delivered %3")
                .arg(step, entry.directSend ? QStringLiteral("direct send") : QStringLiteral("flush"))
                .arg(delivered));
        harness->destroyStore();
    }
    std::cout << "Kill table, one message per row:\n  " << table.join(QStringLiteral("\n  ")).toStdString()
              << std::endl;
}

// Killed after a random delay, again and again, while it flushes a queue: every message is delivered
// once. Only a kill between the message's final dot and the keeping of the server's answer may deliver
// one message twice, with the same Message-ID; no other kill does.
TEST_F(OutboxKill, RandomKillsWhileFlushingDeliverEachMessageOnce)
{
    constexpr int messagesPerRound = 3;
    constexpr int killsWanted = 30;
    QStringList messageIDs;
    const auto queueRound = [&](int round) {
        for (int index = 0; index < messagesPerRound; ++index)
            messageIDs.append(*queue(QStringLiteral("Random %1.%2").arg(round).arg(index)).draft.messageID);
    };

    // A run left alone says how long a flush of one round takes: the kills fall within it. The first
    // runs may be slower than the later ones, so each round that ends before its kill sets the bound
    // again, and the delays keep falling within a flush.
    queueRound(0);
    const ChildEnd calibration = runChild(std::nullopt, std::nullopt);
    ASSERT_FALSE(calibration.killed);
    const auto boundOf = [](const ChildEnd& end) { return std::max<qint64>(end.sendingMilliseconds, 100); };
    qint64 roundMilliseconds = boundOf(calibration);

    int kills = 0;
    int killsInTheWindow = 0;
    int killsAfterAnAcceptance = 0;
    int rounds = 1;
    for (; kills < killsWanted && rounds < 3 * killsWanted; ++rounds) {
        queueRound(rounds);
        const auto delay = std::chrono::milliseconds(QRandomGenerator::global()->bounded(roundMilliseconds));
        const ChildEnd end = runChild(std::nullopt, delay);
        if (end.killed) {
            ++kills;
            if (end.steps.contains(stepMark(SendingStep::acceptanceStored)))
                ++killsAfterAnAcceptance;
            // The message was on its way and its acceptance not yet kept.
            if (end.steps.endsWith(stepMark(SendingStep::messageGoingOut)))
                ++killsInTheWindow;
        } else {
            roundMilliseconds = boundOf(end);
        }
        restart();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(harness->database().loadOutboxItems().isEmpty()) << "round " << rounds;
        harness->destroyStore();
    }

    const std::map<QString, int> delivered = countOnServer(QStringLiteral("INBOX"), messageIDs);
    int deliveries = 0;
    int twice = 0;
    for (const auto& [messageID, count] : delivered) {
        deliveries += count;
        EXPECT_GE(count, 1) << messageID.toStdString();
        EXPECT_LE(count, 2) << messageID.toStdString();
        if (count == 2)
            ++twice;
    }
    EXPECT_GE(kills, killsWanted);
    EXPECT_LE(twice, killsInTheWindow) << "only a kill in the unavoidable window may send twice";
    std::cout << "Random kills: " << messageIDs.size() << " messages queued in " << rounds << " rounds, "
              << kills << " kills (" << killsAfterAnAcceptance << " after an acceptance was kept, "
              << killsInTheWindow << " between the final dot and the kept acceptance), " << deliveries
              << " deliveries, " << twice << " Message-IDs delivered twice" << std::endl;
}

}  // namespace
}  // namespace kaplo
