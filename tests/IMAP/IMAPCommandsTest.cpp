// The folder, message and IDLE commands of IMAPConnection against scripted transcripts: the exact
// command lines, and what each answer becomes.

#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <functional>

using kaplo::FolderRole;
using kaplo::IMAPConnection;
using kaplo::IMAPError;
using kaplo::IMAPFolderStatus;
using kaplo::IMAPIdleEvent;
using kaplo::IMAPMoveOutcome;
using kaplo::IMAPRemovalOutcome;
using kaplo::IMAPSecurityMode;
using kaplo::MailAuthMethod;
using kaplo::test::ScriptedServer;

namespace {

const QUuid kAccount = QUuid::fromString(QStringLiteral("{6A1C3B52-0F0E-4C7E-9D43-2B1F6C0A9E11}"));

// A transcript that signs in on a server announcing `capabilities`; the commands under test then start
// with tag A0002.
QStringList signedIn(const QString& capabilities, const QStringList& commands)
{
    return QStringList { "S: * OK [CAPABILITY IMAP4rev1 " + capabilities + "] ready",
        "C: A0001 LOGIN \"alice\" \"pw\"", "S: A0001 OK Logged in" }
    + commands;
}

struct Session {
    explicit Session(const QStringList& transcript)
        : server(transcript)
        , connection(QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, server.factory())
    {
        connection.connectAndAuthenticate(
            QStringLiteral("alice"), QStringLiteral("pw"), MailAuthMethod::password);
    }

    ScriptedServer server;
    IMAPConnection connection;
};

#define EXPECT_TRANSCRIPT_PLAYED(run)                                                                        \
    EXPECT_TRUE((run).server.finished()) << (run).server.remainingSteps().toStdString()

// The user-facing message of the IMAPError an operation throws, or "" when it succeeds.
QString failureOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const IMAPError& error) {
        return error.userMessage();
    }
    return {};
}

}  // namespace

TEST(IMAPFolderCommandsTest, ListKeepsTheFirstOfEachNameInFolderOrder)
{
    Session run(signedIn("",
        { "C: A0002 LIST \"\" \"*\"", "S: * LIST (\\HasNoChildren \\Trash) \"/\" Trash",
            "S: * LIST (\\HasNoChildren) \"/\" INBOX", "S: * LIST (\\HasNoChildren \\Archive) \"/\" Archive",
            "S: * LIST (\\HasNoChildren) \"/\" Work", "S: * LIST (\\HasNoChildren \\Sent) \"/\" Sent",
            "S: * LIST (\\HasNoChildren) \"/\" Inbox", "S: * LIST (\\Noselect) \"/\" INBOX",
            "S: * OK not a folder", "S: A0002 OK List completed" }));
    const QList<kaplo::MailboxFolder> folders = run.connection.listFolders(kAccount);
    QStringList names;
    for (const auto& folder : folders)
        names.append(folder.imapName);
    // "Inbox" is another name than "INBOX" (and an inbox by its name); the repeated "INBOX" is dropped.
    EXPECT_EQ(names.join(u','), "INBOX,Inbox,Sent,Archive,Trash,Work");
    EXPECT_EQ(folders.first().role, FolderRole::inbox);
    EXPECT_TRUE(folders.first().selectable);
    EXPECT_EQ(folders.first().accountID, kAccount);
    EXPECT_TRANSCRIPT_PLAYED(run);
}

TEST(IMAPFolderCommandsTest, StatusFillsWhatTheServerSent)
{
    struct Row {
        const char* name;
        QStringList answer;
        IMAPFolderStatus expected;
    };
    const Row rows[] = {
        { "all four counters",
            { "S: * STATUS \"Projects\" (MESSAGES 12 UNSEEN 3 UIDVALIDITY 99 UIDNEXT 40)", "S: A0002 OK" },
            { 12, 3, 99, 40 } },
        { "only MESSAGES and UIDNEXT", { "S: * STATUS Projects (MESSAGES 5 UIDNEXT 6)", "S: A0002 OK" },
            { 5, 0, 0, 6 } },
        { "no untagged answer at all", { "S: A0002 OK" }, { 0, 0, 0, 0 } },
        { "the first STATUS response decides, whatever mailbox it names",
            { "S: * STATUS Other (MESSAGES 1)", "S: * STATUS Projects (MESSAGES 2)", "S: A0002 OK" },
            { 1, 0, 0, 0 } },
        { "maildir-server-quirk: a name with spaces sent unquoted",
            { "S: * STATUS Old Projects 2025 (MESSAGES 7 UNSEEN 2 UIDVALIDITY 5 UIDNEXT 9)", "S: A0002 OK" },
            { 7, 2, 5, 9 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(signedIn("",
            QStringList { "C: A0002 STATUS \"Old Projects 2025\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)" }
                + row.answer));
        EXPECT_EQ(run.connection.fetchFolderStatus(QStringLiteral("Old Projects 2025")), row.expected);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPFolderCommandsTest, SelectAndExamineReadTheFolderNumbers)
{
    const QStringList answer { "S: * FLAGS (\\Answered \\Flagged \\Deleted \\Seen \\Draft)",
        "S: * 172 EXISTS", "S: * 1 RECENT", "S: * OK [UIDVALIDITY 777] UIDs valid",
        "S: * OK [UIDNEXT 418] Predicted next UID", "S: * OK [UNSEEN 3] first unseen", "S: * x EXISTS",
        "S: * OK [UIDVALIDITY] broken", "S: * OK [UIDNEXT 4294967296] too large" };
    for (const bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "EXAMINE" : "SELECT");
        Session run(signedIn("",
            QStringList { readOnly ? "C: A0002 EXAMINE \"INBOX\"" : "C: A0002 SELECT \"INBOX\"" } + answer
                + QStringList { "S: A0002 OK [READ-ONLY] done" }));
        const kaplo::IMAPFolderSelection selection
            = run.connection.selectFolder(QStringLiteral("INBOX"), readOnly);
        EXPECT_EQ(selection.mailbox, "INBOX");
        EXPECT_EQ(selection.exists, 172);
        EXPECT_EQ(selection.recent, 1);
        EXPECT_EQ(selection.uidValidity, 777u);
        EXPECT_EQ(selection.uidNext, 418u);
        // The READ-ONLY code of the tagged line is not among the untagged responses.
        EXPECT_EQ(selection.readOnly, readOnly);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("untagged READ-ONLY after SELECT");
        Session run(signedIn(
            "", { "C: A0002 SELECT \"Shared\"", "S: * OK [READ-ONLY] Mailbox is read-only", "S: A0002 OK" }));
        EXPECT_TRUE(run.connection.selectFolder(QStringLiteral("Shared"), false).readOnly);
    }
}

// Given what the client knew, a server with QRESYNC reports in its answer to EXAMINE what changed since,
// the ENABLE those parameters need sent in the same write; a server that announces QRESYNC but will not
// enable it gets a second EXAMINE with CONDSTORE; without QRESYNC the known state changes nothing.
TEST(IMAPFolderCommandsTest, ExamineWithAKnownStateAsksWhatChangedSince)
{
    const kaplo::IMAPKnownFolderState known { 777, 9000 };
    {
        SCOPED_TRACE("QRESYNC");
        Session run(signedIn("CONDSTORE QRESYNC",
            { "C: A0002 ENABLE QRESYNC", "C: A0003 EXAMINE \"INBOX\" (QRESYNC (777 9000))",
                "S: * ENABLED QRESYNC", "S: A0002 OK Enabled", "S: * 12 EXISTS",
                "S: * OK [UIDVALIDITY 777] ok", "S: * OK [HIGHESTMODSEQ 9012] ok",
                "S: * VANISHED (EARLIER) 3:5,9", "S: * 11 FETCH (UID 40 FLAGS (\\Seen) MODSEQ (9011))",
                "S: * 12 FETCH (UID 41 FLAGS () MODSEQ (9012))", "S: A0003 OK [READ-ONLY] done",
                "C: A0004 EXAMINE \"Sent\" (QRESYNC (777 9000))", "S: * OK [UIDVALIDITY 778] new",
                "S: * OK [HIGHESTMODSEQ 5] ok", "S: A0004 OK done" }));
        const kaplo::IMAPFolderSelection selection
            = run.connection.selectFolder(QStringLiteral("INBOX"), true, known);
        EXPECT_TRUE(selection.resynchronized);
        EXPECT_EQ(selection.highestModSeq, 9012);
        EXPECT_EQ(selection.vanished, QList<kaplo::IMAPUIDRange>({ { 3, 5 }, { 9, 9 } }));
        EXPECT_EQ(
            selection.changedFlags, (QHash<quint32, QList<QString>> { { 40, { "\\Seen" } }, { 41, {} } }));
        EXPECT_FALSE(run.connection.selectFolder(QStringLiteral("Sent"), true, known).resynchronized)
            << "a new validity: the parameters were ignored, and ENABLE is not sent twice";
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("QRESYNC announced, ENABLE refused");
        Session run(signedIn("CONDSTORE QRESYNC",
            { "C: A0002 ENABLE QRESYNC", "C: A0003 EXAMINE \"INBOX\" (QRESYNC (777 9000))",
                "S: A0002 NO Not now", "S: A0003 BAD QRESYNC not enabled",
                "C: A0004 EXAMINE \"INBOX\" (CONDSTORE)", "S: * OK [UIDVALIDITY 777] ok",
                "S: * OK [HIGHESTMODSEQ 9012] ok", "S: A0004 OK done" }));
        const kaplo::IMAPFolderSelection selection
            = run.connection.selectFolder(QStringLiteral("INBOX"), true, known);
        EXPECT_FALSE(selection.resynchronized);
        EXPECT_EQ(selection.highestModSeq, 9012);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("CONDSTORE alone");
        Session run(signedIn("CONDSTORE",
            { "C: A0002 EXAMINE \"INBOX\" (CONDSTORE)", "S: * OK [HIGHESTMODSEQ 9012] ok", "S: A0002 OK" }));
        EXPECT_FALSE(run.connection.selectFolder(QStringLiteral("INBOX"), true, known).resynchronized);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPFolderCommandsTest, MailboxNamesAreQuotedAndSentAsListed)
{
    Session run(signedIn("",
        { R"(C: A0002 SELECT "Projekte \"Q1\" \\ Ölkännchen")", "S: A0002 OK",
            "C: A0003 EXAMINE \"&AMQ-pfel\"",
            "S: A0003 NO [NONEXISTENT] Mailbox doesn't exist: &AMQ-pfel" }));
    EXPECT_EQ(failureOf([&] {
        run.connection.selectFolder(QStringLiteral(R"(Projekte "Q1" \ Ölkännchen)"), false);
    }),
        "");
    EXPECT_EQ(failureOf([&] { run.connection.selectFolder(QStringLiteral("&AMQ-pfel"), true); }),
        "IMAP command failed: NO [NONEXISTENT] Mailbox doesn't exist: &AMQ-pfel");
    EXPECT_TRANSCRIPT_PLAYED(run);
}

TEST(IMAPFolderCommandsTest, CommandsBeforeSignInAreRefused)
{
    ScriptedServer server({});
    IMAPConnection connection(
        QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, server.factory());
    const QString notConnected = IMAPError::notConnected().userMessage();
    EXPECT_EQ(failureOf([&] { (void)connection.listFolders(kAccount); }), notConnected);
    EXPECT_EQ(failureOf([&] { connection.appendMessage("x", "Sent", {}); }), notConnected);
    EXPECT_EQ(failureOf([&] { connection.startIdle(); }), notConnected);
    EXPECT_EQ(connection.waitForIdleEvent(1), std::nullopt);
    EXPECT_TRUE(connection.stopIdle().isEmpty());
}

TEST(IMAPMessageCommandsTest, SearchMergesEverySearchLineInOrder)
{
    struct Row {
        const char* name;
        QStringList answer;
        QList<quint32> expected;
    };
    const Row rows[] = {
        { "answer split over two lines", { "S: * SEARCH 9 3 17", "S: * SEARCH 4 3", "S: A0002 OK" },
            { 3, 3, 4, 9, 17 } },
        { "empty folder", { "S: * SEARCH", "S: A0002 OK" }, {} },
        { "no SEARCH line at all", { "S: A0002 OK" }, {} },
        { "tokens that are no UIDs are skipped",
            { "S: * search 5 x (MODSEQ 4) NIL 4294967296 +7 \"8\"", "S: * 3 EXISTS", "S: A0002 OK" },
            { 5, 7, 8 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(signedIn("", QStringList { "C: A0002 UID SEARCH ALL" } + row.answer));
        EXPECT_EQ(run.connection.searchAllUIDs(), row.expected);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

// Words of a search go as quoted strings while they are ASCII; a word beyond ASCII goes as a UTF-8
// literal under CHARSET UTF-8, in the same write where the server takes non-synchronising literals,
// else only after its go-ahead.
TEST(IMAPMessageCommandsTest, SearchWordsBeyondASCIIGoAsUTF8Literals)
{
    const QByteArray minutes = QStringLiteral("議事録").toUtf8();
    struct Row {
        const char* name;
        QString capabilities;
        QStringList words;
        QList<QByteArray> exchange;  // what the client sends, then what the server answers, in turn
        QList<quint32> expected;
        QString expectedFailure;
    };
    const Row rows[] = {
        { "ASCII words are quoted", "", { "pier", "a\"b\\c" },
            { "A0002 UID SEARCH TEXT \"pier\" TEXT \"a\\\"b\\\\c\"\r\n", "* SEARCH 9 4\r\nA0002 OK\r\n" },
            { 4, 9 }, "" },
        { "LITERAL+ in one write", "LITERAL+", { "pier", QStringLiteral("議事録") },
            { "A0002 UID SEARCH CHARSET UTF-8 TEXT \"pier\" TEXT {9+}\r\n" + minutes + "\r\n",
                "* SEARCH 7\r\nA0002 OK\r\n" },
            { 7 }, "" },
        { "LITERAL- in one write", "LITERAL-", { QStringLiteral("議事録") },
            { "A0002 UID SEARCH CHARSET UTF-8 TEXT {9+}\r\n" + minutes + "\r\n", "A0002 OK\r\n" }, {}, "" },
        { "without either, after the go-ahead", "", { QStringLiteral("議事録"), "pier" },
            { "A0002 UID SEARCH CHARSET UTF-8 TEXT {9}\r\n", "+ go ahead\r\n", minutes + " TEXT \"pier\"\r\n",
                "* SEARCH 3\r\nA0002 OK\r\n" },
            { 3 }, "" },
        { "charset refused", "", { QStringLiteral("議事録") },
            { "A0002 UID SEARCH CHARSET UTF-8 TEXT {9}\r\n", "A0002 NO [BADCHARSET (US-ASCII)] No\r\n" }, {},
            "IMAP command failed: NO [BADCHARSET (US-ASCII)] No" },
        { "no word sends nothing", "", {}, {}, {}, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(signedIn(row.capabilities, {}));
        for (qsizetype step = 0; step < row.exchange.size(); step += 2)
            run.server.clientSends(row.exchange.at(step)).serverSends(row.exchange.at(step + 1));
        QList<quint32> found;
        EXPECT_EQ(failureOf([&] { found = run.connection.searchUIDsContainingAll(row.words); }),
            row.expectedFailure);
        EXPECT_EQ(found, row.expected);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPMessageCommandsTest, FetchesSendCompressedUIDSets)
{
    const QString summaryItems = QStringLiteral(
        "(UID FLAGS INTERNALDATE RFC822.SIZE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE "
        "MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)");
    struct Row {
        QList<quint32> uids;
        QString set;
    };
    const Row rows[] = {
        { { 10, 11, 12, 15 }, "10:12,15" },
        { { 7, 3, 4, 5, 12, 10, 11, 3, 20 }, "3:5,7,10:12,20" },
        { { 1, 2, 3 }, "1:3" },
        { { 5, 5 }, "5" },
        { { 4294967295u }, "4294967295" },
        { { 9, 1 }, "1,9" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set.toStdString());
        Session run(signedIn("",
            { "C: A0002 UID FETCH " + row.set + " " + summaryItems, "S: A0002 OK",
                "C: A0003 UID FETCH " + row.set + " (UID FLAGS)", "S: A0003 OK" }));
        EXPECT_TRUE(run.connection.fetchSummaries(row.uids).isEmpty());
        EXPECT_TRUE(run.connection.fetchFlags(row.uids).isEmpty());
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("no UIDs: nothing is sent");
        Session run(signedIn("", {}));
        EXPECT_TRUE(run.connection.fetchSummaries({}).isEmpty());
        EXPECT_TRUE(run.connection.fetchFlags({}).isEmpty());
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPMessageCommandsTest, FetchResultsKeepTheServersOrderAndLastFlags)
{
    Session run(signedIn("",
        { "C: A0002 UID FETCH 4:5 (UID FLAGS)", "S: * 2 FETCH (UID 5 FLAGS (\\Seen))",
            "S: * 1 FETCH (FLAGS (\\Flagged))", "S: * 1 FETCH (UID 4 FLAGS ())",
            "S: * 2 FETCH (UID 5 FLAGS (\\Seen \\Answered))", "S: A0002 OK" }));
    const QHash<quint32, QList<QString>> flags = run.connection.fetchFlags({ 4, 5 });
    EXPECT_EQ(flags.size(), 2);
    EXPECT_EQ(flags.value(4), QList<QString>());
    EXPECT_EQ(flags.value(5), (QList<QString> { "\\Seen", "\\Answered" }));
    EXPECT_TRANSCRIPT_PLAYED(run);
}

// Two slices' commands are in flight at a time. Each slice gets the responses of its own UIDs, also
// from a server that runs both commands at once and completes the later one first, and the next slice's
// command leaves before a slice is handed over.
TEST(IMAPMessageCommandsTest, SummarySlicesArePipelinedAndToldApartByUID)
{
    const QString items = QStringLiteral(
        " (UID FLAGS INTERNALDATE RFC822.SIZE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE "
        "MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)");
    Session run(signedIn("",
        { "C: A0002 UID FETCH 8:9" + items, "C: A0003 UID FETCH 7" + items, "S: * 3 FETCH (UID 7 FLAGS ())",
            "S: * 5 FETCH (UID 9 FLAGS (\\Seen))", "S: * 1 FETCH (UID 1 FLAGS ())",
            "S: * 4 FETCH (UID 8 FLAGS ())", "S: A0003 OK", "S: A0002 OK", "C: A0004 UID FETCH 6" + items,
            "S: * 2 FETCH (UID 6 FLAGS ())", "S: A0004 OK" }));
    QList<QList<quint32>> taken;
    QStringList nextStepAtHandOver;
    run.connection.fetchSummarySlices(
        { { 9, 8 }, { 7 }, { 6 } }, [&](QList<kaplo::IMAPFetchedMessage>&& slice) {
            QList<quint32> uids;
            for (const kaplo::IMAPFetchedMessage& message : slice)
                uids.append(message.uid);
            taken.append(uids);
            nextStepAtHandOver.append(run.server.remainingSteps());
        });
    EXPECT_EQ(taken, (QList<QList<quint32>> { { 9, 8 }, { 7 }, { 6 } }));
    EXPECT_TRUE(nextStepAtHandOver.value(0).contains("UID 6 FLAGS"))
        << nextStepAtHandOver.value(0).toStdString()
        << ": the third command left before the first slice was handed over";
    EXPECT_TRANSCRIPT_PLAYED(run);
}

TEST(IMAPMessageCommandsTest, FullMessageComesFromTheMatchingRecordWithABody)
{
    const QByteArray message = "Subject: Hi\r\n\r\nHello\r\n";
    {
        Session run(signedIn("", { "C: A0002 UID FETCH 7 (UID FLAGS BODY.PEEK[])" }));
        run.server
            .serverSends("* 1 FETCH (UID 6 BODY[] {5}\r\nwrong)\r\n* 2 FETCH (UID 7 FLAGS (\\Seen))\r\n")
            .serverSends("* 2 FETCH (UID 7 BODY[] {" + QByteArray::number(message.size()) + "}\r\n" + message
                + ")\r\nA0002 OK\r\n");
        EXPECT_EQ(run.connection.fetchFullMessage(7), message);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        Session run(signedIn("",
            { "C: A0002 UID FETCH 7 (UID FLAGS BODY.PEEK[])", "S: * 2 FETCH (UID 7 FLAGS (\\Seen))",
                "S: A0002 OK" }));
        EXPECT_EQ(failureOf([&] { (void)run.connection.fetchFullMessage(7); }),
            "Unexpected server response: Message UID 7 returned no body data.");
    }
}

TEST(IMAPMessageCommandsTest, AppendWaitsForTheGoAheadBeforeSendingTheMessage)
{
    const QByteArray message(1234, 'm');
    struct Row {
        const char* name;
        QList<QString> flags;
        QString commandLine;
        QStringList answer;
        QString expectedFailure;
    };
    const Row rows[] = {
        { "with a flag", { "\\Seen" }, "C: A0002 APPEND \"Sent\" (\\Seen) {1234}",
            { "S: + Ready for literal data" }, "" },
        { "without flags", {}, "C: A0002 APPEND \"Sent\" {1234}", { "S: + OK" }, "" },
        { "refused before the message", { "\\Seen", "\\Flagged" },
            "C: A0002 APPEND \"Sent\" (\\Seen \\Flagged) {1234}",
            { "S: A0002 NO [OVERQUOTA] Quota exceeded" },
            "IMAP command failed: Server rejected APPEND: A0002 NO [OVERQUOTA] Quota exceeded" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(signedIn("", QStringList { row.commandLine } + row.answer));
        if (row.expectedFailure.isEmpty())
            run.server.clientSends(message + "\r\n")
                .serverSends("* 3 EXISTS\r\nA0002 OK [APPENDUID 1 9] Done\r\n");
        EXPECT_EQ(
            failureOf([&] { run.connection.appendMessage(message, QStringLiteral("Sent"), row.flags); }),
            row.expectedFailure);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("refused after the message");
        Session run(signedIn("", { "C: A0002 APPEND \"Gone\" {1234}", "S: + go" }));
        run.server.clientSends(message + "\r\n").serverSends("A0002 NO [TRYCREATE] No such mailbox\r\n");
        EXPECT_EQ(failureOf([&] { run.connection.appendMessage(message, QStringLiteral("Gone"), {}); }),
            "IMAP command failed: NO [TRYCREATE] No such mailbox");
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPMessageCommandsTest, SetFlagsSendsOneSilentStorePerDirection)
{
    Session run(signedIn("",
        { "C: A0002 UID STORE 42 +FLAGS.SILENT (\\Seen \\Flagged)", "S: A0002 OK",
            "C: A0003 UID STORE 42 -FLAGS.SILENT (\\Draft)", "S: A0003 OK",
            "C: A0004 UID STORE 43 -FLAGS.SILENT (\\Seen)", "S: A0004 OK",
            "C: A0005 UID STORE 44 +FLAGS.SILENT ($Work)", "S: A0005 NO read-only" }));
    run.connection.setFlags(42, { "\\Seen", "\\Flagged" }, { "\\Draft" });
    run.connection.setFlags(43, {}, { "\\Seen" });
    run.connection.setFlags(43, {}, {});
    EXPECT_EQ(failureOf([&] { run.connection.setFlags(44, { "$Work" }, { "\\Seen" }); }),
        "IMAP command failed: NO read-only");
    EXPECT_EQ(failureOf([&] { run.connection.setFlags(44, { "\\Seen)\r\nA0009 EXPUNGE" }, {}); }),
        "IMAP command failed: Text with a line break or NUL character cannot be sent to the server.");
    EXPECT_TRANSCRIPT_PLAYED(run);
}

TEST(IMAPMessageCommandsTest, MoveAndDeleteUseWhatTheServerOffers)
{
    using Outcome = IMAPMoveOutcome;
    constexpr auto removed = IMAPRemovalOutcome::removed;
    struct Row {
        const char* name;
        QString capabilities;
        std::function<Outcome(IMAPConnection&)> operation;
        QStringList commands;
        Outcome expected;
    };
    const auto move = [](IMAPConnection& connection) {
        return connection.moveMessage(8, QStringLiteral("Archive/2024"));
    };
    const auto erase = [](IMAPConnection& connection) {
        return Outcome { connection.deleteMessagePermanently(8), std::nullopt };
    };
    // The flags of a message that has only the server's own go nowhere.
    const QStringList copyAndMark { "C: A0002 UID COPY 8 \"Archive/2024\"",
        "S: A0002 OK [COPYUID 1 8 3] Done", "C: A0003 UID FETCH 8 (UID FLAGS)",
        "S: * 3 FETCH (UID 8 FLAGS (\\Recent))", "S: A0003 OK",
        "C: A0004 UID STORE 8 +FLAGS.SILENT (\\Deleted)", "S: A0004 OK" };
    const Row rows[] = {
        { "MOVE naming the copy before its expunge", "MOVE UIDPLUS", move,
            { "C: A0002 UID MOVE 8 \"Archive/2024\"", "S: * OK [COPYUID 1714 8 31] Moved UIDs.",
                "S: * 3 EXPUNGE", "S: A0002 OK Done" },
            { removed, 31 } },
        { "MOVE naming the copy in its completion", "MOVE UIDPLUS", move,
            { "C: A0002 UID MOVE 8 \"Archive/2024\"", "S: * 3 EXPUNGE",
                "S: A0002 OK [COPYUID 1714 8 32] Done" },
            { removed, 32 } },
        { "MOVE without UIDPLUS names nothing", "MOVE", move,
            { "C: A0002 UID MOVE 8 \"Archive/2024\"", "S: * 3 EXPUNGE", "S: A0002 OK Done" },
            { removed, std::nullopt } },
        { "a COPYUID of another message names nothing", "MOVE UIDPLUS", move,
            { "C: A0002 UID MOVE 8 \"Archive/2024\"", "S: * OK [COPYUID 1714 9 33] Moved", "S: * 3 EXPUNGE",
                "S: A0002 OK Done" },
            { removed, std::nullopt } },
        { "UIDPLUS without MOVE", "UIDPLUS", move,
            copyAndMark + QStringList { "C: A0005 UID EXPUNGE 8", "S: * 3 EXPUNGE", "S: A0005 OK" },
            { removed, 3 } },
        { "COPY that drops flags: the original's are set on the copy", "UIDPLUS", move,
            { "C: A0002 UID COPY 8 \"Archive/2024\"", "S: A0002 OK [COPYUID 1 8 3] Done",
                "C: A0003 UID FETCH 8 (UID FLAGS)",
                "S: * 3 FETCH (UID 8 FLAGS (\\Seen \\Recent \\Flagged $Project))", "S: A0003 OK",
                "C: A0004 UID STORE 8 +FLAGS.SILENT (\\Deleted)", "S: A0004 OK", "C: A0005 UID EXPUNGE 8",
                "S: * 3 EXPUNGE", "S: A0005 OK", "C: A0006 SELECT \"Archive/2024\"", "S: * 3 EXISTS",
                "S: A0006 OK [READ-WRITE] Done",
                "C: A0007 UID STORE 3 +FLAGS.SILENT (\\Seen \\Flagged $Project)", "S: A0007 OK" },
            { removed, 3 } },
        { "COPY naming no copy: its flags cannot be set", "", move,
            { "C: A0002 UID COPY 8 \"Archive/2024\"", "S: A0002 OK Done",
                "C: A0003 UID STORE 8 +FLAGS.SILENT (\\Deleted)", "S: A0003 OK",
                "C: A0004 UID SEARCH DELETED", "S: * SEARCH 8", "S: A0004 OK", "C: A0005 EXPUNGE",
                "S: * 3 EXPUNGE", "S: A0005 OK" },
            { removed, std::nullopt } },
        { "neither, and only this message is marked deleted", "", move,
            copyAndMark
                + QStringList { "C: A0005 UID SEARCH DELETED", "S: * SEARCH 8", "S: A0005 OK",
                    "C: A0006 EXPUNGE", "S: * 3 EXPUNGE", "S: A0006 OK" },
            { removed, 3 } },
        { "neither, and another client marked a message deleted", "", move,
            copyAndMark + QStringList { "C: A0005 UID SEARCH DELETED", "S: * SEARCH 2 8", "S: A0005 OK" },
            { IMAPRemovalOutcome::leftMarkedDeleted, 3 } },
        { "delete with UIDPLUS", "MOVE UIDPLUS", erase,
            { "C: A0002 UID STORE 8 +FLAGS.SILENT (\\Deleted)", "S: A0002 OK", "C: A0003 UID EXPUNGE 8",
                "S: A0003 OK" },
            { removed, std::nullopt } },
        { "delete without UIDPLUS beside other deleted messages", "MOVE", erase,
            { "C: A0002 UID STORE 8 +FLAGS.SILENT (\\Deleted)", "S: A0002 OK", "C: A0003 UID SEARCH DELETED",
                "S: * SEARCH 8 11", "S: A0003 OK" },
            { IMAPRemovalOutcome::leftMarkedDeleted, std::nullopt } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(signedIn(row.capabilities, row.commands));
        EXPECT_EQ(row.operation(run.connection), row.expected);
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("a refused COPY stops before anything is marked");
        Session run(signedIn("", { "C: A0002 UID COPY 8 \"Archive/2024\"", "S: A0002 NO [TRYCREATE] no" }));
        EXPECT_EQ(failureOf([&] { (void)move(run.connection); }), "IMAP command failed: NO [TRYCREATE] no");
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    {
        SCOPED_TRACE("the search by Message-ID quotes it");
        Session run(signedIn("",
            { "C: A0002 UID SEARCH HEADER Message-ID \"<a\\\"b@example.com>\"", "S: * SEARCH 4 12",
                "S: A0002 OK" }));
        EXPECT_EQ(run.connection.searchUIDsByMessageID(QStringLiteral("<a\"b@example.com>")),
            QList<quint32>({ 4, 12 }));
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPIdleCommandsTest, EachResponseWhileIdlingMapsToOneEvent)
{
    using Kind = IMAPIdleEvent::Kind;
    struct Row {
        QString line;
        std::optional<IMAPIdleEvent> expected;
    };
    const Row rows[] = {
        { "* 3 EXISTS", IMAPIdleEvent { Kind::exists, 3 } },
        { "* 2 EXPUNGE", IMAPIdleEvent { Kind::expunge, 2 } },
        { "* 4 FETCH (FLAGS (\\Seen))", IMAPIdleEvent { Kind::fetchChanged, 0 } },
        { "* BYE Autologout", IMAPIdleEvent { Kind::bye, 0 } },
        { "* 5 exists", IMAPIdleEvent { Kind::exists, 5 } },
        { "* OK Still here", std::nullopt },
        { "+ idling", std::nullopt },
        { "* x EXISTS", std::nullopt },
    };
    QStringList transcript { "C: A0002 IDLE", "S: + idling" };
    for (const Row& row : rows)
        transcript.append("S: " + row.line);
    transcript += QStringList { "C: DONE", "S: * 5 EXISTS", "S: * 2 FETCH (FLAGS ())",
        "S: A0002 OK IDLE terminated", "C: A0003 LOGOUT" };
    Session run(signedIn("IDLE", transcript));
    run.server.setChunkSize(7);
    run.connection.startIdle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        EXPECT_EQ(run.connection.waitForIdleEvent(240), row.expected);
    }
    // DONE; the late EXISTS and FETCH are read and discarded up to the completion, then LOGOUT, whose
    // answer is not awaited.
    run.connection.disconnect();
    EXPECT_TRANSCRIPT_PLAYED(run);
    EXPECT_EQ(run.connection.waitForIdleEvent(240), std::nullopt);
}

TEST(IMAPIdleCommandsTest, IdleEndsAtAnyCompletionAndRefusalsAreReported)
{
    {
        SCOPED_TRACE("IDLE refused");
        Session run(signedIn("", { "C: A0002 IDLE", "S: A0002 BAD Unknown command" }));
        EXPECT_EQ(failureOf([&] { run.connection.startIdle(); }),
            "IMAP command failed: Server rejected IDLE: A0002 BAD Unknown command");
        EXPECT_EQ(run.connection.waitForIdleEvent(240), std::nullopt) << "not idling: nothing is read";
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    for (const char* completion : { "A0012 NO whatever", "A0002 bad x" }) {
        SCOPED_TRACE(completion);
        Session run(signedIn("",
            { "C: A0002 IDLE", "S: + idling", "C: DONE", "S: + still", "S: * OK still here", "S: A0012",
                QStringLiteral("S: ") + completion }));
        run.connection.startIdle();
        EXPECT_TRUE(run.connection.stopIdle().isEmpty()) << "a keep-alive is no news";
        EXPECT_TRUE(run.connection.stopIdle().isEmpty()) << "no longer idling: nothing is read";
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

// A server that reports changes only when IDLE ends, or that found them just before DONE, says them
// between DONE and its completion, and never again.
TEST(IMAPIdleCommandsTest, NewsBeforeTheCompletionOfDoneIsReturned)
{
    Session run(signedIn("IDLE",
        { "C: A0002 IDLE", "S: + idling", "C: DONE", "S: * 3 EXPUNGE", "S: * 5 EXISTS", "S: * OK still here",
            "S: * 2 FETCH (FLAGS (\\Seen))", "S: A0002 OK IDLE terminated" }));
    run.server.setChunkSize(5);
    run.connection.startIdle();
    EXPECT_EQ(run.connection.stopIdle(),
        (QList<IMAPIdleEvent> { { IMAPIdleEvent::Kind::expunge, 3 }, { IMAPIdleEvent::Kind::exists, 5 },
            { IMAPIdleEvent::Kind::fetchChanged, 0 } }));
    EXPECT_TRANSCRIPT_PLAYED(run);
}

TEST(IMAPIdleCommandsTest, ReadFailuresWhileIdlingReachTheCaller)
{
    Session run(signedIn("", { "C: A0002 IDLE", "S: + idling", "S! silence" }));
    run.connection.startIdle();
    try {
        (void)run.connection.waitForIdleEvent(240);
        ADD_FAILURE() << "a silent server went unnoticed";
    } catch (const kaplo::SocketTransportError& error) {
        EXPECT_EQ(error.code(), kaplo::SocketTransportError::Code::timedOut);
    }
    EXPECT_EQ(run.server.receiveTimeouts().last(), 240);
}

TEST(IMAPIdleCommandsTest, AStopRequestEndsTheWaitWithoutLosingTheStream)
{
    // Every short receive of the stoppable wait finds a silent server until the stop is requested.
    Session run(signedIn("", { "C: A0002 IDLE", "S: + idling", "S! silence", "S! silence" }));
    run.server.serverSends("* 4 EXISTS\r\n");
    run.server.setChunkSize(3);
    run.connection.startIdle();
    std::stop_source stop;
    EXPECT_EQ(run.connection.waitForIdleEvent(240, stop.get_token()),
        (IMAPIdleEvent { IMAPIdleEvent::Kind::exists, 4 }));
    stop.request_stop();
    EXPECT_EQ(run.connection.waitForIdleEvent(240, stop.get_token()), std::nullopt);
    EXPECT_TRANSCRIPT_PLAYED(run);
}
