// How the sync service turns a fetched summary or a parsed whole message into a cached message, and
// how it guesses a preview from the first bytes of a message's text.

#include "IMAP/IMAPSyncService_p.h"

#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace kaplo {
namespace {

using SyncMessages::buildSummaryMessage;
using SyncMessages::makeFastPreviewSnippet;
using SyncMessages::mergeFullBody;
using SyncMessages::nextRotationSlice;
using SyncMessages::withFlag;

// The preview is guessed from raw bytes without knowing the part's type or encoding. A leading
// boundary line is skipped up to the first blank line, then the text is treated either as HTML or
// as quoted-printable, not both, and at last the white space is folded and the length capped.
TEST(SyncMessagesTest, FastSnippetSkipsAPartHeaderAndDecodesOneGuessedEncoding)
{
    // 300 characters exceed the cap of 220, so the expected result is 220 of them plus the
    // ellipsis, 221 in all.
    const QString longText = QString(300, u'x');
    struct Row {
        const char* name;
        QString preview;
        QString expected;
    };
    // Quoted-printable is decoded on evidence: an escape with upper-case digits such as =3D, or a
    // soft line break. Text with "=3d" alone is left as it is, since an equals sign may be
    // ordinary text. In "<div>a=3Db</div>" the tags decide first, so the escape survives as
    // "a=3Db".
    const Row rows[] = {
        { "empty peek", "", "" },
        { "plain text keeps its words, spaces folded", "Hello   there,\r\nsee you", "Hello there, see you" },
        { "peek of a multipart: boundary line and part header skipped",
            "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nShort sentence.", "Short sentence." },
        { "pieces after the header block are joined with a space",
            "--b1\r\nContent-Type: text/plain\r\n\r\nFirst\r\n\r\nSecond", "First Second" },
        { "boundary without a blank line: used whole", "--b1\r\nContent-Type: text/plain",
            "--b1 Content-Type: text/plain" },
        { "paragraph tags in capitals are still HTML", "<P>Hello <B>there</B></P>", "Hello there" },
        { "HTML that also looks quoted-printable is only stripped", "<div>a=3Db</div>", "a=3Db" },
        { "quoted-printable with upper-case escapes is decoded", "price =3D 5 caf=C3=A9",
            QStringLiteral("price = 5 caf\u00e9") },
        { "lower-case hexadecimal in every escape is not decoded", "price =3d 5 caf=c3=a9",
            "price =3d 5 caf=c3=a9" },
        { "a soft line break alone is enough", "wrapped=\r\nline", "wrappedline" },
        { "an undecodable byte reads as U+FFFD", "a=3D=FF", QStringLiteral("a=\ufffd") },
        { "longer than 220 characters ends in an ellipsis", longText, QString(220, u'x') + QChar(u'\u2026') },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(makeFastPreviewSnippet(row.preview), row.expected);
    }
}

// The baseline for the summary tests, which copy it and change single fields. Its internal date
// (May 2024) differs from its Date header (June 2025), so an assertion on the date shows which of
// the two was used.
IMAPFetchedMessage fetchedSummary()
{
    IMAPFetchedMessage fetched;
    fetched.uid = 42;
    fetched.internalDate = QDateTime(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc());
    fetched.sizeBytes = 4321;
    fetched.headerData = QByteArray("Subject: Invoice 7\r\n"
                                    "From: =?UTF-8?B?SsO8cmdlbg==?= <j@example.de>\r\n"
                                    "To: a@example.com\r\n"
                                    "Date: Tue, 3 Jun 2025 10:00:00 +0200\r\n"
                                    "Message-ID: <m1@example.de>\r\n"
                                    "References: <root@example.de> <p@example.de>\r\n");
    // The literal is split after \xac because a hexadecimal escape takes in all hexadecimal digits
    // that follow, and "\xac120" would be read as one escape too large for a char.
    fetched.previewData = QByteArray("Please pay \xe2\x82\xac"
                                     "120.00 for invoice 7.");
    return fetched;
}

// Headers, preview and account settings meet in one message here: the desk and the visibility come
// from the account, the environment from the argument, and the amount from the preview text.
TEST(SyncMessagesTest, SummaryCarriesHeadersFlagsAndAProposedWorkflow)
{
    IMAPAccount account = fixtures::account(QUuid::createUuid(), QStringLiteral("desk-9"));
    account.defaultIncomingVisibility = CorrespondenceVisibility::sharedOnDesk;
    const EmailMessage message
        = buildSummaryMessage(fetchedSummary(), account, "INBOX", CorrespondenceEnvironment::cabinet);

    // The identifier is derived from account, folder and UID, so building the same message again
    // gives the same key.
    EXPECT_EQ(message.id(), messageKey(account.id, "INBOX", 42));
    EXPECT_EQ(message.subject, "Invoice 7");
    EXPECT_EQ(message.from.value(0).name, QStringLiteral("J\u00fcrgen"));
    // 10:00 at +0200 is 08:00 UTC. The Date header wins over the internal date, which lies a year
    // earlier.
    EXPECT_EQ(message.date, QDateTime(QDate(2025, 6, 3), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(message.threadID, "<root@example.de>");
    EXPECT_EQ(message.snippet, QStringLiteral("Please pay \u20ac120.00 for invoice 7."));
    EXPECT_EQ(message.sizeBytes, 4321);
    // A summary has no body yet: textBody is unset rather than empty, and bodyLoaded stays false
    // until a full message is merged.
    EXPECT_FALSE(message.bodyLoaded);
    EXPECT_FALSE(message.textBody);
    EXPECT_TRUE(message.rawHeaders->startsWith("Subject: Invoice 7\r\n"));
    EXPECT_EQ(message.workflow.deskID, "desk-9");
    EXPECT_EQ(message.workflow.environment, CorrespondenceEnvironment::cabinet);
    EXPECT_EQ(message.workflow.status, WorkflowStatus::actionRequired);
    EXPECT_EQ(message.workflow.visibility, CorrespondenceVisibility::sharedOnDesk);
    // The workflow is stamped with the message's own date, not with the time of the build.
    EXPECT_EQ(message.workflow.updatedAt, message.date);
    EXPECT_EQ(message.workflow.extractedAmount, QStringLiteral("\u20ac120.00")) << "found in the snippet";
}

// The three marks are derived from system flags, whose leading backslash is part of the name.
// "\SEEN" therefore marks the message as read, while the keyword "Seen" does not, whatever its
// letter case.
TEST(SyncMessagesTest, SummaryMarksFollowTheFlagsInAnyLetterCase)
{
    struct Row {
        const char* name;
        QList<QString> flags;
        bool read, flagged, answered;
    };
    const Row rows[] = {
        { "no flags: unread", {}, false, false, false },
        { "seen and answered in odd case with a keyword", { "\\SEEN", "\\answered", "$Label1" }, true, false,
            true },
        { "flagged alone", { "\\Flagged" }, false, true, false },
        { "a keyword that merely contains Seen counts for nothing", { "Seen", "$NotSeen" }, false, false,
            false },
    };
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IMAPFetchedMessage fetched = fetchedSummary();
        fetched.flags = row.flags;
        const EmailMessage message
            = buildSummaryMessage(fetched, account, "INBOX", CorrespondenceEnvironment::reception);
        EXPECT_EQ(message.isRead, row.read);
        EXPECT_EQ(message.isFlagged, row.flagged);
        EXPECT_EQ(message.isAnswered, row.answered);
        EXPECT_EQ(message.flags, row.flags) << "kept as the server sent them";
    }
}

// Each message built here lacks something, to pin the order of fallbacks: for the date, first the
// Date header, then the internal date, then the current time; for attachments, the structure's
// answer or else a multipart/mixed Content-Type.
TEST(SyncMessagesTest, SummaryFallsBackForDateAttachmentsAndMissingParts)
{
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    IMAPFetchedMessage bare;
    bare.uid = 1;
    // Taken before the build, so it is a lower bound for a date filled in from the clock. The
    // comparison allows equality because both readings can fall in the same millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const EmailMessage undated
        = buildSummaryMessage(bare, account, "INBOX", CorrespondenceEnvironment::reception);
    EXPECT_GE(undated.date, before) << "no Date header and no internal date: the time of the build";
    EXPECT_EQ(undated.workflow.updatedAt, undated.date);
    EXPECT_EQ(undated.subject, "(No Subject)");
    EXPECT_EQ(undated.snippet, "");
    EXPECT_FALSE(undated.hasAttachments);

    IMAPFetchedMessage mixed = bare;
    mixed.internalDate = QDateTime(QDate(2024, 1, 2), QTime(3, 4), QTimeZone::utc());
    // An unreadable Date header counts like a missing one, so the internal date is used. The
    // capitals in the content type check that it is matched without regard to case.
    mixed.headerData = QByteArray("Content-Type: Multipart/Mixed; boundary=x\r\nDate: not a date\r\n");
    const EmailMessage hinted
        = buildSummaryMessage(mixed, account, "INBOX", CorrespondenceEnvironment::reception);
    EXPECT_TRUE(hinted.hasAttachments) << "multipart/mixed with no attachment in the structure";
    EXPECT_EQ(hinted.date, *mixed.internalDate);

    // There are no headers here, so the flag from the structure must be enough by itself.
    IMAPFetchedMessage structured = bare;
    structured.hasAttachmentsFromStructure = true;
    EXPECT_TRUE(buildSummaryMessage(structured, account, "INBOX", CorrespondenceEnvironment::reception)
                    .hasAttachments);

    IMAPFetchedMessage cut = bare;
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte is absent. It becomes one U+FFFD and
    // the three letters before it are kept.
    cut.previewData = QByteArray("caf\xc3", 4);
    EXPECT_EQ(buildSummaryMessage(cut, account, "INBOX", CorrespondenceEnvironment::reception).snippet,
        QStringLiteral("caf\ufffd"))
        << "a character cut by the peek's limit";
}

// The parsed message replaces content, while whatever belongs to the mailbox or to the workflow
// stays with the summary. Headers missing from the raw message differ in their effect: some keep
// the summary's value, but To is emptied.
TEST(SyncMessagesTest, FullBodyMergeKeepsWhatThePartsLackAndTheMarks)
{
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    IMAPFetchedMessage fetched = fetchedSummary();
    // Set before the summary is built, so that isRead is true and a merge that reset the marks
    // would show.
    fetched.flags = { "\\Seen", "$Work" };
    const EmailMessage summary
        = buildSummaryMessage(fetched, account, "INBOX", CorrespondenceEnvironment::reception);

    // A raw message without From, To, Message-ID or References, whose only other part is an image.
    const QByteArray raw = "Subject: Re: Invoice 7\r\nDate: Wed, 4 Jun 2025 12:00:00 +0000\r\n"
                           "In-Reply-To: <p@example.de>\r\n"
                           "Content-Type: multipart/related; boundary=r\r\n\r\n"
                           "--r\r\nContent-Type: text/plain\r\n\r\nThe body.\r\n"
                           "--r\r\nContent-Type: image/png\r\nContent-ID: <logo>\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n--r--\r\n";
    // The parser also receives the summary's date, but the raw message has a readable Date header,
    // so the merged date moves from 3 June to 4 June.
    const EmailMessage merged = mergeFullBody(summary, MIMEEngine::parseMessage(raw, summary.date));

    EXPECT_EQ(merged.subject, "Re: Invoice 7");
    EXPECT_EQ(merged.from, summary.from) << "no From header: unchanged";
    EXPECT_TRUE(merged.to.isEmpty()) << "no To header: empty";
    EXPECT_EQ(merged.date, QDateTime(QDate(2025, 6, 4), QTime(12, 0), QTimeZone::utc()));
    // Without a Message-ID of its own the raw message keeps the summary's, whereas its In-Reply-To
    // is taken over.
    EXPECT_EQ(merged.messageID, "<m1@example.de>");
    EXPECT_EQ(merged.inReplyTo, "<p@example.de>");
    EXPECT_EQ(merged.references, summary.references);
    EXPECT_EQ(merged.threadID, "<root@example.de>");
    EXPECT_EQ(merged.textBody, "The body.");
    // The snippet is taken anew from the body and no longer shows the fetched preview.
    EXPECT_EQ(merged.snippet, "The body.");
    ASSERT_EQ(merged.attachments.size(), 1);
    // The image has a Content-ID inside multipart/related, so it is listed among the attachments
    // but must not raise the attachment mark.
    EXPECT_TRUE(merged.attachments[0].isInline);
    EXPECT_FALSE(merged.hasAttachments) << "inline images are no attachments";
    EXPECT_TRUE(merged.bodyLoaded);
    EXPECT_TRUE(merged.rawHeaders->startsWith("Subject: Re: Invoice 7"));
    // The raw bytes know nothing of flags, so these come from the summary. The size does too,
    // although the raw message here is far shorter than 4321 bytes.
    EXPECT_EQ(merged.flags, summary.flags);
    EXPECT_TRUE(merged.isRead);
    EXPECT_EQ(merged.sizeBytes, summary.sizeBytes);
    EXPECT_EQ(merged.workflow, summary.workflow);
}

// Removing ignores case and takes out duplicates; switching on then appends a single "\Seen" at
// the end. { "\SEEN", "$Work", "\seen" } thus becomes { "$Work", "\Seen" }: the other flags keep
// their order, but the edited one can change its place.
TEST(SyncMessagesTest, FlagEditDropsEverySpellingAndAppendsTheCanonicalOne)
{
    struct Row {
        const char* name;
        QList<QString> flags;
        bool on;
        QList<QString> expected;
    };
    const Row rows[] = {
        { "read on a message that has it in capitals", { "\\SEEN", "$Work", "\\seen" }, true,
            { "$Work", "\\Seen" } },
        { "unread on a message that is not read: written again", { "$Work" }, false, { "$Work" } },
        { "unread keeps the others in order", { "\\Answered", "\\Seen", "\\Flagged" }, false,
            { "\\Answered", "\\Flagged" } },
        { "read on nothing", {}, true, { "\\Seen" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withFlag(row.flags, "\\Seen", row.on), row.expected);
    }
}

// Slices of three over the UIDs 2, 4, 6, 8, 10: each resumes after the last one given, and the one that
// reaches the end starts the rotation afresh.
TEST(SyncMessagesTest, FlagRefreshSlicesGoRoundTheUIDs)
{
    const QList<quint32> uids { 2, 4, 6, 8, 10 };
    struct Row {
        const char* name;
        quint32 resumeAfter;
        QList<quint32> slice;
        quint32 next;
    };
    // The position is a UID, not an index: after 5 the slice starts at 6, the first greater UID,
    // so expunged messages do no harm. 0 lies below the valid IMAP UIDs and therefore means the
    // start. A slice that reaches the last UID returns 0, even when it is full, as with 6, 8, 10.
    const Row rows[] = {
        { "the first slice", 0, { 2, 4, 6 }, 6 },
        { "the rest, which ends the round", 6, { 8, 10 }, 0 },
        { "resuming between UIDs (some expunged meanwhile)", 5, { 6, 8, 10 }, 0 },
        { "nothing left after the last position: from the first", 10, { 2, 4, 6 }, 6 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SyncMessages::RotationSlice slice = nextRotationSlice(uids, row.resumeAfter, 3);
        EXPECT_EQ(slice.uids, row.slice);
        EXPECT_EQ(slice.resumeAfter, row.next);
    }
    // An old position with no UIDs left gives an empty slice. Going back to the first UID must not
    // assume that there is one.
    EXPECT_TRUE(nextRotationSlice({}, 7, 3).uids.isEmpty());
}

}  // namespace
}  // namespace kaplo
