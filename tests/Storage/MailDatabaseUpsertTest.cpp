#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QString inbox = QStringLiteral("INBOX");

QStringList strings(const QVariantList& values)
{
    QStringList result;
    for (const QVariant& value : values)
        result.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
    return result;
}

class MailDatabaseUpsertTest : public ::testing::Test {
protected:
    void SetUp() override { db().saveAccount(fixtures::account(account)); }

    MailDatabase& db() { return cache_.database(); }
    SqlProbe& sql() { return cache_.sql(); }

    EmailMessage message(quint32 uid, const QString& subject = QStringLiteral("Hello"),
        const QString& sender = QStringLiteral("bob@supplier.example"))
    {
        return fixtures::message(account, inbox, uid, subject, sender, 1'700'000'000 + uid);
    }
    QString key(quint32 uid, const QString& folder = QStringLiteral("INBOX")) const
    {
        return messageKey(account, folder, uid);
    }
    // The keys of the messages whose indexed texts hold the word.
    QStringList hits(const QString& word)
    {
        db().indexPendingText();
        return strings(sql().column(
            QStringLiteral(
                "SELECT message_key FROM messages_fts WHERE messages_fts MATCH ? ORDER BY message_key"),
            { word }));
    }
    QVariantList workflowRow(quint32 uid)
    {
        return sql()
            .rows(
                QStringLiteral("SELECT desk_id, environment, tray_id, status, workspace_id, extracted_amount"
                               " FROM correspondence_meta WHERE message_id = ?"),
                { key(uid) })
            .value(0);
    }
    RoutingRule rule(const QString& id, const QString& pattern, CorrespondenceEnvironment target,
        std::optional<QString> tray, qint64 createdAt, const QString& desk = QStringLiteral("default"))
    {
        return RoutingRule::make(id, desk, pattern, target, tray, std::nullopt, at(createdAt));
    }

    TemporaryCache cache_;
};

TEST_F(MailDatabaseUpsertTest, AnEmptyBatchListOrMapDoesNothing)
{
    sql().exec(QStringLiteral(
        "CREATE TRIGGER no_writes BEFORE INSERT ON messages BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    EXPECT_NO_THROW(db().upsertMessages({}, CorrespondenceEnvironment::reception));
    EXPECT_NO_THROW(db().deleteMessages(account, inbox, {}));
    EXPECT_NO_THROW(db().updateFlags(account, inbox, {}));
    EXPECT_NO_THROW(db().updateWorkflows({}));
}

TEST_F(MailDatabaseUpsertTest, UpsertingACachedMessageKeepsWhatTheNewCopyLacks)
{
    EmailMessage full = message(1, QStringLiteral("Quarterly report"));
    full.references = { QStringLiteral("<root@example.com>") };
    full.inReplyTo = QStringLiteral("<root@example.com>");
    full.textBody = QStringLiteral("Body text");
    full.htmlBody = QStringLiteral("<p>Body text</p>");
    full.rawHeaders = QStringLiteral("Subject: Quarterly report");
    full.bodyLoaded = true;
    full.hasAttachments = true;
    full.sizeBytes = 5000;
    full.attachments = { { QStringLiteral("att1"), QStringLiteral("report.pdf"),
        QStringLiteral("application/pdf"), 3, std::nullopt, false, QByteArray("pdf") } };
    db().upsertMessages({ full }, CorrespondenceEnvironment::reception);

    EmailMessage summary = message(1, QString());
    summary.snippet = QString();
    summary.messageID.reset();
    summary.from = { EmailAddress::make(QStringLiteral("Bob"), QStringLiteral("bob@new.example")) };
    summary.date = at(1'800'000'000);
    summary.isRead = true;
    summary.flags = { QStringLiteral("\\Seen") };
    summary.sizeBytes = 100;
    db().upsertMessages({ summary }, CorrespondenceEnvironment::reception);

    const std::optional<EmailMessage> stored = db().loadMessageDetail(key(1));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->subject, full.subject);
    EXPECT_EQ(stored->snippet, full.snippet);
    EXPECT_EQ(stored->messageID, full.messageID);
    EXPECT_EQ(stored->inReplyTo, full.inReplyTo);
    EXPECT_EQ(stored->references, full.references);
    EXPECT_EQ(stored->textBody, full.textBody);
    EXPECT_EQ(stored->htmlBody, full.htmlBody);
    EXPECT_EQ(stored->rawHeaders, full.rawHeaders);
    EXPECT_EQ(stored->from, summary.from);
    EXPECT_EQ(stored->date, summary.date);
    EXPECT_TRUE(stored->isRead);
    EXPECT_EQ(stored->flags, summary.flags);
    EXPECT_TRUE(stored->hasAttachments);
    EXPECT_TRUE(stored->bodyLoaded);
    EXPECT_EQ(stored->sizeBytes, 5000);
    EXPECT_EQ(stored->attachments, full.attachments);
    // The index holds the stored row: the new sender, the kept subject and the kept body.
    for (const QString word : { "bob", "new", "quarterly", "body" })
        EXPECT_EQ(hits(word), QStringList({ key(1) })) << word.toStdString();
    EXPECT_EQ(hits(QStringLiteral("supplier")), QStringList());
}

TEST_F(MailDatabaseUpsertTest, NewReceptionMailIsRoutedByTheNewestMatchingRuleOfItsDesk)
{
    db().saveRoutingRule(rule(QStringLiteral("rule_old"), QStringLiteral("supplier.example"),
        CorrespondenceEnvironment::desk, QStringLiteral("ticket"), 10));
    db().saveRoutingRule(rule(QStringLiteral("rule_new"), QStringLiteral("@supplier.example"),
        CorrespondenceEnvironment::desk, QStringLiteral("invoice"), 20));
    db().saveRoutingRule(rule(QStringLiteral("rule_other_desk"), QStringLiteral("bob@supplier.example"),
        CorrespondenceEnvironment::cabinet, std::nullopt, 30, QStringLiteral("desk_2")));
    db().saveRoutingRule(rule(QStringLiteral("rule_archive"), QStringLiteral("news.example"),
        CorrespondenceEnvironment::cabinet, std::nullopt, 40));

    EmailMessage routed = message(1);
    routed.workflow.workspaceID = QStringLiteral("work");
    const EmailMessage newsletter = message(2, QStringLiteral("Weekly"), QStringLiteral("info@news.example"));
    const EmailMessage stranger = message(3, QStringLiteral("Hi"), QStringLiteral("someone@else.example"));
    EmailMessage otherDesk = message(4);
    otherDesk.workflow.deskID = QStringLiteral("desk_3");
    db().upsertMessages({ routed, newsletter, stranger, otherDesk }, CorrespondenceEnvironment::reception);

    EXPECT_EQ(workflowRow(1),
        QVariantList({ "default", "desk", "invoice", "action_required", "work", QVariant() }));
    EXPECT_EQ(workflowRow(2),
        QVariantList({ "default", "cabinet", QVariant(), "action_required", QVariant(), QVariant() }));
    EXPECT_EQ(workflowRow(3),
        QVariantList({ "default", "reception", QVariant(), "action_required", QVariant(), QVariant() }));
    EXPECT_EQ(workflowRow(4),
        QVariantList({ "desk_3", "reception", QVariant(), "action_required", QVariant(), QVariant() }));

    // The sent copy of the same sender's mail is filed as given, never routed.
    EmailMessage sentCopy = fixtures::message(account, QStringLiteral("Sent"), 9, QStringLiteral("Re: Hello"),
        QStringLiteral("bob@supplier.example"), 1'700'000'100);
    sentCopy.workflow.environment = CorrespondenceEnvironment::cabinet;
    db().upsertMessages({ sentCopy }, CorrespondenceEnvironment::cabinet);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT environment || IFNULL(tray_id, '-') FROM correspondence_meta"
                                         " WHERE message_id = ?"),
                  { key(9, QStringLiteral("Sent")) }),
        QStringLiteral("cabinet-"));
}

TEST_F(MailDatabaseUpsertTest, CachedMailKeepsItsWorkflowRowAndOnlyGainsAMissingAmount)
{
    EmailMessage invoice = message(1, QStringLiteral("Invoice INV-2024-17"));
    invoice.snippet = QStringLiteral("Please pay €1,250.00 by Friday");
    EmailMessage ownAmount = message(2, QStringLiteral("Invoice INV-2024-18"));
    ownAmount.snippet = invoice.snippet;
    ownAmount.workflow.extractedAmount = QStringLiteral("typed by the user");
    db().upsertMessages({ invoice, ownAmount }, CorrespondenceEnvironment::reception);
    const QVariant analyzedAmount = workflowRow(1).value(5);
    EXPECT_EQ(analyzedAmount, QStringLiteral("€1,250.00"));
    EXPECT_EQ(workflowRow(2).value(5), QStringLiteral("typed by the user"));

    // Triage moved the first one; a later sync brings a rule, a different workflow and no amount.
    sql().exec(
        QStringLiteral("UPDATE correspondence_meta SET environment = 'desk', tray_id = 'invoice',"
                       " extracted_amount = NULL, status = 'waiting_on' WHERE message_id LIKE '%::1'"));
    db().saveRoutingRule(rule(QStringLiteral("rule_1"), QStringLiteral("supplier.example"),
        CorrespondenceEnvironment::cabinet, std::nullopt, 1));
    invoice.workflow.deskID = QStringLiteral("desk_9");
    db().upsertMessages({ invoice, ownAmount }, CorrespondenceEnvironment::reception);

    EXPECT_EQ(workflowRow(1),
        QVariantList({ "default", "desk", "invoice", "waiting_on", QVariant(), analyzedAmount }));
    EXPECT_EQ(workflowRow(2).value(5), QStringLiteral("typed by the user"));
}

TEST_F(MailDatabaseUpsertTest, AttachmentsAreReplacedOnlyWithTheBody)
{
    EmailMessage withBody = message(1);
    withBody.bodyLoaded = true;
    withBody.attachments = { { QStringLiteral("a"), QStringLiteral("a.txt"), QStringLiteral("text/plain"), 1,
        std::nullopt, false, QByteArray("a") } };
    db().upsertMessages({ withBody }, CorrespondenceEnvironment::reception);

    db().upsertMessages({ message(1) }, CorrespondenceEnvironment::reception);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM attachments")).toInt(), 1);

    withBody.attachments.clear();
    db().upsertMessages({ withBody }, CorrespondenceEnvironment::reception);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM attachments")).toInt(), 0);
}

TEST_F(MailDatabaseUpsertTest, TheFullTextRowTakesTheTextBodyElseTheStrippedHTML)
{
    EmailMessage plain = message(1);
    plain.textBody = QStringLiteral("plain words");
    plain.htmlBody = QStringLiteral("<p>html words</p>");
    EmailMessage html = message(2);
    html.htmlBody = QStringLiteral("<p>Only <b>html</b></p>");
    const EmailMessage neither = message(3);
    db().upsertMessages({ plain, html, neither }, CorrespondenceEnvironment::reception);

    const QStringList bodies
        = strings(sql().column(QStringLiteral("SELECT f.text_body FROM message_bodies k JOIN messages_fts "
                                              "f ON f.rowid = k.fts_rowid ORDER BY k.message_key")));
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies.at(0), QStringLiteral("plain words"));
    EXPECT_TRUE(
        bodies.at(1).contains(QStringLiteral("Only")) && bodies.at(1).contains(QStringLiteral("html")));
    EXPECT_FALSE(bodies.at(1).contains(QLatin1Char('<')));
    EXPECT_EQ(bodies.at(2), QString());
    // The text of an HTML body is kept for the index only while no text body is stored.
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(html_text) FROM message_bodies")).toInt(), 1);
}

// Until its body is stored, the index reads the text of a summary's first bytes; a summary synced
// again never takes the place of a stored HTML body's text, and a text body takes the place of both.
TEST_F(MailDatabaseUpsertTest, TheSummarysTextIsIndexedUntilTheBodyIsStored)
{
    const auto expectIndexMatchesStoredTexts = [this] {
        db().indexPendingText();
        sql().exec(
            QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
    };
    EmailMessage summary = message(1);
    summary.previewText = QStringLiteral("Regatta tickets are out");
    db().upsertMessages({ summary }, CorrespondenceEnvironment::reception);
    EXPECT_EQ(hits(QStringLiteral("regatta")), QStringList({ key(1) }));

    EmailMessage loaded = message(1);
    loaded.htmlBody = QStringLiteral("<p>Regatta tickets are out.</p><p>Harbour party</p>");
    loaded.bodyLoaded = true;
    db().upsertMessages({ loaded }, CorrespondenceEnvironment::reception);
    db().upsertMessages({ summary }, CorrespondenceEnvironment::reception);
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("harbour")), QStringList({ key(1) }));

    loaded.textBody = QStringLiteral("Plain words");
    db().upsertMessages({ loaded }, CorrespondenceEnvironment::reception);
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("harbour")), QStringList());
    EXPECT_EQ(hits(QStringLiteral("plain")), QStringList({ key(1) }));
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(html_text) FROM message_bodies")).toInt(), 0);
}

// The index keeps no copy of the texts: it must be told exactly which words leave it, or it would
// find removed words and, once out of step, fail. After every kind of change it holds the stored texts.
TEST_F(MailDatabaseUpsertTest, TheIndexFollowsTheStoredTextsThroughEveryChange)
{
    const auto expectIndexMatchesStoredTexts = [this] {
        db().indexPendingText();
        sql().exec(
            QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
    };
    EmailMessage first = message(1, QStringLiteral("Old subject"));
    first.textBody = QStringLiteral("apple");
    EmailMessage second = message(2);
    second.htmlBody = QStringLiteral("<p>banana</p>");
    db().upsertMessages({ first, second, message(3) }, CorrespondenceEnvironment::reception);
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("banana")), QStringList({ key(2) }));

    // New texts, a text body after the HTML-only copy, and one message twice in the batch.
    first.subject = QStringLiteral("New subject");
    first.snippet = QStringLiteral("New snippet");
    first.textBody = QStringLiteral("cherry");
    second.textBody = QStringLiteral("damson");
    db().upsertMessages({ first, second, first }, CorrespondenceEnvironment::reception);
    expectIndexMatchesStoredTexts();
    for (const QString gone : { "old", "apple", "banana" })
        EXPECT_EQ(hits(gone), QStringList()) << gone.toStdString();
    EXPECT_EQ(hits(QStringLiteral("cherry")), QStringList({ key(1) }));
    EXPECT_EQ(hits(QStringLiteral("damson")), QStringList({ key(2) }));

    ASSERT_EQ(db().rekeyMessage(key(1), inbox, 7), key(7));
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("cherry")), QStringList({ key(7) }));

    db().deleteMessages(account, inbox, { 2 });
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("damson")), QStringList());

    db().clearFolderMessages(account, inbox);
    expectIndexMatchesStoredTexts();
    EXPECT_EQ(hits(QStringLiteral("subject")), QStringList());
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM message_bodies")).toInt(), 0);
}

// The index takes new mail's texts from memory, where the store kept them: whatever changes a message
// before the index runs (new texts, a new key, its deletion, a batch rolled back whose rows are taken
// again) must leave the index holding the stored texts, never the kept ones.
TEST_F(MailDatabaseUpsertTest, TheIndexTakesTheStoredTextsWhenTheyChangedBeforeItRan)
{
    EmailMessage changed = message(1);
    changed.textBody = QStringLiteral("apple");
    EmailMessage moved = message(2);
    moved.textBody = QStringLiteral("banana");
    EmailMessage deleted = message(3);
    deleted.textBody = QStringLiteral("cherry");
    EmailMessage untitled = message(4, QString());
    untitled.textBody = QStringLiteral("damson");
    db().upsertMessages({ changed, moved, deleted, untitled }, CorrespondenceEnvironment::reception);

    changed.textBody = QStringLiteral("elderberry");
    db().upsertMessages({ changed }, CorrespondenceEnvironment::reception);
    ASSERT_EQ(db().rekeyMessage(key(2), inbox, 9), key(9));
    db().deleteMessages(account, inbox, { 3 });
    sql().exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON attachments"
                              " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    EmailMessage rolledBack = message(5);
    rolledBack.textBody = QStringLiteral("fig");
    rolledBack.bodyLoaded = true;
    rolledBack.attachments = { { QStringLiteral("a"), QStringLiteral("a.txt"), QStringLiteral("text/plain"),
        1, std::nullopt, false, std::nullopt } };
    EXPECT_THROW(
        db().upsertMessages({ rolledBack }, CorrespondenceEnvironment::reception), MailDatabaseError);
    sql().exec(QStringLiteral("DROP TRIGGER injected_failure;"));
    EmailMessage after = message(6, QString());
    after.textBody = QStringLiteral("grape");
    db().upsertMessages({ after }, CorrespondenceEnvironment::reception);

    db().indexPendingText();
    sql().exec(
        QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
    const QList<std::pair<const char*, QStringList>> expected
        = { { "apple", {} }, { "elderberry", { key(1) } }, { "banana", { key(9) } }, { "cherry", {} },
              { "damson", { key(4) } }, { "fig", {} }, { "grape", { key(6) } } };
    for (const auto& [word, keys] : expected)
        EXPECT_EQ(hits(QString::fromLatin1(word)), keys) << word;
}

TEST_F(MailDatabaseUpsertTest, AFailureRollsTheWholeBatchBack)
{
    sql().exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON attachments"
                              " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    EmailMessage second = message(2);
    second.bodyLoaded = true;
    second.attachments = { { QStringLiteral("a"), QStringLiteral("a.txt"), QStringLiteral("text/plain"), 1,
        std::nullopt, false, std::nullopt } };
    EXPECT_THROW(
        db().upsertMessages({ message(1), second }, CorrespondenceEnvironment::reception), MailDatabaseError);
    EXPECT_EQ(sql()
                  .value(QStringLiteral(
                      "SELECT (SELECT COUNT(*) FROM messages) + (SELECT COUNT(*) FROM messages_fts)"
                      " + (SELECT COUNT(*) FROM correspondence_meta)"))
                  .toInt(),
        0);
}

// The message rows keep their lists as JSON text: quotes, backslashes, control characters and
// characters beyond the first plane come back as they were.
TEST_F(MailDatabaseUpsertTest, ListsComeBackAsStoredWhateverTheirCharacters)
{
    const QString odd = QStringLiteral("Ann \"the\" \\ boss\n\t\u0001 Grüße 😀");
    EmailMessage stored = message(1);
    stored.from = { EmailAddress::make(odd, QStringLiteral("ann@example.com")),
        EmailAddress::make(std::nullopt, QStringLiteral("bob@example.com")) };
    stored.cc = { EmailAddress::make(QString(), QStringLiteral("carol@example.com")) };
    stored.references = { QStringLiteral("<a\\b@example.com>"), odd };
    stored.flags = { QStringLiteral("\\Seen"), odd };
    db().upsertMessages({ stored }, CorrespondenceEnvironment::reception);

    const std::optional<EmailMessage> loaded = db().loadMessageDetail(key(1));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->from, stored.from);
    EXPECT_EQ(loaded->cc, stored.cc);
    EXPECT_EQ(loaded->references, stored.references);
    EXPECT_EQ(loaded->flags, stored.flags);
}

TEST_F(MailDatabaseUpsertTest, FlagsSetTheMarksWhateverTheirLetterCase)
{
    db().upsertMessages({ message(1), message(2) }, CorrespondenceEnvironment::reception);
    db().updateFlags(
        account, inbox, { { 1, { QStringLiteral("\\Seen"), QStringLiteral("\\FLAGGED") } }, { 7, {} } });
    EXPECT_EQ(sql().rows(QStringLiteral(
                  "SELECT is_read, is_flagged, is_answered, flags_json FROM messages ORDER BY uid")),
        QList<QVariantList>({ { 1, 1, 0, QStringLiteral("[\"\\\\Seen\",\"\\\\FLAGGED\"]") },
            { 0, 0, 0, QStringLiteral("[]") } }));
}

TEST_F(MailDatabaseUpsertTest, DeletingMessagesTakesTheirRowsEverywhere)
{
    EmailMessage withAttachment = message(1);
    withAttachment.bodyLoaded = true;
    withAttachment.attachments = { { QStringLiteral("a"), QStringLiteral("a.txt"),
        QStringLiteral("text/plain"), 1, std::nullopt, false, std::nullopt } };
    db().upsertMessages({ withAttachment, message(2) }, CorrespondenceEnvironment::reception);

    db().deleteMessages(account, inbox, { 1, 99 });

    EXPECT_EQ(db().cachedUIDs(account, inbox), QSet<quint32>({ 2 }));
    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT message_key FROM messages_fts"))),
        QStringList({ key(2) }));
    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT message_id FROM correspondence_meta"))),
        QStringList({ key(2) }));
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM attachments")).toInt(), 0);
}

// A message archived on the server moves its whole cached self to its new key: body, attachments,
// workflow row and full-text row, in one transaction; a stale copy at the new key gives way.
TEST_F(MailDatabaseUpsertTest, RekeyingAMessageCarriesEverythingToItsNewPlace)
{
    EmailMessage filed = message(1, QStringLiteral("Contract signed"));
    filed.bodyLoaded = true;
    filed.textBody = QStringLiteral("the signed contract");
    filed.attachments = { { QStringLiteral("a"), QStringLiteral("a.pdf"), QStringLiteral("application/pdf"),
        3, std::nullopt, false, QByteArray("pdf") } };
    filed.workflow.environment = CorrespondenceEnvironment::cabinet;
    filed.workflow.statusNote = QStringLiteral("keep");
    EmailMessage stale = fixtures::message(account, QStringLiteral("Archive"), 40,
        QStringLiteral("Stale copy"), QStringLiteral("x@y.example"), 1);
    db().upsertMessages({ filed, message(2) }, CorrespondenceEnvironment::reception);
    db().upsertMessages({ stale }, CorrespondenceEnvironment::cabinet);

    EXPECT_EQ(db().rekeyMessage(key(1), QStringLiteral("Archive"), 40), key(40, QStringLiteral("Archive")));

    EXPECT_FALSE(db().loadMessageDetail(key(1)));
    const std::optional<EmailMessage> moved = db().loadMessageDetail(key(40, QStringLiteral("Archive")));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->subject, "Contract signed");
    EXPECT_EQ(moved->textBody, "the signed contract");
    EXPECT_EQ(moved->workflow, filed.workflow);
    ASSERT_EQ(moved->attachments.size(), 1);
    EXPECT_EQ(moved->attachments.first().data, QByteArray("pdf"));
    db().indexPendingText();
    EXPECT_EQ(strings(sql().column(QStringLiteral(
                  "SELECT message_key FROM messages_fts WHERE messages_fts MATCH 'contract'"))),
        QStringList({ key(40, QStringLiteral("Archive")) }));
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM message_bodies")).toInt(), 2);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM messages")).toInt(), 2);

    EXPECT_EQ(db().rekeyMessage(key(1), QStringLiteral("Archive"), 41), std::nullopt) << "no longer cached";
}

// Where deleted mail came from: found by its UID in the trash, else by its Message-ID (the latest
// deletion), never by a blank Message-ID; forgotten one by one, all at once when the trash is
// emptied, and with the account.
TEST_F(MailDatabaseUpsertTest, TheOriginOfDeletedMailIsFoundByUIDOrMessageID)
{
    const QString trash = QStringLiteral("Trash");
    const std::optional<QString> noID;
    db().rememberTrashOrigin(account, trash, 7, QStringLiteral("<a@example.com>"), QStringLiteral("INBOX"));
    db().rememberTrashOrigin(
        account, trash, std::nullopt, QStringLiteral("<b@example.com>"), QStringLiteral("Work"));
    db().rememberTrashOrigin(account, trash, 9, QStringLiteral(" "), QStringLiteral("Receipts"));
    struct Row {
        const char* name;
        quint32 uid;
        std::optional<QString> messageID;
        std::optional<QString> origin;
    };
    const Row rows[] = {
        { "by its UID", 7, noID, QStringLiteral("INBOX") },
        { "by its UID whatever the Message-ID says", 7, QStringLiteral("<b@example.com>"),
            QStringLiteral("INBOX") },
        { "by its Message-ID when the server named no UID", 12, QStringLiteral("<b@example.com>"),
            QStringLiteral("Work") },
        { "a blank Message-ID finds nothing", 12, QStringLiteral(" "), std::nullopt },
        { "a blank Message-ID kept, its UID finds it", 9, noID, QStringLiteral("Receipts") },
        { "deleted elsewhere", 8, QStringLiteral("<c@example.com>"), std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(db().trashOrigin(account, trash, row.uid, row.messageID), row.origin);
    }
    EXPECT_EQ(db().trashOrigin(account, QStringLiteral("Other"), 7, noID), std::nullopt);

    db().forgetTrashOrigin(account, trash, 7, noID);
    EXPECT_EQ(db().trashOrigin(account, trash, 7, QStringLiteral("<a@example.com>")), std::nullopt);
    EXPECT_EQ(
        db().trashOrigin(account, trash, 12, QStringLiteral("<b@example.com>")), QStringLiteral("Work"));
    db().forgetTrashOrigin(account, trash, std::nullopt, std::nullopt);
    EXPECT_EQ(db().trashOrigin(account, trash, 9, noID), std::nullopt);

    db().rememberTrashOrigin(account, trash, 3, noID, QStringLiteral("INBOX"));
    db().deleteAccount(account);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM trash_origins")).toInt(), 0);
}

TEST_F(MailDatabaseUpsertTest, ClearingAFolderLeavesFoldersThatOnlyLookAlike)
{
    const QStringList folders = { "A_B", "AxB", "a_b", "A_B::Sub", "Other" };
    QList<EmailMessage> batch;
    quint32 uid = 0;
    for (const QString& folder : folders)
        batch.append(fixtures::message(account, folder, ++uid, QStringLiteral("Subject"),
            QStringLiteral("bob@example.com"), 1'700'000'000));
    db().upsertMessages(batch, CorrespondenceEnvironment::reception);

    db().clearFolderMessages(account, QStringLiteral("A_B"));

    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT folder_name FROM messages ORDER BY uid"))),
        QStringList({ "AxB", "a_b", "A_B::Sub", "Other" }));
    EXPECT_EQ(
        strings(sql().column(QStringLiteral("SELECT message_key FROM messages_fts ORDER BY message_key"))),
        QStringList({ key(4, "A_B::Sub"), key(2, "AxB"), key(5, "Other"), key(3, "a_b") }));
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM correspondence_meta")).toInt(), 4);
}

TEST_F(MailDatabaseUpsertTest, SavingFoldersKeepsUnknownCountersAndCachedMail)
{
    const auto folder
        = [](const QString& name, FolderRole role, quint32 validity, qint64 total, qint64 unread) {
              return MailboxFolder { account, name, name, QStringLiteral("/"), role,
                  { QStringLiteral("\\HasNoChildren") }, validity, validity == 0 ? 0 : validity + 1, total,
                  unread, true };
          };
    db().saveFolders({ folder(QStringLiteral("INBOX"), FolderRole::inbox, 1234, 10, 4),
                         folder(QStringLiteral("Old"), FolderRole::custom, 5, 2, 1),
                         folder(QStringLiteral("Archive"), FolderRole::archive, 7, 3, 3) },
        account);
    db().upsertMessages({ fixtures::message(account, QStringLiteral("Old"), 1, QStringLiteral("kept"),
                            QStringLiteral("bob@example.com"), 1) },
        CorrespondenceEnvironment::reception);

    // A second listing: INBOX not counted (zeros), Archive counted and now empty, Old gone.
    db().saveFolders({ folder(QStringLiteral("INBOX"), FolderRole::inbox, 0, 0, 0),
                         folder(QStringLiteral("Archive"), FolderRole::archive, 7, 0, 0),
                         folder(QStringLiteral("New"), FolderRole::custom, 0, 0, 0) },
        account, { QStringLiteral("Archive") });

    const QList<MailboxFolder> stored = db().loadFolders(account);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(0), folder(QStringLiteral("INBOX"), FolderRole::inbox, 1234, 10, 4));
    EXPECT_EQ(stored.at(1), folder(QStringLiteral("Archive"), FolderRole::archive, 7, 0, 0));
    EXPECT_EQ(stored.at(2), folder(QStringLiteral("New"), FolderRole::custom, 0, 0, 0));
    EXPECT_EQ(db().cachedUIDs(account, QStringLiteral("Old")), QSet<quint32>({ 1 }));

    db().updateFolderSyncMetadata(account, QStringLiteral("INBOX"), 1234, 1300, 0, 0);
    EXPECT_EQ(db().loadFolders(account).first().unreadCount, 0);

    sql().exec(QStringLiteral("UPDATE folders SET role = 'Inbox' WHERE imap_name = 'INBOX'"));
    EXPECT_EQ(db().loadFolders(account).last().role, FolderRole::custom);
}

// A sent message's local copy gives way to the server's copy once that is cached, and leaves it its
// place: the server's copy, seen in the Sent folder alone, takes the local copy's workflow row. A server
// copy the user routed meanwhile keeps its own; a local copy without a server copy stays.
TEST_F(MailDatabaseUpsertTest, ALocalCopyHandsItsPlaceToTheServersCopy)
{
    const QString sent = QStringLiteral("Sent");
    const auto sentMessage
        = [&](quint32 uid, const QString& messageID, CorrespondenceEnvironment environment) {
              EmailMessage copy = fixtures::message(account, sent, uid, QStringLiteral("Quote"),
                  QStringLiteral("ann@example.com"), 1'700'000'000);
              copy.messageID = messageID;
              copy.workflow.environment = environment;
              db().upsertMessages({ copy }, environment);
          };
    const quint32 local = firstLocalUID + 5;
    sentMessage(local, QStringLiteral("<quote@example.com>"), CorrespondenceEnvironment::cabinet);
    sql().exec(
        QStringLiteral("UPDATE correspondence_meta SET status_note = 'sent from here', updated_at = 99"));
    sentMessage(local + 1, QStringLiteral("<offer@example.com>"), CorrespondenceEnvironment::cabinet);
    sentMessage(local + 2, QStringLiteral("<alone@example.com>"), CorrespondenceEnvironment::cabinet);
    sentMessage(40, QStringLiteral("<quote@example.com>"), CorrespondenceEnvironment::folder);
    sentMessage(41, QStringLiteral("<offer@example.com>"), CorrespondenceEnvironment::desk);

    QList<quint32> handedOver = db().handOverLocalCopies(account, sent);
    std::sort(handedOver.begin(), handedOver.end());
    EXPECT_EQ(handedOver, QList<quint32>({ local, local + 1 }));
    db().deleteMessages(account, sent, handedOver);
    const auto row = [&](quint32 uid) {
        return strings(sql()
                           .rows(QStringLiteral("SELECT environment, status_note, updated_at"
                                                " FROM correspondence_meta WHERE message_id = ?"),
                               { key(uid, sent) })
                           .value(0));
    };
    EXPECT_EQ(row(40), QStringList({ "cabinet", "sent from here", "99" }));
    EXPECT_EQ(row(41).value(0), QStringLiteral("desk")) << "routed by the user: its own place stays";
    EXPECT_EQ(row(local + 2).value(0), QStringLiteral("cabinet"));
    EXPECT_EQ(db().loadDashboardSnapshot(QStringLiteral("default"), std::nullopt).cabinetCount, 2);
}

}  // namespace
}  // namespace kaplo
