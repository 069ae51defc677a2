// A damaged, missing or full cache: the user is told, the damaged file is kept aside, what only
// this computer knew is carried into a new cache, and a list never shows part of the mail as all of it.
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/TemporaryCache.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid account = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
const QString inbox = QStringLiteral("INBOX");
constexpr quint32 mailCount = 600;
constexpr quint32 deskItemUID = 7;

EmailMessage inboxMessage(quint32 uid)
{
    EmailMessage message = fixtures::message(account, inbox, uid, QStringLiteral("Invoice %1").arg(uid),
        QStringLiteral("billing@example.com"), 1'700'000'000 + uid * 60);
    message.textBody = QStringLiteral("Please find the invoice %1 attached. ").arg(uid).repeated(20);
    return message;
}

OutboxItem outboxItem()
{
    OutboxItem item { QStringLiteral("out_1"), account, {}, std::nullopt, false, 1, std::nullopt, at(30) };
    item.draft.from = EmailAddress::make(std::nullopt, QStringLiteral("ann@example.com"));
    item.draft.subject = QStringLiteral("Queued while offline");
    return item;
}

const Desk legalDesk { QStringLiteral("desk_legal"), QStringLiteral("Legal"), QStringLiteral("scale"),
    QStringLiteral("#334455"), false, 2 };

// What only this computer knows first, so that it lies in the first pages, then a mailbox of mail
// behind it, one item of which lies on the desk.
void storeLocalDataAndMail(MailDatabase& database)
{
    database.saveAccount(fixtures::account(account));
    database.saveDesk(legalDesk, true);
    EmailSignature signature;
    signature.id = QStringLiteral("sig_1");
    signature.title = QStringLiteral("Work");
    signature.deskID = QStringLiteral("default");
    signature.updatedAt = at(40);
    database.saveSignature(signature);
    database.saveComposeDraft({ QStringLiteral("new"), account, QStringLiteral("bo@example.com"), {}, {},
        QStringLiteral("Half written"), QStringLiteral("Body"), std::nullopt, at(50),
        { { QStringLiteral("file_1"), QStringLiteral("plan.pdf"), QStringLiteral("application/pdf"),
            QByteArray("%PDF-1.4 plan"), std::nullopt } } });
    database.saveOutboxItem(outboxItem());
    database.saveRoutingRule(RoutingRule::make(QStringLiteral("rule_1"), QStringLiteral("default"),
        QStringLiteral("@news.example.org"), CorrespondenceEnvironment::cabinet, std::nullopt, std::nullopt,
        at(10)));
    // The mail comes in batches, as a sync stores it, so that the messages and their workflow rows lie
    // all through the file.
    constexpr quint32 batchSize = 100;
    for (quint32 first = 1; first <= mailCount; first += batchSize) {
        QList<EmailMessage> batch;
        for (quint32 uid = first; uid < first + batchSize && uid <= mailCount; ++uid) {
            EmailMessage message = inboxMessage(uid);
            if (uid == deskItemUID) {
                message.workflow.environment = CorrespondenceEnvironment::desk;
                message.workflow.trayID = QStringLiteral("invoice");
                message.workflow.status = WorkflowStatus::waitingOn;
            }
            batch.append(message);
        }
        database.upsertMessages(batch, CorrespondenceEnvironment::reception);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    file.write(bytes);
}

// The page of the messages table halfway through it, which a list of the folder has to read.
qint64 middlePageOfTheMail(const QString& path)
{
    SqlProbe probe(path);
    const QVariantList pages = probe.column(QStringLiteral(
        "SELECT pageno FROM dbstat WHERE name = 'messages' AND pagetype = 'leaf' ORDER BY pageno"));
    return pages.value(pages.size() / 2).toLongLong();
}

struct Damage {
    const char* name;
    std::function<void(const QString& path)> apply;
    // False: the open does not read the damaged pages, and the first read of them finds it.
    bool foundAtOpen;
    // The copy kept apart is gone as well, as for a cache written before there was one.
    bool copyLost;
    QStringList lost;
    QStringList pieced;
    // How the notice ends: what it names.
    QString noticeEnd;
};

const QString workflowWords = QStringLiteral("the trays and statuses of your mail");
const QStringList everything { QStringLiteral("accounts"), QStringLiteral("desks"),
    QStringLiteral("desk members"), QStringLiteral("workspaces"), QStringLiteral("trays"),
    QStringLiteral("routing rules"), QStringLiteral("signatures"), QStringLiteral("drafts"),
    QStringLiteral("the attachments of drafts"), QStringLiteral("the Outbox"), workflowWords };
const QString everythingInWords = everything.join(QStringLiteral(", "));

const QString carriedOver = QStringLiteral(" Everything kept only on this computer was carried over.");
const QString workflowPieced = QStringLiteral(
    " These were pieced together from what was left of it and may miss entries: the trays and statuses of "
    "your mail.");
const QString workflowLost
    = QStringLiteral(" These could not be read back from it: the trays and statuses of your mail.");

void overwriteFirstPage(const QString& path)
{
    writeBytes(path, 0, QByteArray(4096, '\x5a'));
}

const Damage damages[] = {
    { "garbage-header", [](const QString& path) { writeBytes(path, 0, QByteArray(100, 'x')); }, true, false,
        {}, { workflowWords }, workflowPieced },
    { "garbage-header-without-copy", [](const QString& path) { writeBytes(path, 0, QByteArray(100, 'x')); },
        true, true, {}, everything,
        QStringLiteral(" These were pieced together from what was left of it and may miss entries: ")
            + everythingInWords + QLatin1Char('.') },
    { "truncated-to-100-bytes", [](const QString& path) { QFile::resize(path, 100); }, true, false,
        { workflowWords }, {}, workflowLost },
    { "truncated-to-4-KiB", [](const QString& path) { QFile::resize(path, 4096); }, true, false,
        { workflowWords }, {}, workflowLost },
    { "truncated-to-4-KiB-without-copy", [](const QString& path) { QFile::resize(path, 4096); }, true, true,
        everything, {}, QStringLiteral(" These could not be read back from it: ") + everythingInWords + '.' },
    { "first-page-overwritten", overwriteFirstPage, true, false, {}, { workflowWords }, workflowPieced },
    { "first-page-overwritten-without-copy", overwriteFirstPage, true, true, {}, everything,
        QStringLiteral(" These were pieced together from what was left of it and may miss entries: ")
            + everythingInWords + QLatin1Char('.') },
    { "flipped-block-among-the-mail",
        [](const QString& path) {
            const qint64 page = middlePageOfTheMail(path);
            writeBytes(path, (page - 1) * 4096 + 8, QByteArray(4000, '\xa5'));
        },
        false, false, {}, {}, carriedOver },
    { "truncated-to-half", [](const QString& path) { QFile::resize(path, QFileInfo(path).size() / 2); }, true,
        false, {}, { workflowWords }, workflowPieced },
    { "truncated-to-half-without-copy",
        [](const QString& path) { QFile::resize(path, QFileInfo(path).size() / 2); }, true, true, {},
        { workflowWords }, workflowPieced },
};

void removeLocalCopy(const QString& databasePath)
{
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(MailDatabase::localCopyPath(databasePath) + suffix);
}

// The desk item lies in its tray again once the sync brings its message back.
void expectDeskItemInItsTray(MailDatabase& database)
{
    database.upsertMessages({ inboxMessage(deskItemUID) }, CorrespondenceEnvironment::reception);
    CorrespondenceQuery tray;
    tray.deskID = QStringLiteral("default");
    tray.environment = CorrespondenceEnvironment::desk;
    tray.trayID = QStringLiteral("invoice");
    const QList<EmailMessage> listed = database.loadCorrespondence(tray);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().uid, deskItemUID);
    EXPECT_EQ(listed.first().workflow.status, WorkflowStatus::waitingOn);
}

void expectLocalData(MailDatabase& database)
{
    EXPECT_EQ(database.loadAccounts(), QList<IMAPAccount>({ fixtures::account(account) }));
    EXPECT_TRUE(database.loadDesks().contains(legalDesk));
    EXPECT_EQ(database.loadTrays(legalDesk.id).size(), 5);
    EXPECT_EQ(database.loadDeskMembers(legalDesk.id).size(), 1);
    EXPECT_EQ(database.loadWorkspaces().size(), BusinessWorkspace::defaults().size());
    EXPECT_EQ(database.loadSignatures().value(0).title, QStringLiteral("Work"));
    EXPECT_EQ(database.loadComposeDrafts().value(0).subject, QStringLiteral("Half written"));
    EXPECT_EQ(database.loadOutboxItems(), QList<OutboxItem>({ outboxItem() }));
    EXPECT_EQ(database.loadRoutingRules().size(), 1);
}

TEST(MailDatabaseDamageTest, ADamagedCacheIsSaidKeptAsideAndRebuiltWithTheLocalData)
{
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TemporaryCache cache;
        storeLocalDataAndMail(cache.open());
        cache.close();
        damage.apply(cache.path());
        if (damage.copyLost)
            removeLocalCopy(cache.path());
        const QByteArray damagedBytes = fileBytes(cache.path());

        std::optional<MailDatabase> database(std::in_place, cache.path());
        if (!damage.foundAtOpen) {
            EXPECT_EQ(database->rebuild(), std::nullopt);
            // A list that meets a damaged page fails as a whole: it never shows part of the mail.
            try {
                (void)database->loadMessages(account, inbox, MessageFilter::all, QString(), 1000);
                ADD_FAILURE() << "listed a damaged folder";
            } catch (const MailDatabaseError& error) {
                EXPECT_EQ(error.code(), MailDatabaseError::Code::damaged);
                EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("The mail cache is damaged (")))
                    << error.userMessage().toStdString();
            }
            database.emplace(cache.path());
        }

        const QString keptPath
            = cache.path() + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
        ASSERT_TRUE(database->rebuild());
        CacheRebuild expected { CacheRebuild::Reason::damaged, keptPath, damage.lost };
        expected.pieced = damage.pieced;
        EXPECT_EQ(*database->rebuild(), expected) << database->rebuild()->userMessage().toStdString();
        const QString notice
            = QStringLiteral("The mail cache was damaged. Fennowick kept it as \u201c%1\u201d and started a "
                             "new one; your mail syncs again from the servers.")
                  .arg(QFileInfo(keptPath).fileName())
            + damage.noticeEnd;
        EXPECT_EQ(database->rebuild()->userMessage().toStdString(), notice.toStdString());
        // A file found damaged at the open is kept as it was; one found so in use has been written since.
        if (damage.foundAtOpen)
            EXPECT_EQ(fileBytes(keptPath), damagedBytes);
        else
            EXPECT_TRUE(QFileInfo::exists(keptPath));
        EXPECT_FALSE(QFileInfo::exists(cache.path() + QStringLiteral("-damaged")));

        // The mail syncs again; what only this computer knew is there.
        EXPECT_TRUE(database->loadMessages(account, inbox, MessageFilter::all, QString(), 1000).isEmpty());
        if (!damage.lost.contains(QStringLiteral("accounts")))
            expectLocalData(*database);
        if (!damage.lost.contains(workflowWords))
            expectDeskItemInItsTray(*database);

        // The new cache has its own copy: losing it next costs nothing either.
        if (damage.lost.contains(QStringLiteral("accounts")))
            continue;
        database.reset();
        QFile::remove(cache.path());
        const MailDatabase restored(cache.path());
        ASSERT_TRUE(restored.rebuild());
        EXPECT_EQ(restored.rebuild()->lost, QStringList({ workflowWords }));
    }
}

// The schema gone and no copy kept apart: a table that gave no rows is said lost only when the page
// reader met a row it could not read that may have been one of it. An empty table says nothing.
TEST(MailDatabaseDamageTest, OnlyATableWithRowsThatCouldNotBeReadIsSaidLost)
{
    const QString attachmentWords = QStringLiteral("the attachments of drafts");
    struct Case {
        const char* name;
        // Made on the closed cache's file.
        std::function<void(TemporaryCache&)> change;
        QStringList lost;
    };
    const Case cases[] = {
        { "no attachments",
            [](TemporaryCache& cache) {
                MailDatabase& database = cache.open();
                ComposeDraft draft = database.loadComposeDrafts().value(0);
                draft.attachments.clear();
                database.saveComposeDraft(draft);
                cache.close();
            },
            {} },
        // Its file name's type turned from text into bytes: the row fits no table.
        { "attachment unreadable",
            [](TemporaryCache& cache) {
                const QString path = cache.path();
                const QByteArray bytes = fileBytes(path);
                const QByteArray header = QByteArray::fromHex("081319081d2b0026");
                const qsizetype at = bytes.indexOf(header);
                ASSERT_GT(at, 0);
                ASSERT_EQ(bytes.indexOf(header, at + 1), -1);
                writeBytes(path, at + 4, QByteArray::fromHex("1c"));
            },
            { attachmentWords } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TemporaryCache cache;
        storeLocalDataAndMail(cache.open());
        cache.close();
        row.change(cache);
        overwriteFirstPage(cache.path());
        removeLocalCopy(cache.path());

        const MailDatabase database(cache.path());
        ASSERT_TRUE(database.rebuild());
        EXPECT_EQ(database.rebuild()->lost, row.lost);
        QStringList pieced = everything;
        pieced.removeOne(attachmentWords);
        EXPECT_EQ(database.rebuild()->pieced, pieced);
    }
}

// What only this computer knows is kept in step in a file apart from the cache: a cache that is lost
// outright takes it back from there, as it stood after the last change.
TEST(MailDatabaseDamageTest, ALostCacheTakesTheLocalDataBackFromTheCopyKeptApart)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    storeLocalDataAndMail(database);
    ComposeDraft draft = database.loadComposeDrafts().value(0);
    draft.subject = QStringLiteral("Written further");
    database.saveComposeDraft(draft);
    database.deleteRoutingRule(QStringLiteral("rule_1"));
    database.deleteSignature(QStringLiteral("sig_1"));
    EmailSignature home;
    home.id = QStringLiteral("sig_2");
    home.title = QStringLiteral("Home");
    home.deskID = QStringLiteral("default");
    database.saveSignature(home);
    cache.close();
    QFile::remove(cache.path());

    MailDatabase& restored = cache.open();
    ASSERT_TRUE(restored.rebuild());
    EXPECT_EQ(restored.rebuild()->reason, CacheRebuild::Reason::missing);
    EXPECT_EQ(restored.rebuild()->userMessage(),
        QStringLiteral("The mail cache was missing or empty, so Fennowick started a new one from the copy "
                       "of your accounts, desks, drafts and Outbox kept beside it; your mail syncs again "
                       "from the servers.")
            + workflowLost);
    EXPECT_EQ(restored.loadAccounts(), QList<IMAPAccount>({ fixtures::account(account) }));
    EXPECT_TRUE(restored.loadDesks().contains(legalDesk));
    EXPECT_EQ(restored.loadComposeDrafts(), QList<ComposeDraft>({ draft }));
    EXPECT_EQ(restored.loadOutboxItems(), QList<OutboxItem>({ outboxItem() }));
    EXPECT_TRUE(restored.loadRoutingRules().isEmpty());
    ASSERT_EQ(restored.loadSignatures().size(), 1);
    EXPECT_EQ(restored.loadSignatures().first().id, QStringLiteral("sig_2"));
}

// A workflow row names its desk, tray, workspace and member: one whose tray or member was not carried
// over would point at nothing, so it is left out (its message comes back to Reception) and said.
TEST(MailDatabaseDamageTest, AWorkflowRowIsCarriedOverOnlyWithWhatItNames)
{
    TemporaryCache cache;
    storeLocalDataAndMail(cache.open());
    cache.close();
    cache.sql().exec(QStringLiteral(
        "UPDATE correspondence_meta SET tray_id = 'gone' WHERE message_id IN (SELECT id FROM messages WHERE "
        "uid = 8);"
        "UPDATE correspondence_meta SET assigned_member_id = 'me::gone' WHERE message_id IN (SELECT id FROM "
        "messages WHERE uid = 9);"));
    QFile mark(cache.path() + QStringLiteral("-damaged"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();

    MailDatabase& database = cache.open();
    ASSERT_TRUE(database.rebuild());
    EXPECT_EQ(database.rebuild()->droppedItems, 2);
    EXPECT_TRUE(database.rebuild()->userMessage().endsWith(QStringLiteral(
        " 2 messages lay on desks, trays or workspaces, or with members, that could not be read back: "
        "they return to Reception.")))
        << database.rebuild()->userMessage().toStdString();
    SqlProbe rebuilt(cache.path());
    EXPECT_EQ(rebuilt.value(QStringLiteral("SELECT COUNT(*) FROM correspondence_meta")).toInt(),
        static_cast<int>(mailCount) - 2);
    expectDeskItemInItsTray(database);
}

// A workflow row read from a damaged file is carried over only when each of its values is one the
// cache writes: a flipped byte that leaves a status, an environment or a key still looking like text is
// found, the row set aside and counted, and its message comes back to Reception.
TEST(MailDatabaseDamageTest, AWorkflowRowWithAFlippedByteIsSetAside)
{
    const struct {
        const char* column;
        const char* damaged;
    } rows[] = {
        { "status", "'action_require' || char(254)" },
        { "environment", "'recepti' || char(144) || 'n'" },
        { "visibility", "'privat' || char(229)" },
        { "responsibility", "'unassigne' || char(228)" },
        { "status_note", "CAST(X'63616C6CE9' AS TEXT)" },
        { "tray_id", "CAST(X'696E766F696365FF' AS TEXT)" },
        { "message_id", "substr(message_id, 1, length(message_id) - 1) || 'x'" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.column);
        TemporaryCache cache;
        storeLocalDataAndMail(cache.open());
        cache.close();
        cache.sql().exec(
            QStringLiteral("UPDATE correspondence_meta SET %1 = %2 WHERE message_id IN (SELECT id FROM "
                           "messages WHERE uid = %3);")
                .arg(QLatin1String(row.column), QLatin1String(row.damaged))
                .arg(deskItemUID));
        QFile mark(cache.path() + QStringLiteral("-damaged"));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.close();

        MailDatabase& database = cache.open();
        ASSERT_TRUE(database.rebuild());
        EXPECT_EQ(database.rebuild()->droppedItems, 1);
        EXPECT_EQ(
            SqlProbe(cache.path()).value(QStringLiteral("SELECT COUNT(*) FROM correspondence_meta")).toInt(),
            static_cast<int>(mailCount) - 1);
        database.upsertMessages({ inboxMessage(deskItemUID) }, CorrespondenceEnvironment::reception);
        EXPECT_EQ(
            database.loadMessageDetail(messageKey(account, inbox, deskItemUID)).value().workflow.environment,
            CorrespondenceEnvironment::reception);
    }
}

// Without the copy kept apart, the local rows come from the damaged file: a row whose draft no
// longer decodes, or whose identifier or file name has a flipped byte, is set aside and its kind
// named among those that may miss entries, rather than carried over to be skipped or sent wrong.
TEST(MailDatabaseDamageTest, ALocalRowWithAFlippedByteIsSetAsideAndSaid)
{
    const struct {
        const char* name;
        const char* damage;
        QStringList words;
        std::function<qsizetype(MailDatabase&)> remaining;
    } rows[] = {
        { "outbox draft", "UPDATE outbox_queue SET draft_json = substr(draft_json, 1, 20) || char(1)",
            { QStringLiteral("the Outbox") },
            [](MailDatabase& database) { return database.loadOutboxItems().size(); } },
        { "outbox account", "UPDATE outbox_queue SET account_id = 'x' || substr(account_id, 2)",
            { QStringLiteral("the Outbox") },
            [](MailDatabase& database) { return database.loadOutboxItems().size(); } },
        { "draft account", "UPDATE compose_drafts SET account_id = substr(account_id, 1, 35) || char(200)",
            { QStringLiteral("drafts"), QStringLiteral("the attachments of drafts") },
            [](MailDatabase& database) { return database.loadComposeDrafts().size(); } },
        { "file of a draft", "UPDATE draft_attachments SET filename = CAST(X'706C616EFF' AS TEXT)",
            { QStringLiteral("the attachments of drafts") },
            [](MailDatabase& database) { return database.loadComposeDrafts().value(0).attachments.size(); } },
        { "signature", "UPDATE signatures SET id = CAST(X'7369675FFE' AS TEXT)",
            { QStringLiteral("signatures") },
            [](MailDatabase& database) { return database.loadSignatures().size(); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryCache cache;
        storeLocalDataAndMail(cache.open());
        cache.close();
        removeLocalCopy(cache.path());
        cache.sql().exec(QString::fromLatin1(row.damage));
        QFile mark(cache.path() + QStringLiteral("-damaged"));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.close();

        MailDatabase& database = cache.open();
        ASSERT_TRUE(database.rebuild());
        EXPECT_EQ(database.rebuild()->pieced, row.words);
        EXPECT_EQ(row.remaining(database), 0);
        EXPECT_EQ(database.loadAccounts(), QList<IMAPAccount>({ fixtures::account(account) }));
    }
}

// The rows carried over wait for their messages: none is counted until its message is cached again,
// and a sync that finds a message gone from the server lets its row go.
TEST(MailDatabaseDamageTest, CarriedOverRowsCountOnlyOnceTheirMessagesAreBack)
{
    TemporaryCache cache;
    storeLocalDataAndMail(cache.open());
    cache.close();
    QFile mark(cache.path() + QStringLiteral("-damaged"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    MailDatabase& database = cache.open();
    ASSERT_TRUE(database.rebuild());
    const auto counted = [&] {
        const DeskDashboardSnapshot counts
            = database.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt);
        return QList<qint64> { counts.receptionCount, counts.cabinetCount, counts.totalNeedsAction,
            counts.totalWaitingOn, counts.totalDeferred };
    };
    EXPECT_EQ(counted(), QList<qint64>({ 0, 0, 0, 0, 0 }));
    EXPECT_EQ(database.uidsAwaitingTheirMessage(account, inbox).size(), static_cast<qsizetype>(mailCount));

    database.upsertMessages({ inboxMessage(deskItemUID) }, CorrespondenceEnvironment::reception);
    EXPECT_EQ(counted(), QList<qint64>({ 0, 0, 0, 1, 0 }));
    QList<quint32> gone;
    for (const quint32 uid : database.uidsAwaitingTheirMessage(account, inbox)) {
        if (uid != 1)
            gone.append(uid);
    }
    database.forgetWorkflowsAwaiting(account, inbox, gone);
    EXPECT_EQ(database.uidsAwaitingTheirMessage(account, inbox), QSet<quint32> { 1 });
    EXPECT_EQ(cache.sql().column(QStringLiteral("SELECT message_id FROM correspondence_meta ORDER BY 1;")),
        QVariantList({ messageKey(account, inbox, 1), messageKey(account, inbox, deskItemUID) }));
    EXPECT_EQ(counted(), QList<qint64>({ 0, 0, 0, 1, 0 }));
}

QString damageMark(const QString& databasePath)
{
    return databasePath + QStringLiteral("-damaged");
}

// The damage the lists read silently is found by the full check, which marks the file: the next
// start sets it aside and rebuilds it with everything kept only on this computer.
TEST(MailDatabaseFullCheckTest, FlippedBytesThatListsReadSilentlyAreFoundAndTheFileMarked)
{
    for (quint32 seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        TemporaryCache cache;
        storeLocalDataAndMail(cache.open());
        cache.close();
        flipBytesInAMessageIndex(cache.path(), seed);

        std::optional<MailDatabase> database(std::in_place, cache.path());
        EXPECT_EQ(database->rebuild(), std::nullopt);
        EXPECT_TRUE(database->fullCheckDue());
        try {
            MailDatabase::checkWholeFile(cache.path());
            ADD_FAILURE() << "found no damage";
        } catch (const MailDatabaseError& error) {
            EXPECT_EQ(error.code(), MailDatabaseError::Code::damaged);
        }
        EXPECT_TRUE(QFileInfo::exists(damageMark(cache.path())));

        database.emplace(cache.path());
        ASSERT_TRUE(database->rebuild());
        EXPECT_EQ(database->rebuild()->userMessage().endsWith(carriedOver), true)
            << database->rebuild()->userMessage().toStdString();
        expectLocalData(*database);
        expectDeskItemInItsTray(*database);
    }
}

// A sound file is checked again a week later, or at the first start after a session that ended
// without closing the cache, whose log then still holds what it wrote.
TEST(MailDatabaseFullCheckTest, TheCheckIsDueAfterAnUncleanExitAndAWeekAfterTheLast)
{
    TemporaryCache cache;
    storeLocalDataAndMail(cache.open());
    cache.close();
    EXPECT_TRUE(MailDatabase(cache.path()).fullCheckDue());
    MailDatabase::checkWholeFile(cache.path());
    EXPECT_FALSE(QFileInfo::exists(damageMark(cache.path())));

    QTemporaryDir crashed;
    const QString crashedPath = crashed.filePath(QStringLiteral("fennowick.sqlite"));
    {
        MailDatabase database(cache.path());
        EXPECT_FALSE(database.fullCheckDue());
        database.saveComposeDraft({ QStringLiteral("after"), account });
        for (const char* suffix : { "", "-wal", "-checked" })
            ASSERT_TRUE(
                QFile::copy(cache.path() + QLatin1String(suffix), crashedPath + QLatin1String(suffix)));
    }
    EXPECT_TRUE(MailDatabase(crashedPath).fullCheckDue());

    // A session killed right after its log was emptied leaves no log to tell of it; a file that
    // something else cut short or grew is not the one the last session closed.
    const struct {
        const char* name;
        std::function<void(const QString& path)> change;
    } changes[] = {
        { "killed after the log was emptied",
            [](const QString& path) { QFile::remove(path + QStringLiteral("-closed")); } },
        { "grown", [](const QString& path) { QFile::resize(path, QFileInfo(path).size() + 4096); } },
        { "cut short", [](const QString& path) { QFile::resize(path, QFileInfo(path).size() - 4096); } },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        MailDatabase::checkWholeFile(cache.path());
        EXPECT_FALSE(MailDatabase(cache.path()).fullCheckDue());
        change.change(cache.path());
        EXPECT_TRUE(MailDatabase(cache.path()).fullCheckDue());
    }
    MailDatabase::checkWholeFile(cache.path());

    QFile checked(cache.path() + QStringLiteral("-checked"));
    ASSERT_TRUE(checked.open(QIODevice::ReadWrite));
    checked.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime);
    checked.close();
    EXPECT_TRUE(MailDatabase(cache.path()).fullCheckDue());
}

// Where the settings say this installation was set up before, a missing or empty cache is a loss
// to tell of; on a first start it is just the new cache.
TEST(MailDatabaseDamageTest, AMissingOrEmptyCacheIsSaidOnlyWhereOneWasSetUpBefore)
{
    const struct {
        const char* name;
        bool zeroByteFile;
        bool setUpBefore;
        bool said;
    } rows[] = {
        { "first-start", false, false, false },
        { "missing-after-set-up", false, true, true },
        { "zero-byte-after-set-up", true, true, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryCache cache;
        if (row.zeroByteFile) {
            QFile file(cache.path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        MailDatabaseOptions options;
        options.setUpBefore = row.setUpBefore;
        const MailDatabase database(cache.path(), options);
        EXPECT_EQ(database.rebuild().has_value(), row.said);
        if (row.said) {
            EXPECT_EQ(database.rebuild()->userMessage(),
                QStringLiteral(
                    "The mail cache was missing or empty, so Fennowick started a new one. Accounts, "
                    "desks, drafts and the Outbox kept in it are gone: add your accounts again in "
                    "Settings, and your mail syncs again from the servers."));
        }
    }
}

// A small disk stands in as SQLite's page limit on the cache's connection: SQLite then fails a
// write as it fails on a full disk. Every connection this process opens on the file gets it.
struct SmallDisk {
    static inline QByteArray path;
    static inline int pages = 0;
    static inline sqlite3* connection = nullptr;

    static int limit(sqlite3* handle, const char**, const struct sqlite3_api_routines*)
    {
        if (path.isEmpty() || QByteArray(sqlite3_db_filename(handle, "main")) != path)
            return SQLITE_OK;
        connection = handle;
        sqlite3_exec(handle, QByteArray("PRAGMA max_page_count = " + QByteArray::number(pages)).constData(),
            nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }

    SmallDisk(const QString& cachePath, int pageLimit)
    {
        path = QFileInfo(cachePath).absoluteFilePath().toUtf8();
        pages = pageLimit;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SmallDisk::limit));
    }
    ~SmallDisk()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&SmallDisk::limit));
        path.clear();
        connection = nullptr;
    }
    // Makes room for that many more pages on the open connection.
    void free(int morePages)
    {
        pages += morePages;
        sqlite3_exec(connection,
            QByteArray("PRAGMA max_page_count = " + QByteArray::number(pages)).constData(), nullptr, nullptr,
            nullptr);
    }
};

MailDatabaseOptions diskWithFree(qint64 bytes)
{
    MailDatabaseOptions options;
    options.freeDiskSpace = [bytes](const QString&) { return std::optional<qint64>(bytes); };
    return options;
}

const QString fullDiskMessage = QStringLiteral(
    "The disk holding the mail cache is full (3.0 MB free). Make room on it, then try again.");

// A first sync on a nearly full disk stops with the disk's own words and stores nothing of the batch;
// once space is freed the same sync goes through.
TEST(MailDatabaseDiskFullTest, ASyncStopsOnAFullDiskAndWorksOnceSpaceIsFreed)
{
    TemporaryCache cache;
    cache.setOptions(diskWithFree(3 * 1024 * 1024));
    cache.open().saveAccount(fixtures::account(account));
    cache.close();
    const int pagesInUse = cache.sql().value(QStringLiteral("PRAGMA page_count")).toInt();
    SmallDisk disk(cache.path(), pagesInUse + 20);
    MailDatabase& database = cache.open();
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 200; ++uid)
        batch.append(inboxMessage(uid));

    try {
        database.upsertMessages(batch, CorrespondenceEnvironment::reception);
        FAIL() << "stored a batch the disk has no room for";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::diskFull);
        EXPECT_EQ(error.userMessage(), fullDiskMessage);
    }
    EXPECT_TRUE(database.loadMessages(account, inbox, MessageFilter::all, QString(), 1000).isEmpty());

    disk.free(10'000);
    database.upsertMessages(batch, CorrespondenceEnvironment::reception);
    EXPECT_EQ(database.loadMessages(account, inbox, MessageFilter::all, QString(), 1000).size(), 200);
}

TEST(MailDatabaseDiskFullTest, ACacheThatCannotBeCreatedOnAFullDiskSaysSo)
{
    TemporaryCache cache;
    const SmallDisk disk(cache.path(), 1);
    try {
        MailDatabase database(cache.path(), diskWithFree(3 * 1024 * 1024));
        FAIL() << "opened a cache on a full disk";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::diskFull);
        EXPECT_EQ(error.userMessage(), fullDiskMessage);
    }
}

// Fills the disk holding the folder with a file of its own, leaving about `leftBytes` free.
void fillDiskLeaving(const QString& ballastPath, qint64 leftBytes)
{
    QFile ballast(ballastPath);
    ASSERT_TRUE(ballast.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'b');
    while (QStorageInfo(QFileInfo(ballastPath).absolutePath()).bytesAvailable() > leftBytes + block.size()) {
        if (ballast.write(block) != block.size())
            break;
        ballast.flush();
    }
}

// The same on a real small file system, where the machine lets the test mount one: the test runs
// again inside a private mount namespace over an 8 MB tmpfs (elsewhere the page-limit tests above
// stand in for it).
TEST(MailDatabaseDiskFullTest, OnASmallFileSystemASyncStopsAndWorksOnceSpaceIsFreed)
{
    const QString smallDisk = qEnvironmentVariable("FENNOWICK_SMALL_DISK");
    if (smallDisk.isEmpty()) {
        QTemporaryDir mountPoint;
        QProcess inNamespace;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FENNOWICK_SMALL_DISK"), mountPoint.path());
        inNamespace.setProcessEnvironment(environment);
        inNamespace.setProcessChannelMode(QProcess::MergedChannels);
        inNamespace.start(QStringLiteral("unshare"),
            { QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o size=8m fennowick-test \"$1\" 2>/dev/null || exit 77; "
                               "exec \"$2\" --gtest_filter=MailDatabaseDiskFullTest.OnASmallFileSystem*"),
                QStringLiteral("sh"), mountPoint.path(), QCoreApplication::applicationFilePath() });
        if (!inNamespace.waitForFinished(120'000) || inNamespace.exitStatus() != QProcess::NormalExit
            || inNamespace.exitCode() == 77)
            GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(inNamespace.exitCode(), 0) << inNamespace.readAll().toStdString();
        return;
    }

    const QString ballast = smallDisk + QStringLiteral("/ballast");
    MailDatabase database(smallDisk + QStringLiteral("/Fennowick/fennowick.sqlite"));
    database.saveAccount(fixtures::account(account));
    fillDiskLeaving(ballast, 1024 * 1024);
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 300; ++uid) {
        EmailMessage message = inboxMessage(uid);
        // Words of its own on every line, which compression cannot fold away: enough that the batch
        // does not fit even before the index takes its words.
        QString body;
        for (quint32 line = 0; line < 600; ++line)
            body += QStringLiteral("line %1 ").arg(QString::number(uid * 1'000'003u + line * 7'919u, 36));
        message.textBody = body;
        batch.append(message);
    }
    try {
        database.upsertMessages(batch, CorrespondenceEnvironment::reception);
        FAIL() << "stored a batch the disk has no room for";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::diskFull);
        EXPECT_TRUE(
            error.userMessage().startsWith(QStringLiteral("The disk holding the mail cache is full (")))
            << error.userMessage().toStdString();
    }
    try {
        MailDatabase another(smallDisk + QStringLiteral("/Other/fennowick.sqlite"));
        fillDiskLeaving(ballast + QStringLiteral("-2"), 0);
        MailDatabase third(smallDisk + QStringLiteral("/Third/fennowick.sqlite"));
        FAIL() << "opened a cache on a full disk";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::diskFull) << error.userMessage().toStdString();
    }

    QFile::remove(ballast);
    QFile::remove(ballast + QStringLiteral("-2"));
    database.upsertMessages(batch, CorrespondenceEnvironment::reception);
    EXPECT_EQ(database.loadMessages(account, inbox, MessageFilter::all, QString(), 1000).size(), 300);
}

TEST(MailDatabaseErrorTextTest, EachFailureSaysWhatFailed)
{
    const struct {
        MailDatabaseError error;
        QString message;
    } rows[] = {
        { { MailDatabaseError::Code::readFailed, QStringLiteral("disk I/O error") },
            QStringLiteral("Database read error: disk I/O error") },
        { { MailDatabaseError::Code::stepFailed, QStringLiteral("disk I/O error") },
            QStringLiteral("Database write error: disk I/O error") },
        { { MailDatabaseError::Code::diskFull, QStringLiteral("database or disk is full"), 0 },
            QStringLiteral(
                "The disk holding the mail cache is full (0 bytes free). Make room on it, then try "
                "again.") },
        { { MailDatabaseError::Code::diskFull, QStringLiteral("database or disk is full") },
            QStringLiteral("The disk holding the mail cache is full. Make room on it, then try again.") },
        { { MailDatabaseError::Code::damaged, QStringLiteral("database disk image is malformed") },
            QStringLiteral(
                "The mail cache is damaged (database disk image is malformed). Quit Fennowick and "
                "start it again: it keeps the damaged file aside, starts a new cache with your "
                "accounts, desks, drafts and Outbox, and syncs your mail again from the servers.") },
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.error.userMessage(), row.message);
}

// Random letters in words of eight: text that the cache's compression cannot make much smaller.
QString incompressibleText(QRandomGenerator& random, qsizetype words)
{
    QString text;
    text.reserve(words * 9);
    for (qsizetype word = 0; word < words; ++word) {
        for (int letter = 0; letter < 8; ++letter)
            text += QChar(u'a' + random.bounded(26));
        text += u' ';
    }
    return text;
}

// The log is checkpointed every few megabytes and cut back afterwards: storing much more mail than
// that never leaves a log much larger. Each batch is indexed for search before the next one, as
// between the batches of a sync, so that the same writes happen however fast the machine runs; what
// was stored is counted in the file's pages, whether or not a checkpoint has copied them yet.
TEST(MailDatabaseDiskFullTest, TheLogStaysSmallWhileMuchMailIsStored)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    database.saveAccount(fixtures::account(account));
    QRandomGenerator random(54);
    qint64 largestLog = 0;
    const auto noteLogSize
        = [&] { largestLog = std::max(largestLog, QFileInfo(cache.path() + QStringLiteral("-wal")).size()); };
    for (quint32 batch = 0; batch < 60; ++batch) {
        QList<EmailMessage> messages;
        for (quint32 uid = batch * 20 + 1; uid <= batch * 20 + 20; ++uid) {
            EmailMessage message = inboxMessage(uid);
            message.textBody = incompressibleText(random, 3'000);
            messages.append(message);
        }
        database.upsertMessages(messages, CorrespondenceEnvironment::reception);
        noteLogSize();
        database.indexPendingText();
        noteLogSize();
    }
    const qint64 storedBytes = cache.sql().value(QStringLiteral("PRAGMA page_count;")).toLongLong()
        * cache.sql().value(QStringLiteral("PRAGMA page_size;")).toLongLong();
    EXPECT_GT(storedBytes, 40 * 1024 * 1024);
    EXPECT_LT(largestLog, 16 * 1024 * 1024);
}

// Another writer holding the file for a moment makes a write wait, not fail.
TEST(MailDatabaseBusyTest, AWriteWaitsForAnotherWriter)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    SqlProbe other(cache.path());
    other.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO workspaces (id, name, color_hex, icon_name)"
                              " VALUES ('other', 'Other', '#000000', 'x');"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec(QStringLiteral("COMMIT;"));
    });
    database.saveWorkspace({ QStringLiteral("w"), QStringLiteral("W"), QStringLiteral("#000000"),
        QStringLiteral("briefcase"), 3 });
    release.join();
    EXPECT_EQ(database.loadWorkspaces().size(), 4);
}

}  // namespace
}  // namespace kaplo
