#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid accountA = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QUuid accountB = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));

QString upperText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QStringList strings(const QVariantList& values)
{
    QStringList result;
    for (const QVariant& value : values)
        result.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
    return result;
}

class MailDatabaseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { cache_.open(); }
    MailDatabase& db() { return cache_.database(); }
    SqlProbe& sql() { return cache_.sql(); }

    // A cached message with its triage row and full-text row, written the way the upsert leaves them.
    void insertMessage(const QUuid& account, const QString& folder, int uid, const QString& environment,
        const QVariant& trayID, const QString& deskID = QStringLiteral("default"))
    {
        const QString key = upperText(account) + "::" + folder + "::" + QString::number(uid);
        sql().exec(
            QStringLiteral("INSERT INTO messages (id, account_id, folder_name, uid, subject, sender_display,"
                           " from_json, to_json, cc_json, date, snippet, flags_json)"
                           " VALUES ('%1', '%2', '%3', %4, 'subject', '', '[]', '[]', '[]', 1, '', '[]');")
                .arg(key, upperText(account), folder)
                .arg(uid));
        sql().run(QStringLiteral("INSERT INTO correspondence_meta (message_id, desk_id, environment, tray_id)"
                                 " VALUES (?, ?, ?, ?)"),
            { key, deskID, environment, trayID });
        sql().exec(QStringLiteral(
            "INSERT INTO message_bodies (message_key) VALUES ('%1');"
            "INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body)"
            " VALUES (last_insert_rowid(), '%1', 'subject', '', '', '');")
                       .arg(key));
    }

    TemporaryCache cache_;
};

TEST_F(MailDatabaseSettingsTest, FreshCacheHoldsTheBuiltInDeskMemberWorkspacesAndTrays)
{
    EXPECT_EQ(db().loadDesks(), QList<Desk>({ Desk::defaultDesk() }));
    EXPECT_EQ(db().loadDeskMembers(QStringLiteral("default")),
        QList<DeskMember>({ { QStringLiteral("me::default"), QStringLiteral("default"), QStringLiteral("Me"),
            QString(), true } }));
    EXPECT_EQ(db().loadWorkspaces(), BusinessWorkspace::defaults());
    EXPECT_EQ(db().loadTrays(QStringLiteral("default")), DeskTray::defaults());
}

TEST_F(MailDatabaseSettingsTest, SeedsComeBackOnlyWhereTheirTableIsEmpty)
{
    db();
    cache_.close();
    sql().exec(QStringLiteral("DELETE FROM workspaces; DELETE FROM trays; DELETE FROM desk_members;"));
    cache_.open();

    EXPECT_EQ(db().loadWorkspaces(), BusinessWorkspace::defaults());
    EXPECT_EQ(db().loadTrays(QStringLiteral("default")), DeskTray::defaults());
    // The desk table was not empty, so the member is not seeded again.
    EXPECT_TRUE(db().loadDeskMembers(QStringLiteral("default")).isEmpty());
}

TEST_F(MailDatabaseSettingsTest, SavingANewDeskSeedsItsTraysAndMemberOnce)
{
    const Desk desk { QStringLiteral("desk_1a2b3c4d"), QStringLiteral("Finance"), QStringLiteral("banknote"),
        QStringLiteral("#059669"), true, 2 };
    db().saveDesk(desk, true);
    db().saveDesk(desk, true);

    EXPECT_EQ(db().loadDesks(), QList<Desk>({ Desk::defaultDesk(), desk }));
    EXPECT_EQ(db().loadTrays(desk.id), DeskTray::defaultTrays(desk.id));
    EXPECT_EQ(
        strings(sql().column(QStringLiteral("SELECT id FROM desk_members WHERE desk_id = ?"), { desk.id })),
        QStringList({ "me::desk_1a2b3c4d" }));
}

TEST_F(MailDatabaseSettingsTest, SavingADeskSeedsTraysOnlyWhenAskedAndOnlyIntoAnEmptyDesk)
{
    const Desk plain { QStringLiteral("desk_plain"), QStringLiteral("Plain"), QStringLiteral("tray"),
        QStringLiteral("#2563EB"), false, 1 };
    db().saveDesk(plain, false);
    EXPECT_TRUE(db().loadTrays(plain.id).isEmpty());
    EXPECT_EQ(db().loadDeskMembers(plain.id).size(), 1);

    const DeskTray custom { QStringLiteral("desk_custom::tray_5e6f7a8b"), QStringLiteral("desk_custom"),
        QStringLiteral("Letters"), QStringLiteral("envelope"), QStringLiteral("#000000"), TrayKind::custom, 0,
        false };
    db().saveTray(custom);
    db().saveDesk({ QStringLiteral("desk_custom"), QStringLiteral("Custom"), QStringLiteral("tray"),
                      QStringLiteral("#2563EB"), false, 3 },
        true);
    EXPECT_EQ(db().loadTrays(QStringLiteral("desk_custom")), QList<DeskTray>({ custom }));
}

TEST_F(MailDatabaseSettingsTest, DeletingADeskHandsEverythingToTheBuiltInDesk)
{
    const QString deskID = QStringLiteral("desk_1a2b3c4d");
    db().saveDesk({ deskID, QStringLiteral("Finance"), QStringLiteral("banknote"), QStringLiteral("#059669"),
                      false, 1 },
        true);
    db().saveAccount(fixtures::account(accountA, deskID));
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("reception"), QVariant(), deskID);
    insertMessage(accountA, QStringLiteral("INBOX"), 2, QStringLiteral("desk"), deskID + "::invoice", deskID);
    insertMessage(accountA, QStringLiteral("INBOX"), 3, QStringLiteral("cabinet"), QVariant(), deskID);
    db().saveRoutingRule(RoutingRule::make(QStringLiteral("rule_1"), deskID, QStringLiteral("example.com"),
        CorrespondenceEnvironment::desk, std::nullopt, std::nullopt, at(1)));

    db().deleteDesk(QStringLiteral("default"));
    EXPECT_EQ(db().loadDesks().size(), 2);

    db().deleteDesk(deskID);
    EXPECT_EQ(db().loadDesks(), QList<Desk>({ Desk::defaultDesk() }));
    EXPECT_EQ(db().loadAccounts().value(0).deskID, QStringLiteral("default"));
    EXPECT_EQ(strings(sql().column(QStringLiteral(
                  "SELECT desk_id || ' ' || environment || ' ' || tray_id FROM correspondence_meta"
                  " ORDER BY message_id"))),
        QStringList({ "default reception in_tray", "default desk in_tray", "default cabinet in_tray" }));
    EXPECT_EQ(
        sql().value(QStringLiteral("SELECT COUNT(*) FROM trays WHERE desk_id = ?"), { deskID }).toInt(), 0);
    EXPECT_EQ(sql()
                  .value(QStringLiteral("SELECT COUNT(*) FROM desk_members WHERE desk_id = ?"), { deskID })
                  .toInt(),
        0);
    EXPECT_EQ(db().loadRoutingRules(deskID).size(), 1);
}

TEST_F(MailDatabaseSettingsTest, DeletingTheCurrentUserOnlyClearsTheirAssignments)
{
    db().saveDeskMember({ QStringLiteral("member_bo"), QStringLiteral("default"), QStringLiteral("Bo"),
        QStringLiteral("bo@example.com"), false });
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("desk"), QVariant());
    insertMessage(accountA, QStringLiteral("INBOX"), 2, QStringLiteral("desk"), QVariant());
    sql().exec(QStringLiteral(
        "UPDATE correspondence_meta SET assigned_member_id = 'me::default', assignee_name = 'Me',"
        " responsibility = 'assigned_to_me' WHERE message_id LIKE '%::1';"
        "UPDATE correspondence_meta SET assigned_member_id = 'member_bo', assignee_name = 'Bo'"
        " WHERE message_id LIKE '%::2';"));

    db().deleteDeskMember(QStringLiteral("me::default"));
    db().deleteDeskMember(QStringLiteral("member_bo"));

    EXPECT_EQ(
        strings(sql().column(QStringLiteral("SELECT id FROM desk_members"))), QStringList({ "me::default" }));
    EXPECT_EQ(sql().rows(QStringLiteral("SELECT assigned_member_id, assignee_name, responsibility"
                                        " FROM correspondence_meta ORDER BY message_id")),
        QList<QVariantList>({ { QVariant(), QVariant(), QStringLiteral("assigned_to_me") },
            { QVariant(), QVariant(), QStringLiteral("unassigned") } }));
}

TEST_F(MailDatabaseSettingsTest, DeletingAWorkspaceKeepsItsItemsWhereTheyAre)
{
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("desk"), QStringLiteral("invoice"));
    sql().exec(QStringLiteral("UPDATE correspondence_meta SET workspace_id = 'work', status = 'waiting_on'"));

    db().deleteWorkspace(QStringLiteral("work"));

    EXPECT_EQ(db().loadWorkspaces(), QList<BusinessWorkspace>({ BusinessWorkspace::defaults().first() }));
    EXPECT_EQ(sql().rows(QStringLiteral("SELECT workspace_id, tray_id, status FROM correspondence_meta")),
        QList<QVariantList>({ { QVariant(), QStringLiteral("invoice"), QStringLiteral("waiting_on") } }));
}

TEST_F(MailDatabaseSettingsTest, DeletingATrayMovesItsItemsToTheInTrayOfItsDesk)
{
    struct Case {
        const char* name;
        QString trayID;
        QString expectedTray;
        bool trayStays;
    };
    const Case cases[] = {
        { "custom tray of the built-in desk", "default::tray_1a2b3c4d", "in_tray", false },
        { "custom tray of another desk", "desk_1a2b3c4d::tray_5e6f7a8b", "desk_1a2b3c4d::in_tray", false },
        { "identifier without a desk", "tray_9", "in_tray", false },
        { "built-in tray", "invoice", "in_tray", true },
    };
    int uid = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (!row.trayStays)
            db().saveTray({ row.trayID, QStringLiteral("default"), QStringLiteral("Custom"),
                QStringLiteral("tray"), QStringLiteral("#2563EB"), TrayKind::custom, 9, false });
        insertMessage(accountA, QStringLiteral("INBOX"), ++uid, QStringLiteral("desk"), row.trayID);

        db().deleteCustomTray(row.trayID);

        EXPECT_EQ(
            sql().value(QStringLiteral("SELECT tray_id FROM correspondence_meta WHERE message_id LIKE ?"),
                { "%::" + QString::number(uid) }),
            row.expectedTray);
        EXPECT_EQ(
            sql().value(QStringLiteral("SELECT COUNT(*) FROM trays WHERE id = ?"), { row.trayID }).toInt(),
            row.trayStays ? 1 : 0);
    }
}

TEST_F(MailDatabaseSettingsTest, SavingABuiltInTrayChangesItsLookButNotItsSystemMark)
{
    const DeskTray edited { QStringLiteral("invoice"), QStringLiteral("desk_other"), QStringLiteral("Bills"),
        QStringLiteral("doc"), QStringLiteral("#111111"), TrayKind::custom, 7, false };
    db().saveTray(edited);
    DeskTray expected = edited;
    expected.isSystem = true;
    EXPECT_EQ(db().loadTrays(QStringLiteral("desk_other")), QList<DeskTray>({ expected }));
}

TEST_F(MailDatabaseSettingsTest, StoredTextsThatAreNoRecordValueReadAsTheirFallbacks)
{
    sql().exec(QStringLiteral(
        "INSERT INTO trays (id, desk_id, name, icon_name, color_hex, kind) VALUES"
        " ('t1', 'd', 'Capital', 'x', '#000000', 'Invoice');"
        "INSERT INTO signatures (id, title, template, logo_data) VALUES ('sig_1', 'Old', 'classic', x'');"
        "INSERT INTO routing_rules (id, sender_pattern, target_environment) VALUES ('r1', '  Example.COM "
        "\n', 'Desk');"
        "INSERT INTO accounts (id, display_name, email_address, host, port, security, username, smtp_host,"
        " smtp_port, smtp_security, auth_method, desk_id, default_visibility, created_at) VALUES"
        " ('0f8fad5b-d9cb-469f-a165-70867728950e', 'Home', 'me@example.org', 'imap.example.org', 70000, "
        "'Tls',"
        " 'me', '', 0, 'tls', 'oauth', 'desk_x', 'Shared', 5);"
        "INSERT INTO accounts (id, display_name, email_address, host, port, security, username, created_at)"
        " VALUES ('not-a-uuid', 'Broken', '', '', 0, '', '', 1);"));

    EXPECT_EQ(db().loadTrays(QStringLiteral("d")).value(0).kind, TrayKind::custom);

    const EmailSignature signature = db().loadSignatures().value(0);
    EXPECT_EQ(signature.templateStyle, SignatureTemplateStyle::accentBar);
    EXPECT_EQ(signature.logoData, std::nullopt);
    EXPECT_EQ(signature.deskID, QStringLiteral("default"));

    const RoutingRule rule = db().loadRoutingRules().value(0);
    EXPECT_EQ(rule.senderPattern, QStringLiteral("example.com"));
    EXPECT_EQ(rule.targetEnvironment, CorrespondenceEnvironment::desk);
    EXPECT_EQ(sql().value(QStringLiteral("SELECT sender_pattern FROM routing_rules")),
        QStringLiteral("  Example.COM \n"));

    const QList<IMAPAccount> accounts = db().loadAccounts();
    ASSERT_EQ(accounts.size(), 1);
    const IMAPAccount& account = accounts.first();
    EXPECT_EQ(account.id, accountB);
    EXPECT_EQ(account.port, 0);
    EXPECT_EQ(account.security, IMAPSecurityMode::tls);
    EXPECT_EQ(account.smtpHost, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(account.smtpSecurity, IMAPSecurityMode::tls);
    EXPECT_EQ(account.smtpPort, 465);
    EXPECT_EQ(account.authMethod, MailAuthMethod::password);
    EXPECT_EQ(account.deskID, QStringLiteral("desk_x"));
    EXPECT_EQ(account.defaultIncomingVisibility, CorrespondenceVisibility::privateOnly);
    EXPECT_EQ(account.createdAt, at(5));
}

TEST_F(MailDatabaseSettingsTest, UpsertsKeepTheColumnsThatStay)
{
    IMAPAccount account = fixtures::account(accountA);
    db().saveAccount(account);
    account.displayName = QStringLiteral("Renamed");
    account.smtpPort = 587;
    account.smtpSecurity = IMAPSecurityMode::starttls;
    account.smtpUsername = QStringLiteral("ann@hosted.example");
    account.authMethod = MailAuthMethod::googleOAuth2;
    account.defaultIncomingVisibility = CorrespondenceVisibility::sharedOnDesk;
    IMAPAccount resaved = account;
    resaved.createdAt = at(1'800'000'000);
    db().saveAccount(resaved);
    EXPECT_EQ(db().loadAccounts(), QList<IMAPAccount>({ account }));

    RoutingRule rule = RoutingRule::make(QStringLiteral("rule_1"), QStringLiteral("default"),
        QStringLiteral("@example.com"), CorrespondenceEnvironment::cabinet, QStringLiteral("invoice"),
        QStringLiteral("work"), at(10));
    db().saveRoutingRule(rule);
    RoutingRule changedRule = rule;
    changedRule.targetTrayID.reset();
    changedRule.createdAt = at(20);
    db().saveRoutingRule(changedRule);
    changedRule.createdAt = at(10);
    EXPECT_EQ(db().loadRoutingRules(QStringLiteral("default")), QList<RoutingRule>({ changedRule }));

    OutboxItem item { QStringLiteral("out_1"), accountA, {}, QStringLiteral("orig"), true, 1, std::nullopt,
        at(30) };
    item.draft.from = EmailAddress::make(std::nullopt, QStringLiteral("ann@example.com"));
    item.draft.subject = QStringLiteral("Hello");
    db().saveOutboxItem(item);
    OutboxItem retried = item;
    retried.draft.subject = QStringLiteral("Hello again");
    retried.retryCount = 2;
    retried.lastError = QStringLiteral("Timed out");
    retried.originalMessageID = QStringLiteral("other");
    retried.markOriginalWaitingOn = false;
    retried.createdAt = at(40);
    db().saveOutboxItem(retried);
    OutboxItem expectedItem = retried;
    expectedItem.originalMessageID = item.originalMessageID;
    expectedItem.markOriginalWaitingOn = true;
    expectedItem.createdAt = item.createdAt;
    EXPECT_EQ(db().loadOutboxItems(), QList<OutboxItem>({ expectedItem }));
}

TEST_F(MailDatabaseSettingsTest, SignaturesAndDraftsRoundTrip)
{
    EmailSignature signature;
    signature.id = QStringLiteral("sig_1");
    signature.title = QStringLiteral("Sales");
    signature.deskID = QStringLiteral("default");
    signature.accountID = accountA;
    signature.templateStyle = SignatureTemplateStyle::modernPill;
    signature.accentColorHex = QStringLiteral("#FF0000");
    signature.logoData = QByteArray("\x89PNG\0\1", 6);
    signature.logoMimeType = QStringLiteral("image/png");
    signature.fullName = QStringLiteral("Ann Example");
    signature.updatedAt = at(100);
    EmailSignature older = signature;
    older.id = QStringLiteral("sig_0");
    older.accountID.reset();
    older.logoData = QByteArray();
    older.logoMimeType.reset();
    older.updatedAt = at(50);
    db().saveSignature(older);
    db().saveSignature(signature);
    older.logoData.reset();  // empty logo bytes read back as no logo
    EXPECT_EQ(db().loadSignatures(), QList<EmailSignature>({ signature, older }));
    db().deleteSignature(QStringLiteral("sig_1"));
    EXPECT_EQ(db().loadSignatures().size(), 1);

    const ComposeDraft draft { QStringLiteral("reply::X"), accountA, QStringLiteral("bo@example.com"),
        QString(), QString(), QStringLiteral("Re: Hi"), QStringLiteral("Body"), QStringLiteral("sig_0"),
        at(60) };
    const ComposeDraft newer { QStringLiteral("new"), std::nullopt, {}, {}, {}, {}, {}, std::nullopt,
        at(70) };
    db().saveComposeDraft(draft);
    db().saveComposeDraft(newer);
    EXPECT_EQ(db().loadComposeDrafts(), QList<ComposeDraft>({ newer, draft }));
    EXPECT_EQ(db().loadComposeDraft(QStringLiteral("reply::X")), draft);
    db().deleteComposeDraft(QStringLiteral("reply::X"));
    EXPECT_EQ(db().loadComposeDraft(QStringLiteral("reply::X")), std::nullopt);
}

// The server's acceptance and the composer's draft stay with an item through its retries; the copy of
// a delivered item, the deletion of its draft and of the item happen together or not at all.
TEST_F(MailDatabaseSettingsTest, ADeliveredOutboxItemGoesWithItsDraftAllOrNothing)
{
    const auto draftNamed = [](const char* id) {
        return ComposeDraft { QString::fromLatin1(id), accountA, {}, {}, {}, {}, {}, std::nullopt, at(5) };
    };
    db().saveAccount(fixtures::account(accountA));
    db().saveComposeDraft(draftNamed("new::A"));
    db().saveComposeDraft(draftNamed("reply::B"));
    OutboxItem item { QStringLiteral("out_1"), accountA, {}, std::nullopt, false, 0, std::nullopt, at(10),
        QStringLiteral("new::A") };
    item.draft.messageID = QStringLiteral("<fixed@example.com>");
    item.draft.date = at(10);
    db().saveOutboxItem(item);
    db().markOutboxItemAccepted(item.id, at(20));
    OutboxItem counted = item;
    counted.retryCount = 1;
    counted.composeDraftID.reset();
    db().saveOutboxItem(counted);
    OutboxItem expected = item;
    expected.retryCount = 1;
    expected.acceptedAt = at(20);
    EXPECT_EQ(db().loadOutboxItems(), QList<OutboxItem>({ expected }));

    const EmailMessage copy
        = fixtures::message(accountA, QStringLiteral("Sent"), 0x80000001U, "Hi", "a@b.c", 30);
    sql().exec(QStringLiteral("CREATE TRIGGER frozen BEFORE DELETE ON outbox_queue BEGIN SELECT RAISE(ABORT, "
                              "'frozen'); END;"));
    EXPECT_THROW(db().fileSentMessage(copy, item.id), MailDatabaseError);
    EXPECT_EQ(db().loadOutboxItems().size(), 1);
    EXPECT_TRUE(db().loadComposeDraft(QStringLiteral("new::A")));
    EXPECT_FALSE(db().loadMessageDetail(copy.id()));
    sql().exec(QStringLiteral("DROP TRIGGER frozen;"));

    db().fileSentMessage(copy, item.id);
    EXPECT_TRUE(db().loadOutboxItems().isEmpty());
    EXPECT_FALSE(db().loadComposeDraft(QStringLiteral("new::A")));
    EXPECT_TRUE(db().loadComposeDraft(QStringLiteral("reply::B"))) << "another draft stays";
    EXPECT_TRUE(db().loadMessageDetail(copy.id()));

    // At start-up every draft an item still names goes, and the items forget it.
    OutboxItem cutShort = item;
    cutShort.id = QStringLiteral("out_2");
    cutShort.composeDraftID = QStringLiteral("reply::B");
    db().saveOutboxItem(cutShort);
    db().releaseComposeDrafts();
    EXPECT_TRUE(db().loadComposeDrafts().isEmpty());
    EXPECT_EQ(db().loadOutboxItems().value(0).composeDraftID, std::nullopt);
}

// A row whose message no longer decodes is listed as unreadable, for the user to see and delete,
// never left out; the composer's draft it names is then the only readable copy and stays.
TEST_F(MailDatabaseSettingsTest, OutboxRowsThatCannotBeReadAreListedAsUnreadable)
{
    OutboxItem item { QStringLiteral("out_ok"), accountA, {}, std::nullopt, false, 1, std::nullopt, at(1) };
    db().saveOutboxItem(item);
    db().saveComposeDraft(ComposeDraft {
        QStringLiteral("new::A"), accountA, {}, {}, {}, QStringLiteral("Quote"), {}, std::nullopt, at(5) });
    const QString json = sql().value(QStringLiteral("SELECT draft_json FROM outbox_queue")).toString();
    sql().run(
        QStringLiteral("INSERT INTO outbox_queue (id, account_id, draft_json, created_at, compose_draft_id)"
                       " VALUES ('out_lower', ?, ?, 2, NULL), ('out_bad_json', ?, '{not json', 3, 'new::A'),"
                       " ('out_bad_account', 'nope', ?, 4, NULL), ('out_no_subject', ?, ?, 5, NULL)"),
        { upperText(accountB).toLower(), json, upperText(accountB), json, upperText(accountB),
            QString(json).replace(QStringLiteral("\"subject\""), QStringLiteral("\"topic\"")) });

    const QList<OutboxItem> items = db().loadOutboxItems();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.at(0), item);
    EXPECT_EQ(items.at(1).id, QStringLiteral("out_lower"));
    EXPECT_EQ(items.at(1).accountID, accountB);
    EXPECT_EQ(items.at(1).unreadable, std::nullopt);
    for (const qsizetype index : { 2, 3, 4 }) {
        SCOPED_TRACE(items.at(index).id.toStdString());
        EXPECT_TRUE(items.at(index).unreadable);
        EXPECT_EQ(items.at(index).draft, OutgoingMessageDraft());
    }
    EXPECT_EQ(items.at(2).composeDraftID, QStringLiteral("new::A"));
    EXPECT_EQ(items.at(2).createdAt, at(3));

    db().releaseComposeDrafts();
    EXPECT_TRUE(db().loadComposeDraft(QStringLiteral("new::A")));
    db().deleteOutboxItem(QStringLiteral("out_bad_json"));
    EXPECT_EQ(db().loadOutboxItems().size(), 4);
}

TEST_F(MailDatabaseSettingsTest, MigratingAnAccountsMailMovesItsItemsToTheDesk)
{
    db().saveAccount(fixtures::account(accountA));
    db().saveAccount(fixtures::account(accountB));
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("desk"), QStringLiteral("invoice"));
    insertMessage(
        accountA, QStringLiteral("INBOX"), 2, QStringLiteral("reception"), QStringLiteral("ticket"));
    insertMessage(accountA, QStringLiteral("INBOX"), 3, QStringLiteral("cabinet"), QVariant());
    insertMessage(accountB, QStringLiteral("INBOX"), 4, QStringLiteral("desk"), QStringLiteral("invoice"));

    db().migrateAccountMessages(accountA, QStringLiteral("desk_1a2b3c4d"));
    EXPECT_EQ(
        strings(sql().column(QStringLiteral("SELECT desk_id || ' ' || IFNULL(tray_id, '-')"
                                            " FROM correspondence_meta ORDER BY substr(message_id, -1)"))),
        QStringList({ "desk_1a2b3c4d desk_1a2b3c4d::in_tray", "desk_1a2b3c4d ticket", "desk_1a2b3c4d -",
            "default invoice" }));

    db().migrateAccountMessages(accountA, QStringLiteral("default"));
    EXPECT_EQ(
        sql().value(QStringLiteral("SELECT tray_id FROM correspondence_meta WHERE message_id LIKE '%::1'")),
        QStringLiteral("in_tray"));
}

TEST_F(MailDatabaseSettingsTest, DeletingAnAccountTakesItsMailAndLeavesItsSettings)
{
    db().saveAccount(fixtures::account(accountA));
    db().saveAccount(fixtures::account(accountB));
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("reception"), QVariant());
    insertMessage(accountA, QStringLiteral("Sent"), 2, QStringLiteral("cabinet"), QVariant());
    insertMessage(accountB, QStringLiteral("INBOX"), 3, QStringLiteral("reception"), QVariant());
    sql().run(
        QStringLiteral("INSERT INTO folders (id, account_id, imap_name, display_name, role, attributes_json)"
                       " VALUES (? || '::INBOX', ?, 'INBOX', 'Inbox', 'inbox', '[]')"),
        { upperText(accountA), upperText(accountA) });
    sql().run(QStringLiteral("INSERT INTO attachments (id, message_id, filename, mime_type, size_bytes)"
                             " VALUES ('a1', ? || '::INBOX::1', 'a.pdf', 'application/pdf', 3)"),
        { upperText(accountA) });
    db().saveComposeDraft({ QStringLiteral("new"), accountA, {}, {}, {}, {}, {}, std::nullopt, at(1) });
    db().saveOutboxItem(
        { QStringLiteral("out_1"), accountA, {}, std::nullopt, false, 1, std::nullopt, at(1) });

    db().deleteAccount(accountA);

    EXPECT_EQ(db().loadAccounts().size(), 1);
    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT message_key FROM messages_fts"))),
        QStringList({ upperText(accountB) + "::INBOX::3" }));
    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT message_key FROM message_bodies"))),
        QStringList({ upperText(accountB) + "::INBOX::3" }));
    EXPECT_EQ(strings(sql().column(QStringLiteral("SELECT message_id FROM correspondence_meta"))),
        QStringList({ upperText(accountB) + "::INBOX::3" }));
    EXPECT_EQ(sql()
                  .value(QStringLiteral(
                      "SELECT (SELECT COUNT(*) FROM folders) + (SELECT COUNT(*) FROM attachments)"))
                  .toInt(),
        0);
    EXPECT_EQ(db().loadComposeDrafts().size(), 1);
    EXPECT_EQ(db().loadOutboxItems().size(), 1);
}

// A failure in the last statement of a multi-statement delete must leave nothing of it applied.
TEST_F(MailDatabaseSettingsTest, AFailingDeleteLeavesTheCacheAsItWas)
{
    const QString deskID = QStringLiteral("desk_1a2b3c4d");
    db().saveDesk({ deskID, QStringLiteral("Finance"), QStringLiteral("banknote"), QStringLiteral("#059669"),
                      false, 1 },
        true);
    db().saveTray({ deskID + "::tray_1", deskID, QStringLiteral("Custom"), QStringLiteral("tray"),
        QStringLiteral("#2563EB"), TrayKind::custom, 9, false });
    db().saveAccount(fixtures::account(accountA, deskID));
    db().saveDeskMember({ QStringLiteral("member_bo"), deskID, QStringLiteral("Bo"), QString(), false });
    insertMessage(accountA, QStringLiteral("INBOX"), 1, QStringLiteral("desk"), deskID + "::tray_1", deskID);
    sql().exec(QStringLiteral(
        "UPDATE correspondence_meta SET workspace_id = 'work', assigned_member_id = 'member_bo'"));

    const QString snapshotSQL = QStringLiteral(
        "SELECT (SELECT group_concat(id || desk_id) FROM accounts) || '|' ||"
        " (SELECT group_concat(message_id || desk_id || IFNULL(tray_id, '') || IFNULL(workspace_id, '') ||"
        "  IFNULL(assigned_member_id, '')) FROM correspondence_meta) || '|' ||"
        " (SELECT group_concat(id) FROM trays) || '|' || (SELECT group_concat(id) FROM desks) || '|' ||"
        " (SELECT group_concat(id) FROM desk_members) || '|' || (SELECT group_concat(id) FROM workspaces) || "
        "'|' ||"
        " (SELECT COUNT(*) FROM messages) || '|' || (SELECT group_concat(message_key) FROM messages_fts)");
    const QString before = sql().value(snapshotSQL).toString();

    struct Case {
        const char* name;
        const char* failingTable;
        std::function<void()> remove;
    };
    const Case cases[] = {
        { "desk", "desks", [&] { db().deleteDesk(deskID); } },
        { "member", "desk_members", [&] { db().deleteDeskMember(QStringLiteral("member_bo")); } },
        { "workspace", "workspaces", [&] { db().deleteWorkspace(QStringLiteral("work")); } },
        { "custom tray", "trays", [&] { db().deleteCustomTray(deskID + "::tray_1"); } },
        { "account", "accounts", [&] { db().deleteAccount(accountA); } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        sql().exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE DELETE ON %1"
                                  " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                       .arg(QLatin1String(row.failingTable)));
        try {
            row.remove();
            ADD_FAILURE() << "the delete did not fail";
        } catch (const MailDatabaseError& error) {
            EXPECT_EQ(error.code(), MailDatabaseError::Code::stepFailed);
            EXPECT_EQ(error.detail(), QStringLiteral("injected failure"));
        }
        sql().exec(QStringLiteral("DROP TRIGGER injected_failure;"));
        EXPECT_EQ(sql().value(snapshotSQL).toString(), before);
    }
    // The cache stays usable, and the same delete now succeeds.
    db().deleteCustomTray(deskID + "::tray_1");
    EXPECT_EQ(db().loadTrays(deskID).size(), 5);
}

// A read that meets an SQLite error must report it rather than hand back the rows read so far.
TEST_F(MailDatabaseSettingsTest, AReadThatMeetsAnErrorThrows)
{
    db().saveDesk({ QStringLiteral("desk_2"), QStringLiteral("Second"), QStringLiteral("x"),
                      QStringLiteral("#000000"), false, 1 },
        false);
    // Replace the table by a view whose second row overflows while it is being read.
    sql().exec(QStringLiteral("ALTER TABLE desks RENAME TO desks_stored;"
                              "CREATE VIEW desks AS SELECT id, name, icon_name, color_hex, is_shared,"
                              " CASE WHEN sort_order = 0 THEN 0 ELSE abs(-9223372036854775807 - 1) END AS "
                              "sort_order FROM desks_stored;"));
    try {
        const QList<Desk> desks = db().loadDesks();
        ADD_FAILURE() << "read " << desks.size() << " desks without error";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::readFailed);
        EXPECT_EQ(error.userMessage(), QStringLiteral("Database read error: integer overflow"));
    }
}

}  // namespace
}  // namespace kaplo
