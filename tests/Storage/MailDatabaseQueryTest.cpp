/*
 * Checks what the mail cache gives back after mail has been written to it. The tests store
 * messages through MailDatabase's write calls, read them again as correspondence, folder or
 * conversation lists, and compare mostly the UIDs, in order. The fixture supplies a cache with two
 * accounts already saved, so a test body begins with its own messages. Where a state cannot come
 * from ordinary writes, such as a lost workflow row or an old schema version, the test makes it
 * with raw SQL through the probe; some then reopen the cache, because the repair or upgrade
 * happens on opening.
 */
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid accountA = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
// No test stores mail under this second account. It serves to show that a count for one account
// leaves out the INBOX of the other.
const QUuid accountB = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
const QString inbox = QStringLiteral("INBOX");

// Keeps the order of the list, so a comparison of the results checks the sorting as well as the
// selection. A UID is enough to name a message here because all stored mail shares one account and
// one folder.
QList<quint32> uids(const QList<EmailMessage>& messages)
{
    QList<quint32> result;
    for (const EmailMessage& message : messages)
        result.append(message.uid);
    return result;
}

// GoogleTest builds a new fixture object for each test, and with it a new cache_. That is why the
// tests can all number their messages from 1 and expect exact lists.
class MailDatabaseQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().saveAccount(fixtures::account(accountA));
        db().saveAccount(fixtures::account(accountB));
    }

    MailDatabase& db() { return cache_.database(); }
    SqlProbe& sql() { return cache_.sql(); }

    // Stores one INBOX message of account A with the given workflow placement.
    EmailMessage store(
        quint32 uid, qint64 date, const QString& subject, const CorrespondenceWorkflow& workflow)
    {
        EmailMessage message
            = fixtures::message(accountA, inbox, uid, subject, QStringLiteral("bob@example.com"), date);
        message.workflow = workflow;
        // The cabinet argument does not decide where these messages land, since each brings its
        // own workflow: the first test upserts UIDs 1 and 9 through here and still finds them in
        // reception.
        db().upsertMessages({ message }, CorrespondenceEnvironment::cabinet);
        // This is the message as it was built, not as read back, so it holds nothing the database
        // worked out while storing. Callers use it for its id().
        return message;
    }
    // Starts from the default workflow at a fixed time, so that two placements differ only in what
    // the caller passes. Leaving out the tray gives a row with no tray at all, which is not the
    // same as a row that names an In-tray.
    static CorrespondenceWorkflow placed(const QString& desk, CorrespondenceEnvironment environment,
        std::optional<QString> tray = std::nullopt, WorkflowStatus status = WorkflowStatus::actionRequired)
    {
        CorrespondenceWorkflow workflow = CorrespondenceWorkflow::makeDefault(at(1));
        workflow.deskID = desk;
        workflow.environment = environment;
        workflow.trayID = std::move(tray);
        workflow.status = status;
        return workflow;
    }

    TemporaryCache cache_;
};

TEST_F(MailDatabaseQueryTest, EveryCorrespondenceFilterNarrowsTheList)
{
    using Env = CorrespondenceEnvironment;
    // A desk other than the default one puts its own ID before its tray names, as in the
    // "::in_tray" value of UID 7 below. UID 6 sits on the same desk without a tray, so the two
    // rows test both ways of being in that In-tray.
    const QString desk = QStringLiteral("desk_7f3e9a12");
    store(1, 100, QStringLiteral("Reception mail"), placed("default", Env::reception));
    store(2, 200, QStringLiteral("No tray yet"), placed("default", Env::desk));
    store(3, 300, QStringLiteral("Invoice"), placed("default", Env::desk, QStringLiteral("invoice")));
    store(4, 400, QStringLiteral("Waiting"),
        placed("default", Env::desk, QStringLiteral("invoice"), WorkflowStatus::waitingOn));
    store(5, 500, QStringLiteral("Filed"), placed("default", Env::cabinet));
    store(6, 600, QStringLiteral("Other desk no tray"), placed(desk, Env::desk));
    store(7, 700, QStringLiteral("Other desk in tray"), placed(desk, Env::desk, desk + "::in_tray"));
    // These three fields are outside what placed() can set. Only this row changes them, so the
    // workspace, visibility and "assigned to me" filters must each give UID 8 alone.
    CorrespondenceWorkflow shared = placed("default", Env::desk, QStringLiteral("ticket"));
    shared.workspaceID = QStringLiteral("work");
    shared.visibility = CorrespondenceVisibility::sharedOnDesk;
    shared.responsibility = ResponsibilityScope::assignedToMe;
    store(8, 800, QStringLiteral("Shared"), shared);
    // Equal dates order by UID, higher first.
    store(9, 100, QStringLiteral("Same date as one"), placed("default", Env::reception));

    struct Case {
        const char* name;
        CorrespondenceQuery query;
        QList<quint32> expected;
    };
    // Lists run from the newest date down. An In-tray query matches rows that have no tray: with
    // the default desk and the desk environment only UID 2 fits, and without a desk UIDs 6, 5, 2,
    // 9 and 1 do, whatever their desk or environment. UID 7 stays out of that list because it
    // names the tray of its own desk. Asking for unassigned responsibility filters nothing, so UID
    // 8, which is assigned, still leads.
    const Case cases[] = {
        { "everything", {}, { 8, 7, 6, 5, 4, 3, 2, 9, 1 } },
        { "limit", { .limit = 3 }, { 8, 7, 6 } },
        { "desk", { .deskID = "default" }, { 8, 5, 4, 3, 2, 9, 1 } },
        { "reception", { .deskID = "default", .environment = Env::reception }, { 9, 1 } },
        { "in-tray takes rows without tray",
            { .deskID = "default", .environment = Env::desk, .trayID = "in_tray" }, { 2 } },
        { "in-tray without desk is the default one", { .trayID = "in_tray" }, { 6, 5, 2, 9, 1 } },
        { "in-tray of another desk", { .deskID = desk, .trayID = desk + "::in_tray" }, { 7, 6 } },
        { "status", { .status = WorkflowStatus::waitingOn }, { 4 } },
        { "workspace", { .workspaceID = "work" }, { 8 } },
        { "visibility", { .visibility = CorrespondenceVisibility::sharedOnDesk }, { 8 } },
        { "assigned to me", { .responsibility = ResponsibilityScope::assignedToMe }, { 8 } },
        { "everyone is no filter", { .responsibility = ResponsibilityScope::unassigned, .limit = 2 },
            { 8, 7 } },
    };
    // The trace puts the case name into a failure message, and EXPECT lets the remaining cases run
    // after one fails.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(uids(db().loadCorrespondence(row.query)), row.expected);
    }
}

TEST_F(MailDatabaseQueryTest, SearchMatchesWordPrefixesAndNeverTurnsUserTextIntoSyntax)
{
    // One workflow for all five messages, so that nothing but the search text can tell them apart.
    const auto workflow = placed("default", CorrespondenceEnvironment::reception);
    store(1, 100, QStringLiteral("Invoice 2024-17 for March"), workflow);
    store(2, 200, QStringLiteral("Holiday booking"), workflow);
    // This subject and the next hold the words and the quote that a full-text query language would
    // read as operators. A search that passed them on unescaped would fail or match something
    // else.
    store(3, 300, QStringLiteral("Terms AND conditions OR NOT"), workflow);
    store(4, 400, QStringLiteral("He said \"hello\" NEAR the door"), workflow);
    store(5, 500, QStringLiteral("Réunion à Zürich"), workflow);

    // The two lists have an expectation each because they differ for one input: text with nothing
    // but punctuation.
    struct Case {
        const char* name;
        QString search;
        QList<quint32> correspondence;
        QList<quint32> folder;
    };
    // Words are matched without regard to case, from their beginning, and all of them must be
    // present. "2024-17" becomes the two words 2024 and 17, both in UID 1. Blank text counts as no
    // search in both lists, but "-- !!" leaves the correspondence list whole and empties the
    // folder list. "subject:holiday" would find UID 2 if it were read as a column filter; as plain
    // text it also asks for the word "subject" and finds nothing.
    const Case cases[] = {
        { "prefix", "inv", { 1 }, { 1 } },
        { "every word must match", "invoice march", { 1 }, { 1 } },
        { "digits split at punctuation", "2024-17", { 1 }, { 1 } },
        { "one word missing", "invoice holiday", {}, {} },
        { "only spaces is no search", "   \n", { 5, 4, 3, 2, 1 }, { 5, 4, 3, 2, 1 } },
        { "only punctuation", "-- !!", { 5, 4, 3, 2, 1 }, {} },
        { "capital operators are words", "AND OR", { 3 }, { 3 } },
        { "NOT alone", "NOT", { 3 }, { 3 } },
        { "NEAR and a stray quote", "\"hello NEAR", { 4 }, { 4 } },
        { "unbalanced parenthesis and star", "(terms* ^conditions", { 3 }, { 3 } },
        { "column filter syntax is text", "subject:holiday", {}, {} },
        { "accented letters", "zürich", { 5 }, { 5 } },
        { "sender", "bob", { 5, 4, 3, 2, 1 }, { 5, 4, 3, 2, 1 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(uids(db().loadCorrespondence({ .searchQuery = row.search })), row.correspondence);
        // The limit of 50 is well above the five stored messages, so it cannot hide a wrong match.
        EXPECT_EQ(uids(db().loadMessages(accountA, inbox, MessageFilter::all, row.search, 50)), row.folder);
    }
}

// Chinese and Japanese write no spaces and Korean joins particles to its words: a word is found
// inside its run of characters, in any of the three scripts and beside Latin letters, and only
// where its characters stand side by side in that order.
TEST_F(MailDatabaseQueryTest, SearchFindsChineseJapaneseAndKoreanWordsInsideTheirRuns)
{
    const auto workflow = placed("default", CorrespondenceEnvironment::reception);
    store(1, 100, QStringLiteral("会議の議事録を送ります"), workflow);
    store(2, 200, QStringLiteral("发布计划已更新"), workflow);
    store(3, 300, QStringLiteral("주간 회의록을 공유합니다"), workflow);
    store(4, 400, QStringLiteral("Q3レポートdraft for 東京"), workflow);
    // A message in Latin letters only, to show that the handling of the other scripts leaves
    // ordinary word and prefix search as it was.
    store(5, 500, QStringLiteral("Weekly report"), workflow);

    struct Case {
        const char* name;
        QString search;
        QList<quint32> found;
    };
    // UID 1 contains both characters of "録議", but never in that order, so it must not match. "京"
    // is the last character of its run, with none after it to form a pair, and must still be
    // found. "draft" follows the Katakana without a space, so the change of script has to act as a
    // word boundary there. "q3 東京" needs both words and ignores the case of the Q.
    const Case cases[] = {
        { "Japanese word inside a sentence", "議事録", { 1 } },
        { "Japanese word's first pair", "議事", { 1 } },
        { "one character inside a run", "議", { 1 } },
        { "a pair across a particle", "録を", { 1 } },
        { "one character ending a run", "京", { 4 } },
        { "Chinese word inside its run", "计划", { 2 } },
        { "Chinese whole run", "发布计划", { 2 } },
        { "simplified characters are other characters", "议事录", {} },
        { "characters in another order", "録議", {} },
        { "Korean word with its particle", "회의록", { 3 } },
        { "Korean word standing alone", "주간", { 3 } },
        { "Katakana between Latin letters", "レポート", { 4 } },
        { "Latin letters beside Katakana", "draft", { 4 } },
        { "Latin and Kanji together", "q3 東京", { 4 } },
        { "Latin words unchanged", "report", { 5 } },
        { "Latin prefix unchanged", "rep", { 5 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(uids(db().loadCorrespondence({ .searchQuery = row.search })), row.found);
        EXPECT_EQ(uids(db().loadMessages(accountA, inbox, MessageFilter::all, row.search, 50)), row.found);
    }
}

// A short page of a broad list is found by walking the messages in date order, a long one by
// sorting the candidates; both must give the same messages in the same order.
TEST_F(MailDatabaseQueryTest, ShortAndLongPagesAgree)
{
    using Env = CorrespondenceEnvironment;
    QList<EmailMessage> batch;
    // Every third subject has "rare" and every seventh has "y" instead of "x", which gives 120
    // messages with "common", 40 with "rare" and 17 with "y". The integer division in the date
    // puts up to four neighbours on one date: UIDs 116 to 119 share 1029, so the first page of
    // four, 120 to 117, ends in the middle of a group of equal dates.
    for (quint32 uid = 1; uid <= 120; ++uid) {
        const QString subject
            = QStringLiteral("%1 %2").arg(uid % 3 ? "common" : "common rare").arg(uid % 7 ? "x" : "y");
        // Dates repeat, so that the UID decides between equal dates.
        EmailMessage message = fixtures::message(
            accountA, inbox, uid, subject, QStringLiteral("bob@example.com"), 1000 + uid / 4);
        // The test for 10 comes first, so UID 20 goes to the desk although 4 divides it too. This
        // leaves 12 messages on the desk, 24 in reception and 84 in the cabinet, a mix of broad
        // and narrow lists.
        message.workflow.environment = uid % 10 == 0 ? Env::desk
            : uid % 4 == 0                           ? Env::reception
                                                     : Env::cabinet;
        batch.append(message);
    }
    db().upsertMessages(batch, Env::cabinet);

    // By their subjects, the last query fits UID 84 alone: it is a multiple of 3, 7 and 4 but not
    // of 10. That covers a page that cannot be filled however far the walk goes.
    const CorrespondenceQuery queries[] = {
        { .deskID = "default" },
        { .deskID = "default", .environment = Env::cabinet },
        { .deskID = "default", .environment = Env::reception },
        { .deskID = "default", .environment = Env::desk },
        { .searchQuery = "common" },
        { .searchQuery = "rare" },
        { .searchQuery = "y" },
        { .environment = Env::cabinet, .searchQuery = "common" },
        { .environment = Env::desk, .searchQuery = "common" },
        { .environment = Env::reception, .searchQuery = "rare y" },
    };
    int queryNumber = 0;
    for (const CorrespondenceQuery& longPage : queries) {
        SCOPED_TRACE(++queryNumber);
        CorrespondenceQuery shortPage = longPage;
        shortPage.limit = 4;
        CorrespondenceQuery everything = longPage;
        // More than the 120 stored messages, so this list is complete and can serve as the
        // reference for the short one.
        everything.limit = 1000;
        // mid() returns what there is when fewer than four messages match, so narrow queries are
        // compared just as strictly.
        EXPECT_EQ(
            uids(db().loadCorrespondence(shortPage)), uids(db().loadCorrespondence(everything)).mid(0, 4));
        // The folder list takes only the search text from the query. For the queries without one,
        // this compares the first page of the plain folder.
        const QList<quint32> folderPage
            = uids(db().loadMessages(accountA, inbox, MessageFilter::all, longPage.searchQuery, 4));
        EXPECT_EQ(folderPage,
            uids(db().loadMessages(accountA, inbox, MessageFilter::all, longPage.searchQuery, 1000))
                .mid(0, 4));
    }
}

// The tray and status lists walk the workflow rows in their messages' date order: every write that
// dates a message or moves its row keeps the row's date with it.
TEST_F(MailDatabaseQueryTest, TrayAndStatusListsFollowEveryWriteOfTheirMessages)
{
    using Env = CorrespondenceEnvironment;
    const auto invoice = placed("default", Env::desk, QStringLiteral("invoice"));
    store(1, 100, QStringLiteral("One"), invoice);
    // Kept for its id(), which rekeyMessage needs after the message has been stored under UID 2.
    const EmailMessage moved = store(2, 200, QStringLiteral("Two"), invoice);
    store(3, 300, QStringLiteral("Three"), invoice);
    store(4, 400, QStringLiteral("Four"), invoice);
    const EmailMessage unrouted = store(5, 500, QStringLiteral("Five"), placed("default", Env::reception));
    // Shares date 400 with UID 4 to test the order between equal dates, and has another status so
    // that the status filter has something to leave out.
    store(6, 400, QStringLiteral("Six, same date as four"),
        placed("default", Env::desk, QStringLiteral("invoice"), WorkflowStatus::waitingOn));

    // Synced again with another date; its workflow row stays as it was.
    db().upsertMessages({ fixtures::message(accountA, inbox, 1, QStringLiteral("One"),
                            QStringLiteral("bob@example.com"), 900) },
        Env::reception);
    // The local copy takes the UID the server gave it.
    ASSERT_TRUE(db().rekeyMessage(moved.id(), inbox, 20));
    // A row changed by hand, and a row that went missing: the next open gives it back as a Reception
    // item, which a workflow change then moves.
    sql().exec(QStringLiteral("UPDATE correspondence_meta SET message_date = 0 WHERE message_id LIKE '%::3';"
                              "DELETE FROM correspondence_meta WHERE message_id LIKE '%::5';"));
    // Opening has to come before updateWorkflow, as it is what gives UID 5 its row back. It also
    // has to restore the date of UID 3, which the SQL above set to 0.
    cache_.open();
    db().updateWorkflow(unrouted.id(), invoice);

    // IS NOT also counts a row whose date is NULL, which a plain <> would pass over. The join sees
    // only messages that have a workflow row; a missing row shows up in the lists below instead.
    EXPECT_EQ(sql().value(QStringLiteral("SELECT COUNT(*) FROM correspondence_meta cm JOIN messages m"
                                         " ON m.id = cm.message_id WHERE cm.message_date IS NOT m.date")),
        0);
    struct Case {
        const char* name;
        CorrespondenceQuery query;
        QList<quint32> expected;
    };
    // After the writes the dates are 900 for UID 1, 500 for 5, 400 for 6 and 4, 300 for 3 and 200
    // for 20, the former UID 2. With the status filter UID 6 drops out, and the limit of 4 must
    // still be filled, by 1, 5, 4 and 3: the limit counts matches, not rows walked.
    const Case cases[] = {
        { "tray", { .deskID = "default", .environment = Env::desk, .trayID = "invoice" },
            { 1, 5, 6, 4, 3, 20 } },
        { "tray, first page",
            { .deskID = "default", .environment = Env::desk, .trayID = "invoice", .limit = 3 }, { 1, 5, 6 } },
        { "tray and status",
            { .deskID = "default",
                .environment = Env::desk,
                .trayID = "invoice",
                .status = WorkflowStatus::actionRequired,
                .limit = 4 },
            { 1, 5, 4, 3 } },
        { "status", { .deskID = "default", .environment = Env::desk, .status = WorkflowStatus::waitingOn },
            { 6 } },
        { "other desk", { .deskID = "desk_1", .environment = Env::desk, .trayID = "invoice" }, {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(uids(db().loadCorrespondence(row.query)), row.expected);
    }
}

TEST_F(MailDatabaseQueryTest, FolderListShowsMessagesWithoutAWorkflowRowAndFilters)
{
    const auto workflow = placed("default", CorrespondenceEnvironment::reception);
    store(1, 100, QStringLiteral("Read"), workflow);
    store(2, 200, QStringLiteral("Unread flagged"), workflow);
    db().updateFlags(
        accountA, inbox, { { 1, { QStringLiteral("\\Seen") } }, { 2, { QStringLiteral("\\Flagged") } } });
    // The cache is not reopened after this, because opening would give the row back and the test
    // would lose its subject.
    sql().exec(QStringLiteral("DELETE FROM correspondence_meta WHERE message_id LIKE '%::1';"));

    EXPECT_EQ(uids(db().loadMessages(accountA, inbox, MessageFilter::all, QString(), 50)),
        QList<quint32>({ 2, 1 }));
    EXPECT_EQ(uids(db().loadMessages(accountA, inbox, MessageFilter::unread, QString(), 50)),
        QList<quint32>({ 2 }));
    EXPECT_EQ(uids(db().loadMessages(accountA, inbox, MessageFilter::flagged, QString(), 50)),
        QList<quint32>({ 2 }));
    // A folder without messages gives an empty list.
    EXPECT_EQ(uids(db().loadMessages(accountA, QStringLiteral("Sent"), MessageFilter::all, QString(), 50)),
        QList<quint32>());
    // The correspondence list depends on the workflow row, so UID 1 is gone here although the
    // folder list above still shows it.
    EXPECT_EQ(uids(db().loadCorrespondence({})), QList<quint32>({ 2 }));
    // The last entry is UID 1, the older of the two. Without a row its workflow is the default
    // one, timed by the message's own date of 100 rather than by the current time.
    EXPECT_EQ(db().loadMessages(accountA, inbox, MessageFilter::all, QString(), 50).last().workflow,
        CorrespondenceWorkflow::makeDefault(at(100)));
    EXPECT_EQ(db().unreadCount(accountA, inbox), 1);
    EXPECT_EQ(db().unreadCount(accountB, inbox), 0);
}

TEST_F(MailDatabaseQueryTest, StoredValuesThatAreNoRecordValueReadAsDefaults)
{
    store(1, 100, QStringLiteral("Odd row"), placed("default", CorrespondenceEnvironment::desk));
    // The UPDATE has no WHERE and the INSERTs select from messages, which is exact only because
    // the test stores a single message. The first attachment records a size of 3 but holds an
    // empty blob, the second has one byte of data.
    sql().exec(QStringLiteral(
        "UPDATE correspondence_meta SET environment = 'archive', visibility = 'Shared', status = 'Deferred',"
        " responsibility = 'mine';"
        "INSERT INTO attachments (id, message_id, filename, mime_type, size_bytes, is_inline, data)"
        " SELECT 'a1', id, 'report.pdf', 'application/pdf', 3, 0, x'' FROM messages;"
        "INSERT INTO attachments (id, message_id, filename, mime_type, size_bytes, is_inline, data)"
        " SELECT 'a2', id, 'logo.png', 'image/png', 3, 1, x'01' FROM messages;"));

    // value(0) yields a default message when the list is empty, so a missing row shows up as
    // failed expectations and not as an access out of range.
    const EmailMessage listed = db().loadCorrespondence({}).value(0);
    // The row was stored on the desk, so reception here shows that an unknown value falls back to
    // the default and not to what was there before.
    EXPECT_EQ(listed.workflow.environment, CorrespondenceEnvironment::reception);
    EXPECT_EQ(listed.workflow.visibility, CorrespondenceVisibility::privateOnly);
    EXPECT_EQ(listed.workflow.status, WorkflowStatus::actionRequired);
    EXPECT_EQ(listed.workflow.responsibility, ResponsibilityScope::unassigned);
    // The attachment rows were added by SQL, behind the message's back. The list does not report
    // them; loadMessageDetail below reads them and finds both.
    EXPECT_FALSE(listed.hasAttachments);
    EXPECT_TRUE(listed.attachments.isEmpty());

    const std::optional<EmailMessage> detail = db().loadMessageDetail(listed.id());
    // ASSERT ends the test here if there is no detail, since the lines below dereference it.
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->hasAttachments);
    ASSERT_EQ(detail->attachments.size(), 2);
    // Looked up by ID, so that the test does not depend on the order in which attachments are
    // returned.
    const auto pdf = std::find_if(detail->attachments.cbegin(), detail->attachments.cend(),
        [](const EmailAttachment& attachment) { return attachment.id == "a1"; });
    ASSERT_NE(pdf, detail->attachments.cend());
    // An empty blob reads as no data at all, which keeps an attachment whose content is not stored
    // apart from one that has bytes.
    EXPECT_EQ(pdf->data, std::nullopt);
    EXPECT_EQ(db().loadMessageDetail(QStringLiteral("missing::INBOX::1")), std::nullopt);
}

// A conversation is what the headers link, in whatever order its messages arrive, and the same
// when an older cache works it out again from its stored rows; the subject links only a reply
// without those headers to mail between the same people.
TEST_F(MailDatabaseQueryTest, ConversationsFollowTheirHeaders)
{
    struct Mail {
        const char* id;
        const char* inReplyTo;
        QStringList references;
        const char* subject;
        const char* from;
        const char* to = "ann@example.com";
    };
    struct Case {
        const char* name;
        QList<Mail> arrivals;
        QList<QList<int>> conversations;  // indexes into arrivals
    };
    // In the joined chains "a" never arrives, yet "c" names it and "b", and is itself the parent
    // of "d", so its arrival must merge two conversations that already exist. Without headers,
    // "Re: Lunch" from ann to bob joins bob's mail to ann, while the same subject from cy stays
    // alone. The repeated invoice notice has the same sender and subject, but is no reply and
    // stays separate.
    const Case cases[] = {
        { "References chain",
            { { "a", "", {}, "Plan", "bob@x.org" },
                { "b", "a", { "a" }, "Re: Plan", "ann@example.com", "bob@x.org" },
                { "c", "b", { "a", "b" }, "Re: Plan", "bob@x.org" } },
            { { 0, 1, 2 } } },
        { "reply without In-Reply-To",
            { { "a", "", {}, "Plan", "bob@x.org" }, { "b", "", { "a" }, "Re: Plan", "cy@x.org" } },
            { { 0, 1 } } },
        { "client that drops References",
            { { "a", "", {}, "Plan", "bob@x.org" }, { "b", "a", {}, "Re: Plan", "cy@x.org" },
                { "c", "b", {}, "Re: Plan", "dee@x.org" } },
            { { 0, 1, 2 } } },
        { "replies before what they answer",
            { { "c", "b", {}, "Re: Plan", "dee@x.org" }, { "b", "a", {}, "Re: Plan", "cy@x.org" },
                { "a", "", {}, "Plan", "bob@x.org" } },
            { { 0, 1, 2 } } },
        { "two chains joined by a later reply",
            { { "b", "a", {}, "Re: Plan", "cy@x.org" }, { "d", "c", {}, "Re: Plan", "cy@x.org" },
                { "c", "", { "a", "b" }, "Re: Plan", "bob@x.org" } },
            { { 0, 1, 2 } } },
        { "same subject from unrelated senders",
            { { "a", "", {}, "Quarterly report", "bob@x.org" },
                { "b", "", {}, "Quarterly report", "cy@y.org" },
                { "c", "", {}, "Re: Quarterly report", "dee@z.org" } },
            { { 0 }, { 1 }, { 2 } } },
        { "the same notice every month",
            { { "a", "", {}, "Your invoice", "shop@x.org" }, { "b", "", {}, "Your invoice", "shop@x.org" } },
            { { 0 }, { 1 } } },
        { "reply without any header between the same people",
            { { "a", "", {}, "Lunch", "bob@x.org" },
                { "b", "", {}, "Re: Lunch", "ann@example.com", "bob@x.org" },
                { "c", "", {}, "Re: Lunch", "cy@x.org" } },
            { { 0, 1 }, { 2 } } },
    };

    // Runs on across the cases, so that no two of them share a UID in the one INBOX.
    quint32 nextUID = 1;
    struct Stored {
        QList<EmailMessage> messages;
        QList<QList<int>> conversations;
        const char* name;
    };
    QList<Stored> stored;
    for (const Case& row : cases) {
        // Each case has ids and subjects of its own, so that the cases never link.
        const QString tag = QString::number(nextUID);
        Stored entry { {}, row.conversations, row.name };
        for (const Mail& mail : row.arrivals) {
            const auto id
                = [&](const char* local) { return QStringLiteral("<%1.%2@x.org>").arg(local, tag); };
            const quint32 uid = nextUID++;
            // The UID is also the date, so later arrivals have later dates, even where a reply
            // comes in before the mail it answers.
            EmailMessage message = fixtures::message(accountA, inbox, uid,
                QString::fromUtf8(mail.subject) + QLatin1Char(' ') + tag, QString::fromUtf8(mail.from), uid);
            message.to = { EmailAddress::make(std::nullopt, QString::fromUtf8(mail.to)) };
            message.messageID = id(mail.id);
            if (*mail.inReplyTo)
                message.inReplyTo = id(mail.inReplyTo);
            for (const QString& reference : mail.references)
                message.references.append(id(reference.toUtf8().constData()));
            // Each arrives in a batch of its own, as mail does over time.
            db().upsertMessages({ message }, CorrespondenceEnvironment::reception);
            // The copy kept is the one built here, without any conversation the database assigned,
            // so the same entries can be used for the lookup before and after the upgrade.
            entry.messages.append(message);
        }
        stored.append(entry);
    }

    // Looks up each conversation from its first listed message. A link too many or too few changes
    // the members found, and both sides are sorted because only membership matters here.
    const auto check = [&](const char* when) {
        for (const Stored& entry : std::as_const(stored)) {
            SCOPED_TRACE(std::string(entry.name) + ", " + when);
            QList<QList<quint32>> expected;
            for (const QList<int>& conversation : entry.conversations) {
                QList<quint32> members;
                for (const int index : conversation)
                    members.append(entry.messages.at(index).uid);
                std::sort(members.begin(), members.end());
                expected.append(members);
            }
            QList<QList<quint32>> found;
            for (const QList<int>& conversation : entry.conversations) {
                QList<quint32> members
                    = uids(db().loadThreadMessages(entry.messages.at(conversation.first())));
                std::sort(members.begin(), members.end());
                found.append(members);
            }
            EXPECT_EQ(found, expected);
        }
    };
    check("as stored");
    // An older cache grouped by subject; its upgrade links the stored rows by their headers.
    cache_.close();
    // With one thread_id on all rows, a reopening that did not link them again would return the
    // mail of all cases as a single conversation. The lowered user_version is what makes the next
    // opening treat the cache as an older one.
    cache_.sql().exec(
        QStringLiteral("UPDATE messages SET thread_id = 'subj::plan'; PRAGMA user_version = 8;"));
    cache_.open();
    check("after the upgrade");
}

TEST_F(MailDatabaseQueryTest, ALongConversationGivesItsFiftyOldest)
{
    QList<EmailMessage> batch;
    // Dates fall as UIDs rise: UID 1 has 999 and UID 60 has 940, so the oldest message is the one
    // with the highest UID.
    for (quint32 uid = 1; uid <= 60; ++uid) {
        EmailMessage message = fixtures::message(
            accountA, inbox, uid, QStringLiteral("Standup"), QStringLiteral("bob@example.com"), 1000 - uid);
        // Set by hand, so that all sixty messages share a conversation without any reply headers.
        message.threadID = QStringLiteral("standup");
        batch.append(message);
    }
    db().upsertMessages(batch, CorrespondenceEnvironment::reception);
    const QList<EmailMessage> thread = db().loadThreadMessages(batch.first());
    // The fifty oldest run from UID 60 down to UID 11, oldest first. The message asked about, UID
    // 1, is the newest and falls outside them. ASSERT also guards first() and last() against an
    // empty list.
    ASSERT_EQ(thread.size(), 50);
    EXPECT_EQ(thread.first().uid, 60u);
    EXPECT_EQ(thread.last().uid, 11u);
}

}  // namespace
}  // namespace kaplo
