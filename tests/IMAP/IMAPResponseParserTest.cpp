#include "IMAP/IMAPParser.h"
#include "IMAPTestSupport.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace imaptest;

const QUuid accountID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

// The tokens of every response in the wire bytes (each response ends with CR LF).
QList<QList<IMAPToken>> responsesOf(const QByteArray& wire)
{
    IMAPStreamBuffer buffer;
    QList<QList<IMAPToken>> responses;
    for (const IMAPResponseFrame& frame : framesOf(buffer, wire, Chunking::whole))
        responses.append(IMAPTokenizer::tokenize(frame));
    return responses;
}

QList<IMAPToken> tokensOf(const QByteArray& line)
{
    return responsesOf(line + "\r\n").value(0);
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// MARK: - LIST

struct ListRow {
    const char* name;
    QByteArray line;
    QString displayName;
    std::optional<QString> delimiter;
    FolderRole role;
    bool selectable;
};

TEST(IMAPResponseParserTest, ListLinesGiveFoldersWithRoles)
{
    const ListRow rows[] = {
        { "inbox-by-name", R"(* LIST (\HasNoChildren) "/" INBOX)", "Inbox", "/", FolderRole::inbox, true },
        { "inbox-by-name-any-case", R"(* LIST () "/" "inBox")", "Inbox", "/", FolderRole::inbox, true },
        { "sent-by-attribute", R"(* LIST (\HasNoChildren \Sent) "/" "Mail/Sent Mail")", "Sent Mail", "/",
            FolderRole::sent, true },
        { "sent-by-leaf-name", R"(* LIST (\HasNoChildren) "/" "Mail/Sent Mail")", "Sent Mail", "/",
            FolderRole::sent, true },
        { "noselect-parent", R"(* LIST (\Noselect \HasChildren) "/" Mail)", "Mail", "/", FolderRole::custom,
            false },
        { "nonexistent-any-case", R"(* LIST (\NonExistent) "/" Gone)", "Gone", "/", FolderRole::custom,
            false },
        // Cyrus's layout, without special-use attributes: the leaf by the server's own delimiter.
        { "dot-delimiter-drafts", R"(* LIST (\HasNoChildren) "." INBOX.Drafts)", "Drafts", ".",
            FolderRole::drafts, true },
        { "dot-delimiter-trash", R"(* LIST (\HasNoChildren) "." INBOX.Trash)", "Trash", ".",
            FolderRole::trash, true },
        { "dot-delimiter-sent", R"(* LIST () "." INBOX.Sent)", "Sent", ".", FolderRole::sent, true },
        { "dot-delimiter-archive", R"(* LIST () "." INBOX.Archive)", "Archive", ".", FolderRole::archive,
            true },
        { "dot-delimiter-junk", R"(* LIST () "." INBOX.Junk)", "Junk", ".", FolderRole::spam, true },
        { "dot-delimiter-deleted-items", R"(* LIST () "." "INBOX.Deleted Items")", "Deleted Items", ".",
            FolderRole::trash, true },
        { "dot-delimiter-sent-items-two-levels-down", R"(* LIST () "." "INBOX.Old.Sent Items")", "Sent Items",
            ".", FolderRole::sent, true },
        { "dot-delimiter-slash-is-part-of-the-name", R"(* LIST () "." "INBOX.a/Trash")", "a/Trash", ".",
            FolderRole::custom, true },
        { "dot-delimiter-with-special-use", R"(* LIST (\Drafts) "." INBOX.Drafts)", "Drafts", ".",
            FolderRole::drafts, true },
        { "modified-utf7-name", R"(* LIST () "/" Entw&APw-rfe)", "Entwürfe", "/", FolderRole::custom, true },
        { "nil-delimiter", R"(* LIST () NIL "Archive/2024")", "Archive/2024", std::nullopt,
            FolderRole::custom, true },
        { "nil-delimiter-flat-trash", R"(* LIST () NIL Trash)", "Trash", std::nullopt, FolderRole::trash,
            true },
        { "nil-delimiter-slash-is-part-of-the-name", R"(* LIST () NIL "Mail/Trash")", "Mail/Trash",
            std::nullopt, FolderRole::custom, true },
        { "trailing-delimiter-keeps-whole-name", R"(* LIST () "/" "Projects/")", "Projects/", "/",
            FolderRole::custom, true },
        { "gmail-all-mail", R"(* LIST (\All \HasNoChildren) "/" "[Gmail]/All Mail")", "All Mail", "/",
            FolderRole::archive, true },
        { "inbox-attribute-wins", R"(* LIST (\Inbox \Trash) "/" Posteingang)", "Inbox", "/",
            FolderRole::inbox, true },
        { "keyword-any-case", R"(* list (\junk) "/" Bulk)", "Bulk", "/", FolderRole::spam, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto folder = IMAPResponseParser::parseListLine(tokensOf(row.line), accountID);
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->accountID, accountID);
        EXPECT_EQ(folder->displayName, row.displayName);
        EXPECT_EQ(folder->delimiter, row.delimiter);
        EXPECT_EQ(folder->role, row.role);
        EXPECT_EQ(folder->selectable, row.selectable);
        EXPECT_EQ(folder->uidValidity, 0u);
        EXPECT_EQ(folder->totalCount, 0);
    }
}

TEST(IMAPResponseParserTest, ListKeepsTheRawNameAndAttributesAsSent)
{
    const auto folder = IMAPResponseParser::parseListLine(
        responsesOf("* LIST (\\HasNoChildren \\Sent NIL (x)) \"/\" {12}\r\nEntw&APw-rfe\r\n").value(0),
        accountID);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->imapName, "Entw&APw-rfe");
    EXPECT_EQ(folder->displayName, "Entwürfe");
    EXPECT_EQ(folder->attributes, (QList<QString> { "\\HasNoChildren", "\\Sent" }));
    EXPECT_EQ(folder->role, FolderRole::sent);
}

TEST(IMAPResponseParserTest, ListLinesOfOtherShapesGiveNoFolder)
{
    for (const QByteArray line : { R"(* LIST () "/" "")", R"(* LIST () "/")", R"(* LSUB () "/" INBOX)",
             R"(* LIST \Noselect "/" INBOX)", R"(+ LIST () "/" INBOX)", R"(* STATUS INBOX (MESSAGES 1))" }) {
        SCOPED_TRACE(line.constData());
        EXPECT_EQ(IMAPResponseParser::parseListLine(tokensOf(line), accountID), std::nullopt);
    }
}

TEST(IMAPResponseParserTest, DovecotFolderList)
{
    struct Expected {
        QString imapName;
        QString displayName;
        FolderRole role;
        bool selectable;
    };
    const QList<Expected> expected = {
        { "Lists", "Lists", FolderRole::custom, false },
        { "Lists/IMAP", "IMAP", FolderRole::custom, true },
        { "Tom &- Jerry", "Tom & Jerry", FolderRole::custom, true },
        { "Work", "Work", FolderRole::custom, false },
        { "Work/Projects", "Projects", FolderRole::custom, true },
        { "Entw&APw-rfe", "Entwürfe", FolderRole::custom, true },
        { "Drafts", "Drafts", FolderRole::drafts, true },
        { "Sent", "Sent", FolderRole::sent, true },
        { "Trash", "Trash", FolderRole::trash, true },
        { "Junk", "Junk", FolderRole::spam, true },
        { "Archive", "Archive", FolderRole::archive, true },
        { "INBOX", "Inbox", FolderRole::inbox, true },
    };
    QList<MailboxFolder> folders;
    for (const auto& tokens : responsesOf(readFixture("dovecot-list.txt"))) {
        if (auto folder = IMAPResponseParser::parseListLine(tokens, accountID))
            folders.append(*folder);
    }
    ASSERT_EQ(folders.size(), expected.size());
    for (qsizetype i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(expected[i].imapName.toStdString());
        EXPECT_EQ(folders[i].imapName, expected[i].imapName);
        EXPECT_EQ(folders[i].displayName, expected[i].displayName);
        EXPECT_EQ(folders[i].role, expected[i].role);
        EXPECT_EQ(folders[i].selectable, expected[i].selectable);
        EXPECT_EQ(folders[i].delimiter, "/");
    }
}

TEST(IMAPResponseParserTest, FolderRoleFromLeafNames)
{
    // Under the slash delimiter; the others are the LIST rows' to show.
    const struct {
        QString name;
        FolderRole role;
    } rows[] = {
        { "Sent Items", FolderRole::sent },
        { "Mail/sent messages", FolderRole::sent },
        { "Draft", FolderRole::drafts },
        { "Deleted Items", FolderRole::trash },
        { "Bin", FolderRole::trash },
        { "Junk E-mail", FolderRole::spam },
        { "Bulk Mail", FolderRole::spam },
        { "[Gmail]/Starred", FolderRole::flagged },
        { "a//Archive//", FolderRole::archive },
        { "Lists/INBOX", FolderRole::inbox },
        { "INBOX.Sent", FolderRole::custom },
        { "Sent Mail Old", FolderRole::custom },
        { "/", FolderRole::custom },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(IMAPResponseParser::inferFolderRole({}, row.name, "/"), row.role);
    }
    EXPECT_EQ(IMAPResponseParser::inferFolderRole({ "\\flagged", "\\sent" }, "x", "/"), FolderRole::sent);
}

// MARK: - STATUS

TEST(IMAPResponseParserTest, StatusLines)
{
    using Status = std::optional<IMAPStatusResponse>;
    const struct {
        const char* name;
        QByteArray line;
        Status status;
    } rows[] = {
        { "all-four", "* STATUS INBOX (MESSAGES 12 UNSEEN 3 UIDVALIDITY 9 UIDNEXT 77)",
            IMAPStatusResponse { "INBOX", 12, 3, 9u, 77u } },
        { "missing-value-is-ignored", "* STATUS INBOX (MESSAGES 12 UNSEEN)",
            IMAPStatusResponse { "INBOX", 12, {}, {}, {} } },
        { "later-pair-replaces", "* status \"Sent Items\" (uidnext 5 UIDNEXT x SIZE 900 MESSAGES 2)",
            IMAPStatusResponse { "Sent Items", 2, {}, {}, {} } },
        { "name-stays-encoded", "* STATUS Entw&APw-rfe ()",
            IMAPStatusResponse { "Entw&APw-rfe", {}, {}, {}, {} } },
        { "uidvalidity-beyond-32-bits", "* STATUS INBOX (UIDVALIDITY 4294967296)",
            IMAPStatusResponse { "INBOX", {}, {}, {}, {} } },
        { "maildir-server-unquoted-name-with-spaces", "* STATUS Old  Projects 2025 (MESSAGES 7 UIDNEXT 9)",
            IMAPStatusResponse { "Old Projects 2025", 7, {}, {}, 9u } },
        { "no-list", "* STATUS INBOX MESSAGES", std::nullopt },
        { "no-name", "* STATUS (MESSAGES 1)", std::nullopt },
        { "nil-name", "* STATUS NIL (MESSAGES 1)", std::nullopt },
        { "other-response", "* LIST () \"/\" INBOX", std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IMAPResponseParser::parseStatusLine(tokensOf(row.line)), row.status);
    }
}

TEST(IMAPResponseParserTest, DovecotStatus)
{
    const auto responses = responsesOf(readFixture("dovecot-status-inbox.txt"));
    ASSERT_EQ(responses.size(), 2);
    EXPECT_EQ(IMAPResponseParser::parseStatusLine(responses[0]),
        (IMAPStatusResponse { "INBOX", 5, 3, 1797403490u, 6u }));
    EXPECT_EQ(IMAPResponseParser::parseStatusLine(responses[1]), std::nullopt);
}

// MARK: - FETCH

TEST(IMAPResponseParserTest, FetchLines)
{
    const auto fetched = [](const QByteArray& wire) {
        return IMAPResponseParser::parseFetchLine(responsesOf(wire).value(0));
    };
    IMAPFetchedMessage flagsOnly;
    flagsOnly.uid = 42;
    flagsOnly.sequenceNumber = 7;
    flagsOnly.flags = { "\\Seen" };
    EXPECT_EQ(fetched("* 7 FETCH (FLAGS (\\Seen) UID 42)\r\n"), flagsOnly);
    // Keywords are upper-cased as text, where a dotless i becomes I.
    EXPECT_EQ(fetched("* 7 FETCH (FLAGS (\\Seen) U\xC4\xB1"
                      "D 42)\r\n"),
        flagsOnly);
    EXPECT_EQ(fetched("* 7 FETCH (FLAGS (\\Seen))\r\n"), std::nullopt);
    EXPECT_EQ(fetched("* 7 FETCH (UID x FLAGS (\\Seen))\r\n"), std::nullopt);
    EXPECT_EQ(fetched("* x FETCH (UID 1)\r\n"), std::nullopt);
    EXPECT_EQ(fetched("* 7 EXISTS\r\n"), std::nullopt);

    const auto full = fetched("* 3 fetch (uid 9 RFC822.SIZE big INTERNALDATE \"yesterday\" FLAGS \\Seen "
                              "body[] {5}\r\nHello BODY[HEADER.FIELDS (SUBJECT)] {4}\r\nS: x BODY[1]<0> NIL "
                              "BODY[TEXT]<0> \"text\" RFC822 NIL)\r\n");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->uid, 9u);
    EXPECT_EQ(full->sequenceNumber, 3);
    EXPECT_EQ(full->sizeBytes, 0);
    EXPECT_EQ(full->internalDate, std::nullopt);
    EXPECT_TRUE(full->flags.isEmpty());
    EXPECT_EQ(full->fullBodyData, std::nullopt);  // the later RFC822 NIL replaced BODY[]
    EXPECT_EQ(full->headerData, QByteArray("S: x"));
    EXPECT_EQ(full->previewData, QByteArray("text"));
}

TEST(IMAPResponseParserTest, DovecotFetchSummaries)
{
    QList<IMAPFetchedMessage> messages;
    for (const auto& tokens : responsesOf(readFixture("dovecot-fetch-summaries.txt"))) {
        if (auto message = IMAPResponseParser::parseFetchLine(tokens))
            messages.append(*message);
    }
    ASSERT_EQ(messages.size(), 5);
    const struct {
        QList<QString> flags;
        QDateTime internalDate;
        qint64 size;
        qsizetype previewSize;
        bool hasAttachments;
        QByteArray subject;
    } expected[] = {
        { { "\\Seen", "\\Recent" }, utc(2024, 7, 7, 7, 5, 0), 341, 54, false,
            "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?= aus Berlin" },
        { { "\\Recent" }, utc(2024, 7, 8, 10, 0, 0), 1580, 1200, true, "Subject: Invoice INV-2024-0042" },
        { { "\\Flagged", "\\Recent" }, utc(2024, 7, 9, 15, 30, 0), 753, 520, false,
            "Subject: Our summer newsletter" },
        { { "\\Answered", "\\Seen", "\\Recent", "$Forwarded" }, utc(2024, 7, 10, 15, 45, 12), 491, 203, false,
            "Subject: Meeting notes" },
        { { "\\Recent" }, utc(2024, 7, 11, 7, 0, 0), 1906, 1200, false,
            "Subject: Fwd: Invoice INV-2024-0042" },
    };
    for (qsizetype i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const IMAPFetchedMessage& message = messages[i];
        EXPECT_EQ(message.uid, quint32(i + 1));
        EXPECT_EQ(message.sequenceNumber, i + 1);
        EXPECT_EQ(message.flags, expected[i].flags);
        EXPECT_EQ(message.internalDate, expected[i].internalDate);
        EXPECT_EQ(message.sizeBytes, expected[i].size);
        ASSERT_TRUE(message.headerData && message.previewData);
        EXPECT_TRUE(message.headerData->contains(expected[i].subject + "\r\n"));
        EXPECT_TRUE(message.headerData->endsWith("\r\n\r\n"));
        EXPECT_EQ(message.previewData->size(), expected[i].previewSize);
        EXPECT_EQ(message.fullBodyData, std::nullopt);
        EXPECT_EQ(message.hasAttachmentsFromStructure, expected[i].hasAttachments);
    }
}

TEST(IMAPResponseParserTest, DovecotFetchFullMessage)
{
    const auto responses = responsesOf(readFixture("dovecot-fetch-full.txt"));
    ASSERT_FALSE(responses.isEmpty());
    const auto message = IMAPResponseParser::parseFetchLine(responses[0]);
    ASSERT_TRUE(message && message->fullBodyData);
    EXPECT_EQ(message->uid, 2u);
    EXPECT_EQ(message->fullBodyData->size(), 1580);
    EXPECT_TRUE(message->fullBodyData->startsWith("From: Billing <billing@shop.example>\r\n"));
    EXPECT_TRUE(message->fullBodyData->endsWith("--mixed--\r\n"));
}

TEST(IMAPResponseParserTest, AttachmentHintFromBodyStructure)
{
    const struct {
        const char* name;
        QByteArray structure;
        bool hasAttachments;
    } rows[] = {
        { "text-with-attachment-disposition",
            R"(("text" "plain" ("name" "a.txt") NIL NIL "7bit" 5 1 NIL ("attachment" ("filename" "a.txt")) NIL))",
            false },
        { "pdf-with-name-and-nil-id", R"(("application" "pdf" ("NAME" "a.pdf") NIL NIL "base64" 100))",
            true },
        { "pdf-with-filename-and-empty-id",
            R"(("application" "pdf" ("filename" "a.pdf") "" NIL "base64" 100))", true },
        { "part-of-exactly-three-items", R"(("application" "pdf" ("name" "a.pdf")))", true },
        { "png-with-name-and-content-id", R"(("image" "png" ("name" "logo.png") "<logo@x>" NIL "base64" 94))",
            false },
        { "png-with-content-id-and-attachment-disposition",
            R"(("image" "png" NIL "<logo@x>" NIL "base64" 94 NIL ("ATTACHMENT" NIL) NIL NIL))", true },
        { "octet-stream-without-name-or-disposition",
            R"(("application" "octet-stream" NIL NIL NIL "base64" 9))", false },
        { "disposition-list-first-item-list-is-passed-over",
            R"(("application" "zip" ("x" "y") NIL NIL "base64" 9 NIL (("attachment") NIL) NIL NIL))", false },
        { "mixed-with-pdf-attachment-second",
            R"((("text" "plain" NIL NIL NIL "7bit" 5 1)("application" "pdf" NIL NIL NIL "base64" 100 NIL ("attachment" NIL) NIL NIL) "mixed"))",
            true },
        { "alternative-of-text-parts",
            R"((("text" "plain" NIL NIL NIL "7bit" 5 1)("text" "html" NIL NIL NIL "7bit" 5 1) "alternative"))",
            false },
        { "children-after-the-subtype-do-not-count",
            R"((("text" "plain" NIL NIL NIL "7bit" 5 1) "mixed" ("application" "pdf" ("name" "a.pdf"))))",
            false },
        { "multipart-given-as-text", R"(("multipart" "mixed" ("name" "a")))", false },
        { "not-a-list", "NIL", false },
        { "empty-list", "()", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto message = IMAPResponseParser::parseFetchLine(
            tokensOf("* 1 FETCH (UID 1 BODYSTRUCTURE " + row.structure + ")"));
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->hasAttachmentsFromStructure, row.hasAttachments);
    }
}

// MARK: - INTERNALDATE

TEST(IMAPResponseParserTest, InternalDates)
{
    const struct {
        QString text;
        std::optional<QDateTime> date;
    } rows[] = {
        { " 7-Jul-2024 09:05:00 +0200", utc(2024, 7, 7, 7, 5, 0) },
        { "07-Jul-2024 09:05:00 +0200", utc(2024, 7, 7, 7, 5, 0) },
        { "\t31-dec-2023 23:30:00 -0700\t", utc(2024, 1, 1, 6, 30, 0) },
        { "29-Feb-2024 00:00:00 +0000", utc(2024, 2, 29, 0, 0, 0) },
        { "29-Feb-2023 00:00:00 +0000", std::nullopt },
        { "7-Jul-2024 24:00:00 +0000", std::nullopt },
        { "7-Juli-2024 09:05:00 +0200", std::nullopt },
        { "2024-07-07T09:05:00Z", std::nullopt },
        { "7-Jul-2024 09:05:00", std::nullopt },
        { "7-Jul-2024 09:05:00 +0200 x", std::nullopt },
        { "7-Jul-24 09:05:00 +0200", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(IMAPResponseParser::parseInternalDate(row.text), row.date);
    }
}

// MARK: - Condition responses, counts, capabilities, searches and IDLE events

// The code as the text of its name and arguments, for compact rows ("UIDNEXT 418").
QString codeText(const IMAPConditionResponse& response)
{
    QStringList pieces { response.code };
    for (const IMAPToken& argument : response.codeArguments)
        pieces.append(argument.stringValue().value_or(QStringLiteral("(...)")));
    return pieces.join(u' ');
}

TEST(IMAPResponseParserTest, ConditionResponsesWithTheirCodes)
{
    using Condition = IMAPConditionResponse::Condition;
    const struct {
        QByteArray line;
        std::optional<Condition> condition;
        QString tag;
        QString code;
    } rows[] = {
        { "A0001 OK LOGIN completed", Condition::ok, "A0001", "" },
        { "a7 no [AUTHENTICATIONFAILED] Authentication failed.", Condition::no, "a7",
            "AUTHENTICATIONFAILED" },
        { "A0002 BAD Error in IMAP command", Condition::bad, "A0002", "" },
        { "* OK [UIDNEXT 418] Predicted next UID", Condition::ok, "*", "UIDNEXT 418" },
        { "* ok [uidvalidity 3857529045] UIDs valid", Condition::ok, "*", "UIDVALIDITY 3857529045" },
        { "* OK [READ-ONLY] Read-only mailbox", Condition::ok, "*", "READ-ONLY" },
        { "* OK [PERMANENTFLAGS (\\Deleted \\Seen \\*)] Limited", Condition::ok, "*",
            "PERMANENTFLAGS (...)" },
        { "A0003 OK [COPYUID 38505 304,319:320 3956:3958] Done", Condition::ok, "A0003",
            "COPYUID 38505 304,319:320 3956:3958" },
        { "* PREAUTH IMAP4rev1 server logged in as Smith", Condition::preauth, "*", "" },
        { "* BYE Autologout; idle for too long", Condition::bye, "*", "" },
        { "* OK [ALERT", Condition::ok, "*", "" },
        { "* 23 EXISTS", std::nullopt, "", "" },
        { "+ Ready for literal data", std::nullopt, "", "" },
        { "* OKAY then", std::nullopt, "", "" },
        { "", std::nullopt, "", "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        const auto response = IMAPResponseParser::parseConditionResponse(tokensOf(row.line));
        ASSERT_EQ(response.has_value(), row.condition.has_value());
        if (!response)
            continue;
        EXPECT_EQ(response->condition, *row.condition);
        EXPECT_EQ(response->tag, row.tag);
        EXPECT_EQ(codeText(*response), row.code);
    }
}

TEST(IMAPResponseParserTest, CopiedUIDNamesOnlyTheCopyOfTheMessageMoved)
{
    const auto copied = [](const QByteArray& line, quint32 source) {
        return IMAPResponseParser::copiedUID(
            *IMAPResponseParser::parseConditionResponse(tokensOf(line)), source);
    };
    EXPECT_EQ(copied("A1 OK [COPYUID 38505 304 3956] Moved", 304), 3956u);
    EXPECT_EQ(copied("* OK [copyuid 1 7 9] Moved", 7), 9u);
    EXPECT_EQ(copied("A1 OK [COPYUID 38505 304 3956] Moved", 305), std::nullopt);
    EXPECT_EQ(copied("A1 OK [COPYUID 38505 304:305 3956:3957] Moved", 304), std::nullopt);
    EXPECT_EQ(copied("A1 OK [COPYUID 38505 304 0] Moved", 304), std::nullopt);
    EXPECT_EQ(copied("A1 OK [APPENDUID 38505 304] Done", 304), std::nullopt);
}

TEST(IMAPResponseParserTest, CountsCapabilitiesSearchesAndIdleEvents)
{
    using Kind = IMAPIdleEvent::Kind;
    EXPECT_EQ(IMAPResponseParser::parseNumberedResponse(tokensOf("* 23 exists")),
        (IMAPNumberedResponse { 23, QStringLiteral("EXISTS") }));
    EXPECT_EQ(IMAPResponseParser::parseNumberedResponse(tokensOf("* OK 23 EXISTS")), std::nullopt);

    EXPECT_EQ(IMAPResponseParser::parseCapabilities(tokensOf("* CAPABILITY IMAP4rev1 idle Move")),
        QStringList({ "IMAP4REV1", "IDLE", "MOVE" }));
    EXPECT_EQ(IMAPResponseParser::parseCapabilities(
                  tokensOf("* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=PLAIN] Dovecot ready.")),
        QStringList({ "IMAP4REV1", "SASL-IR", "AUTH=PLAIN" }));
    EXPECT_EQ(IMAPResponseParser::parseCapabilities(tokensOf("A1 OK [CAPABILITY IDLE] Logged in")),
        QStringList({ "IDLE" }));
    EXPECT_EQ(
        IMAPResponseParser::parseCapabilities(tokensOf("* OK Dovecot says CAPABILITY IDLE")), std::nullopt);

    EXPECT_EQ(
        IMAPResponseParser::parseSearchLine(tokensOf("* SEARCH 2 84 882")), QList<quint32>({ 2, 84, 882 }));
    EXPECT_EQ(IMAPResponseParser::parseSearchLine(tokensOf("* search")), QList<quint32>());
    EXPECT_EQ(IMAPResponseParser::parseSearchLine(tokensOf("* 3 EXISTS")), std::nullopt);

    const struct {
        QByteArray line;
        std::optional<IMAPVanishedResponse> vanished;
    } vanishedRows[] = {
        { "* VANISHED (EARLIER) 41,43:116,4294967295",
            IMAPVanishedResponse { true, { { 41, 41 }, { 43, 116 }, { 4294967295u, 4294967295u } } } },
        { "* vanished 9:7", IMAPVanishedResponse { false, { { 7, 9 } } } },
        { "* VANISHED (EARLIER) 4294967296", std::nullopt },
        { "* VANISHED (EARLIER) 3:*", std::nullopt },
        { "* VANISHED 0:4", std::nullopt },
        { "* VANISHED 1:2:3", std::nullopt },
        { "* VANISHED 1,,2", std::nullopt },
        { "* VANISHED (EARLIER)", std::nullopt },
        { "* 3 EXPUNGE", std::nullopt },
    };
    for (const auto& row : vanishedRows) {
        SCOPED_TRACE(row.line.toStdString());
        EXPECT_EQ(IMAPResponseParser::parseVanishedLine(tokensOf(row.line)), row.vanished);
    }

    const struct {
        QByteArray line;
        std::optional<IMAPIdleEvent> event;
    } idleRows[] = {
        { "* 24 EXISTS", IMAPIdleEvent { Kind::exists, 24 } },
        { "* 3 Expunge", IMAPIdleEvent { Kind::expunge, 3 } },
        { "* 7 FETCH (FLAGS (\\Seen))", IMAPIdleEvent { Kind::fetchChanged, 0 } },
        { "* BYE Server shutting down", IMAPIdleEvent { Kind::bye, 0 } },
        { "* 2 RECENT", std::nullopt },
        { "* OK Still here, no FETCH and no BYE", std::nullopt },
        { "* x EXISTS", std::nullopt },
        { "A0009 BYE", std::nullopt },
    };
    for (const auto& row : idleRows) {
        SCOPED_TRACE(row.line.toStdString());
        EXPECT_EQ(IMAPResponseParser::parseIdleEvent(tokensOf(row.line)), row.event);
    }
    EXPECT_TRUE(IMAPResponseParser::isContinuationRequest(tokensOf("+ idling")));
    EXPECT_TRUE(IMAPResponseParser::isContinuationRequest(tokensOf("+")));
    EXPECT_FALSE(IMAPResponseParser::isContinuationRequest(tokensOf("* OK +")));
}

}  // namespace
}  // namespace kaplo
