/*
 * Feeds raw messages, some built in place and some read from fixture files, to the engine's parser
 * and compares the parsed fields with literal values. Most tests run one path: bytes go into
 * parseMessage with a shared fallback date, and the result's headers, bodies, snippet and
 * attachments are checked. The peek test instead calls peekText on a cut body and passes what it
 * gets through makeSnippet. Table-driven tests name the failing row with SCOPED_TRACE, and an
 * ASSERT stands before a dereference or an index that would be invalid if the check failed. The
 * tests share only constants, so their order does not matter.
 */
#include "MIME/MIMEEngine.h"

#include "MIMETestSupport.h"

#include <vector>

namespace kaplo {
namespace {

using namespace MIMEEngine;
using testing::readFixture;
using testing::utc;

// Handed to every parseMessage call here. It lies years before the 2025 date expected from
// alternative.eml, so a result shows whether the date came from the message or from this argument.
const QDateTime fallbackDate = utc(2020, 1, 1, 0, 0, 0);

// Works on its own copy, since text is taken by value. The input must hold bare line feeds only: a
// "\r\n" already in it would become "\r\r\n".
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// The first bytes of a body, as a summary fetch gets them: the text of its first text part, whatever
// cut the end of the peek made of an encoded group, a character or a delimiter line.
TEST(MIMEMessageTest, PeekTextReadsTheFirstTextPartOfACutBody)
{
    // Thirteen Greek letters of two bytes each and one space make 27 bytes, which is 36 base64
    // characters without padding. The cuts in the first two rows depend on this length.
    const QByteArray greek = QStringLiteral("Καλημέρα κόσμε").toUtf8();
    // Shared by the row that reaches a text part and the row cut inside the first part's header,
    // so both look for delimiter lines starting with "--alt".
    const QByteArray alternative = "multipart/alternative; boundary=\"alt\"";
    struct Row {
        const char* name;
        QByteArray contentType;
        QByteArray transferEncoding;
        QByteArray peek;
        // std::nullopt means that peekText can say nothing about the body, while an empty QString
        // means that it understood the structure but has reached no text yet. The two must stay
        // distinct.
        std::optional<QString> expected;
    };
    // In the first row 34 of the 36 base64 characters remain: eight whole groups give 24 bytes and
    // the last two characters give one more. These 25 bytes end exactly after "μ". The second row
    // keeps 26 bytes, so the lone first byte of "ε" has to be dropped. In the multipart row the
    // trailing "--al" is left out because it could be the start of "--alt".
    const Row rows[] = {
        { "base64 cut inside a group", "text/plain; charset=utf-8", "base64", greek.toBase64().chopped(2),
            QStringLiteral("Καλημέρα κόσμ") },
        { "UTF-8 cut inside a character", "text/plain; charset=utf-8", "8bit", greek.chopped(1),
            QStringLiteral("Καλημέρα κόσμ") },
        { "7bit text keeps what looks like an escape", "text/plain", "7bit", "1+1 =3D 2",
            QStringLiteral("1+1 =3D 2") },
        { "HTML part as text", "text/html; charset=utf-8", "quoted-printable", "<p>Caf=C3=A9 <b>open</b></p>",
            QStringLiteral("Café open") },
        { "multipart: the first text part, the cut delimiter of the next left out", alternative, "",
            "preamble\r\n--alt\r\nContent-Type: text/plain\r\n\r\nThree stories this week.\r\n--al",
            QStringLiteral("Three stories this week.") },
        { "multipart: an attachment first is passed over", "multipart/mixed; boundary=m", "",
            "--m\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: "
            "base64\r\n\r\niVBORw0KGgo=\r\n--m\r\n"
            "Content-Type: text/plain\r\n\r\nSee the picture.",
            QStringLiteral("See the picture.") },
        { "multipart cut inside the first part's header: no text yet", alternative, "",
            "--alt\r\nContent-Type: text/pl", QString() },
        { "neither structure nor encoding known", "", "", "anything", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> text = peekText(
            row.peek, QString::fromLatin1(row.contentType), QString::fromLatin1(row.transferEncoding));
        // Stops the test on a mismatch, because the check below dereferences row.expected after
        // testing only text.
        ASSERT_EQ(text.has_value(), row.expected.has_value());
        if (text) {
            // Compares after makeSnippet has collapsed white space, so the rows do not pin down
            // the exact spaces or line breaks that peekText leaves, such as those where HTML tags
            // stood.
            EXPECT_EQ(makeSnippet(*text, snippetLength), *row.expected);
        }
    }
}

TEST(MIMEMessageTest, ReadsAlternativeMessage)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("alternative.eml"), fallbackDate);
    EXPECT_EQ(parsed.subject, u"Café meeting on Friday"_qs);
    EXPECT_EQ(parsed.from, (QList<EmailAddress> { { u"Anna Müller"_qs, u"anna@example.org"_qs } }));
    // The comma in "Doe, John" belongs to the display name and must not split the address in two.
    // An address without a name has std::nullopt there, not an empty string.
    EXPECT_EQ(parsed.to,
        (QList<EmailAddress> {
            { u"Doe, John"_qs, u"john@example.com"_qs }, { std::nullopt, u"team@example.com"_qs } }));
    EXPECT_EQ(parsed.cc, (QList<EmailAddress> { { std::nullopt, u"carol@example.net"_qs } }));
    EXPECT_EQ(parsed.date, utc(2025, 6, 3, 8, 0, 0));
    EXPECT_EQ(parsed.messageID, u"<alt-1@example.org>"_qs);
    EXPECT_EQ(parsed.inReplyTo, u"<prev-0@example.com>"_qs);
    EXPECT_EQ(parsed.references, (QList<QString> { u"<root-0@example.com>"_qs, u"<prev-0@example.com>"_qs }));
    // The body keeps its CRLF pairs and the space before the first of them, while the soft line
    // break disappears. The snippet checked further down has each such run reduced to one space.
    EXPECT_EQ(parsed.textBody,
        u"Hello John, \r\n\r\nThe café is booked for Friday at 10:00. This line is long "
        "enough that it was wrapped with a soft line break.\r\n\r\nAnna"_qs);
    ASSERT_TRUE(parsed.htmlBody);
    EXPECT_TRUE(parsed.htmlBody->startsWith(u"<html><head><style>"_qs));
    EXPECT_EQ(parsed.snippet,
        u"Hello John, The café is booked for Friday at 10:00. This line is long enough "
        "that it was wrapped with a soft line break. Anna"_qs);
    // Both alternatives were taken as bodies, so neither may show up again as an attachment.
    EXPECT_TRUE(parsed.attachments.isEmpty());
    EXPECT_TRUE(parsed.rawHeaders.startsWith(u"Return-Path: <anna@example.org>\r\n"_qs));
    // The raw header block ends with the last field's text: the line break after it and the blank
    // line are not part of it.
    EXPECT_TRUE(parsed.rawHeaders.endsWith(u"boundary=\"=_alt_boundary\""_qs));
}

TEST(MIMEMessageTest, EmbedsInlineImagesByWholeContentID)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("related-cid.eml"), fallbackDate);
    ASSERT_EQ(parsed.attachments.size(), 2);
    const EmailAttachment& logo1 = parsed.attachments[0];
    const EmailAttachment& logo10 = parsed.attachments[1];
    EXPECT_EQ(logo1.filename, u"logo1.png"_qs);
    EXPECT_EQ(logo1.contentID, u"logo1"_qs);
    EXPECT_TRUE(logo1.isInline);
    EXPECT_EQ(logo10.filename, u"logo10.png"_qs);
    EXPECT_EQ(logo10.contentID, u"logo10@example.com"_qs);
    // Both data values are dereferenced below to build the expected URLs.
    ASSERT_TRUE(logo1.data && logo10.data);
    EXPECT_EQ(logo1.sizeBytes, logo1.data->size());

    // The expected URLs are built from the decoded attachment data, so the test checks which image
    // lands in which reference without repeating the image bytes.
    const QString url1 = u"data:image/png;base64,"_qs + QString::fromLatin1(logo1.data->toBase64());
    const QString url10 = u"data:image/png;base64,"_qs + QString::fromLatin1(logo10.data->toBase64());
    // The first two images both resolve to logo1, so one attachment can serve several references.
    // No part has the identifier logo2, so that reference stays as written.
    const QString expected = u"<p>Grüße</p><img src=\""_qs + url1 + u"\"><img src=\""_qs + url1
        + u"\"><img src=\""_qs + url10 + u"\"><img src=\"cid:logo2\">"_qs;
    EXPECT_EQ(parsed.htmlBody, expected);
    // Having only HTML does not produce a text body. The snippet is then taken from the HTML with
    // its tags removed.
    EXPECT_FALSE(parsed.textBody);
    EXPECT_EQ(parsed.snippet, u"Grüße"_qs);
}

TEST(MIMEMessageTest, EmbedsInlineImagesWithUnusualContentIDs)
{
    // The identifier "a b" contains a space. "cid:a bc" goes on after it and "cid:a" stops short
    // of it, so only the first reference may be replaced. The image data is the single byte "G",
    // which is "Rw==" in base64.
    const QByteArray message
        = crlf("Content-Type: multipart/related; boundary=r\n\n--r\nContent-Type: text/html\n\n"
               "<img src='cid:a b'><img src='cid:a bc'><img src='cid:a'>\n--r\n"
               "Content-Type: image/gif\nContent-ID: <a b>\n\nG\n--r--\n");
    EXPECT_EQ(parseMessage(message, fallbackDate).htmlBody,
        u"<img src='data:image/gif;base64,Rw=='><img src='cid:a bc'><img src='cid:a'>"_qs);
}

// Thousands of identifiers that share their text before a space, and thousands of references that
// spell none of them: each reference is resolved in one walk, not by trying every identifier. Of two
// identifiers that a reference spells, the longer wins.
TEST(MIMEMessageTest, ManyUnusualContentIDsAndReferences)
{
    // The last two references do have a matching part. "cid:A X42" differs from its identifier in
    // letter case and must still match.
    QByteArray message
        = "Content-Type: multipart/related; boundary=r\r\n\r\n--r\r\nContent-Type: text/html\r\n\r\n"
        + QByteArray("<img src='cid:a'>").repeated(50000)
        + "<img src='cid:A X42'><img src='cid:a x42 b'>\r\n";
    for (int index = 0; index < 5000; ++index) {
        // Each image's data is its own index in digits, so the embedded base64 tells which part
        // was chosen: "NDI=" is "42".
        message += "--r\r\nContent-Type: image/gif\r\nContent-ID: <a x" + QByteArray::number(index)
            + ">\r\n\r\n" + QByteArray::number(index) + "\r\n";
    }
    // The reference "cid:a x42 b" begins with the identifier "a x42" too. This part holds "P", or
    // "UA==" in base64, so picking the shorter identifier would show as the wrong data.
    message += "--r\r\nContent-Type: image/png\r\nContent-ID: <a x42 b>\r\n\r\nP\r\n--r--\r\n";

    const std::optional<QString> html = parseMessage(message, fallbackDate).htmlBody;
    ASSERT_TRUE(html);
    EXPECT_TRUE(
        html->endsWith(u"<img src='data:image/gif;base64,NDI='><img src='data:image/png;base64,UA=='>"_qs));
    // The closing quote in the search text limits the count to the plain "cid:a" references, all
    // of which must survive unchanged.
    EXPECT_EQ(html->count(u"cid:a'"_qs), 50000);
}

TEST(MIMEMessageTest, ReadsMixedMessageWithAttachments)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("mixed-pdf.eml"), fallbackDate);
    // Separate text parts are joined with "\n\n", while line breaks inside a part stay CRLF. The
    // mixed line endings in the expected value are therefore intended.
    EXPECT_EQ(parsed.textBody,
        u"Please find your invoice attached. Amount due: $1,250.00\n\nBEGIN:VCALENDAR\r\nEND:VCALENDAR"_qs);
    EXPECT_EQ(parsed.htmlBody, u"<div>Please find your invoice attached.</div>"_qs);
    ASSERT_EQ(parsed.attachments.size(), 3);

    const EmailAttachment& pdf = parsed.attachments[0];
    EXPECT_EQ(pdf.filename, u"Rechnung Jüni 2025.pdf"_qs);
    EXPECT_EQ(pdf.mimeType, u"application/pdf"_qs);
    EXPECT_FALSE(pdf.isInline);
    ASSERT_TRUE(pdf.data);
    // This is the size after transfer decoding, as it is for logo1 in the inline image test, where
    // sizeBytes must equal data->size().
    EXPECT_EQ(pdf.sizeBytes, 1040);
    EXPECT_TRUE(pdf.data->startsWith("%PDF-1.4\n\x00\x01\x02"));
    EXPECT_TRUE(pdf.data->endsWith("\xfe\xff\n%%EOF\n"));

    EXPECT_EQ(parsed.attachments[1].filename, u"notes.txt"_qs);
    EXPECT_EQ(parsed.attachments[1].mimeType, u"text/plain"_qs);
    // A text/plain part can be an attachment as well. Its content must then stay out of textBody,
    // which is why the body expected above has no trace of the notes.
    EXPECT_EQ(parsed.attachments[1].data, QByteArray("These are notes, not body text."));
    EXPECT_EQ(parsed.attachments[2].filename, u"attachment.bin"_qs);
    // An attachment without content is still listed, with size 0.
    EXPECT_EQ(parsed.attachments[2].sizeBytes, 0);
    EXPECT_NE(parsed.attachments[0].id, parsed.attachments[1].id);
}

TEST(MIMEMessageTest, ReadsBrokenAndMissingBoundaries)
{
    const ParsedMIMEContent broken = parseMessage(readFixture("broken-boundaries.eml"), fallbackDate);
    // A part without headers counts as plain text, and the last part is kept although it runs to
    // the end of the message.
    EXPECT_EQ(broken.textBody, u"first part\n\nsecond part without headers\n\nlast part runs to the end"_qs);
    EXPECT_EQ(broken.date, fallbackDate);

    // A multipart without its boundary cannot be cut: its text is shown as it stands.
    const ParsedMIMEContent missing = parseMessage(readFixture("missing-boundary.eml"), fallbackDate);
    // The delimiter lines and the part's header remain visible in the text, and the final line
    // break is kept as well.
    EXPECT_EQ(missing.textBody, u"--whatever\r\nContent-Type: text/plain\r\n\r\ntext\r\n--whatever--\r\n"_qs);
    EXPECT_TRUE(missing.attachments.isEmpty());
}

// Each body is labelled as real mail labels it; every character must come out, except a character
// that no table of the charset holds, which alone is replaced.
TEST(MIMEMessageTest, ReadsBodiesInTheCharsetsTheyAreLabelledWith)
{
    const std::vector<std::pair<const char*, QString>> cases = {
        { "charset-korean.eml", u"안녕하세요, 똠방각하"_qs },
        { "charset-hebrew.eml", u"שלום עולם"_qs },
        { "charset-utf7.eml", u"Hi 日本語\r\n"_qs },
        { "charset-hz.eml", u"中文 ~ text\r\n"_qs },
        { "charset-gb2312-with-gbk-character.eml", u"中文堃字\r\n"_qs },
        { "charset-iso-2022-jp-vendor-character.eml", u"日本語①テスト\r\n"_qs },
        { "charset-iso-2022-jp-unknown-character.eml", u"日本語\uFFFDテスト\r\n"_qs },
    };
    for (const auto& [fixture, text] : cases) {
        SCOPED_TRACE(fixture);
        // The replacement character row also expects the text after it intact, so one unknown
        // character must not upset the decoding of those that follow.
        EXPECT_EQ(parseMessage(readFixture(fixture), fallbackDate).textBody, text);
    }
}

TEST(MIMEMessageTest, JoinsACharacterSplitAcrossEncodedWords)
{
    // The bytes of adjacent encoded words have to be joined before they are converted to text.
    // Converting each word alone would turn the two halves of the split character into replacement
    // characters.
    const ParsedMIMEContent parsed
        = parseMessage(readFixture("encoded-word-split-character.eml"), fallbackDate);
    EXPECT_EQ(parsed.subject, u"日本語の件"_qs);
    EXPECT_EQ(parsed.from, (QList<EmailAddress> { { u"André Dupont"_qs, u"andre@example.org"_qs } }));
}

// A reply goes to the addresses alone: never to a comment, a group's name or an empty group.
TEST(MIMEMessageTest, ReadsAddressCommentsAndGroups)
{
    const ParsedMIMEContent parsed
        = parseMessage(readFixture("address-comments-and-groups.eml"), fallbackDate);
    EXPECT_EQ(
        parsed.from, (QList<EmailAddress> { { u"Mail Delivery System"_qs, u"postmaster@example.org"_qs } }));
    // This is the empty group: it gives no entry at all, not one with an empty address.
    EXPECT_TRUE(parsed.to.isEmpty());
    EXPECT_EQ(parsed.cc,
        (QList<EmailAddress> { { std::nullopt, u"anna@example.org"_qs },
            { u"Doe, John"_qs, u"john@example.com"_qs }, { std::nullopt, u"carol@example.net"_qs } }));
}

TEST(MIMEMessageTest, ReadsTheMessagesOfADigest)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("digest.eml"), fallbackDate);
    EXPECT_EQ(parsed.textBody, u"Today's topics: two messages."_qs);
    ASSERT_EQ(parsed.attachments.size(), 2);
    for (const EmailAttachment& message : parsed.attachments) {
        // The enclosed messages stay whole as attachments. Their text is not merged into the
        // digest's own body, which holds the introduction alone.
        EXPECT_EQ(message.mimeType, u"message/rfc822"_qs);
        EXPECT_FALSE(message.isInline);
    }
    ASSERT_TRUE(parsed.attachments[1].data);
    // The data includes the enclosed message's own headers. The line break before the next
    // delimiter belongs to that delimiter, so the data ends at the full stop.
    EXPECT_EQ(*parsed.attachments[1].data, "From: bob@example.org\r\nSubject: Second\r\n\r\nSecond message.");
}

TEST(MIMEMessageTest, StartsTheBodyAtTheFirstLineThatIsNoHeaderField)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("header-without-blank-line.eml"), fallbackDate);
    EXPECT_EQ(parsed.subject, u"Written by a script"_qs);
    // The second line contains a colon but is body text all the same: once a line is no header
    // field, the header is over and later lines are not tried again.
    EXPECT_EQ(parsed.textBody, u"Hello Bob,\r\nthe report is attached below: nothing is missing.\r\n"_qs);
    EXPECT_FALSE(parsed.rawHeaders.contains(u"Hello"_qs));
}

TEST(MIMEMessageTest, ReadsRaw8BitHeadersAndLatin1Body)
{
    const ParsedMIMEContent parsed = parseMessage(readFixture("8bit-headers.eml"), fallbackDate);
    EXPECT_EQ(parsed.subject, u"Résumé für € 100"_qs);
    EXPECT_EQ(parsed.from, (QList<EmailAddress> { { u"Jörg Schäfer"_qs, u"joerg@example.de"_qs } }));
    EXPECT_EQ(parsed.textBody, u"Grüße aus Köln\r\n"_qs);
}

struct BodyCase {
    const char* name;
    QByteArray message;
    // std::nullopt means that the message gave no body of this kind, which differs from a body
    // that is empty.
    std::optional<QString> textBody;
    std::optional<QString> htmlBody;
    QString snippet;
    QList<QString> attachmentNames;
};

TEST(MIMEMessageTest, SortsPartsIntoBodiesAndAttachments)
{
    // Plain parts are joined with "\n\n" and HTML parts with "\n". In the blank line row "A" is
    // followed by two CRLF pairs; the second belongs to the delimiter and one stays. In the
    // concatenated base64 row "SGk=" gives "Hi", and its padding does not end the data: the stray
    // "!" is skipped and "IHlvdQ==" adds " you". The unnamed image takes its name from "pic.1",
    // the part of its Content-ID before the "@", plus its subtype.
    const std::vector<BodyCase> cases = {
        { "no-content-type", "Subject: x\n\nHello", u"Hello"_qs, std::nullopt, u"Hello"_qs, {} },
        { "html-only-snippet-from-stripped-html", "Content-Type: text/html\n\n<p>Hi&nbsp;<b>there</b></p>",
            std::nullopt, u"<p>Hi&nbsp;<b>there</b></p>"_qs, u"Hi there"_qs, {} },
        { "html-only-snippet-reads-every-reference-as-text",
            "Content-Type: text/html\n\n<p>Caf&eacute; &amp; cr&egrave;me&nbsp;br&ucirc;l&eacute;e&hellip; "
            "&#x263A;</p>",
            std::nullopt,
            u"<p>Caf&eacute; &amp; cr&egrave;me&nbsp;br&ucirc;l&eacute;e&hellip; &#x263A;</p>"_qs,
            u"Café & crème brûlée… ☺"_qs, {} },
        { "two-plain-parts", crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\n\nA\n--b\n\nB\n--b--\n"),
            u"A\n\nB"_qs, std::nullopt, u"A B"_qs, {} },
        { "two-html-parts",
            crlf(
                "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/html\n\n<i>A</i>\n--b\n"
                "Content-Type: text/html\n\n<i>B</i>\n--b--\n"),
            std::nullopt, u"<i>A</i>\n<i>B</i>"_qs, u"A B"_qs, {} },
        { "part-ending-in-blank-line-keeps-one-line-break",
            crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\n\nA\n\n--b--\n"), u"A\r\n"_qs,
            std::nullopt, u"A"_qs, {} },
        { "image-with-content-id-named-from-it",
            crlf("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/gif\nContent-ID: "
                 "<pic.1@host>\n\nGIF\n--b--\n"),
            std::nullopt, std::nullopt, u""_qs, { u"pic.1.gif"_qs } },
        { "pdf-without-name", "Content-Type: application/pdf\n\n%PDF", std::nullopt, std::nullopt, u""_qs,
            { u"attachment.pdf"_qs } },
        { "empty-pdf-without-disposition-dropped", "Content-Type: application/pdf\n\n", std::nullopt,
            std::nullopt, u""_qs, {} },
        { "inline-text-is-body",
            "Content-Type: text/plain\nContent-Disposition: inline; filename=a.txt\n\nbody", u"body"_qs,
            std::nullopt, u"body"_qs, {} },
        { "text-with-name-is-body", "Content-Type: text/plain; name=a.txt\n\nbody", u"body"_qs, std::nullopt,
            u"body"_qs, {} },
        { "encoded-word-filename", "Content-Type: image/png; name==?utf-8?q?B=C3=BCro.png?=\n\nx",
            std::nullopt, std::nullopt, u""_qs, { u"Büro.png"_qs } },
        { "base64-lines-and-padding",
            "Content-Type: text/plain\nContent-Transfer-Encoding: BASE64 \n\nSGVs\r\nbG8g\nd29y bGQ=\n",
            u"Hello world"_qs, std::nullopt, u"Hello world"_qs, {} },
        { "base64-concatenated-encodings-and-stray-characters",
            "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\nSGk=\nIHlv!dQ==\n", u"Hi you"_qs,
            std::nullopt, u"Hi you"_qs, {} },
        { "quoted-printable-soft-breaks",
            "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: "
            "quoted-printable\n\nJoi=\nned =E2=82=AC",
            u"Joined €"_qs, std::nullopt, u"Joined €"_qs, {} },
        { "content-type-without-subtype-is-plain-text", "Content-Type: text\n\ncaf\xC3\xA9", u"café"_qs,
            std::nullopt, u"café"_qs, {} },
        { "content-type-that-is-no-media-type-is-plain-text", "Content-Type: <html>\n\n<p>Hi</p>",
            u"<p>Hi</p>"_qs, std::nullopt, u"<p>Hi</p>"_qs, {} },
        { "related-without-boundary-shows-its-text", "Content-Type: multipart/related; type=text/html\n\nA\n",
            u"A\n"_qs, std::nullopt, u"A"_qs, {} },
        { "boundary-of-other-case-finds-nothing",
            crlf("Content-Type: multipart/mixed; boundary=B\n\n--b\n\nA\n--b--\n"), std::nullopt,
            std::nullopt, u""_qs, {} },
    };
    for (const BodyCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ParsedMIMEContent parsed = parseMessage(row.message, fallbackDate);
        EXPECT_EQ(parsed.textBody, row.textBody);
        EXPECT_EQ(parsed.htmlBody, row.htmlBody);
        EXPECT_EQ(parsed.snippet, row.snippet);
        QList<QString> names;
        for (const EmailAttachment& attachment : parsed.attachments) {
            names.append(attachment.filename);
        }
        // Comparing whole lists checks the number and order of the attachments along with their
        // names.
        EXPECT_EQ(names, row.attachmentNames);
    }
}

TEST(MIMEMessageTest, SplitsMultipartBodiesAtDelimiterLines)
{
    // Preamble and epilogue are dropped; a delimiter counts only at the start of a line; the text after
    // the closing delimiter is never read.
    const QByteArray message = crlf("Content-Type: multipart/mixed; boundary=\"x y\"\n\npreamble --x y\n--x "
                                    "y\n\none --x y inside\n--x y\n\n"
                                    "two\n--x y--\n--x y\n\nepilogue\n");
    // The boundary contains a space, so it is quoted in the header. Both "preamble --x y" and "one
    // --x y inside" hold the delimiter in mid-line, where it must not cut.
    EXPECT_EQ(parseMessage(message, fallbackDate).textBody, u"one --x y inside\n\ntwo"_qs);
}

// A crafted message of thousands of nested multiparts must not exhaust the stack: from the depth
// limit on, the nested entity is kept as one opaque attachment.
TEST(MIMEMessageTest, NestedMultipartsStopAtTheDepthLimit)
{
    // Has to exceed maxMultipartDepth, or the innermost text would be reached and become the text
    // body.
    constexpr int levels = 5000;
    // The closing "x" keeps one boundary from being the start of another: without it "--b1" would
    // also begin the line "--b10".
    const auto boundary = [](int level) { return "b" + QByteArray::number(level) + "x"; };
    QByteArray message = "Content-Type: multipart/mixed; boundary=" + boundary(0) + "\r\n\r\n";
    // Each turn opens a part of the level above and declares the boundary of the next. No level is
    // ever closed, so every part runs to the end of the message.
    for (int level = 1; level < levels; ++level) {
        message += "--" + boundary(level - 1)
            + "\r\nContent-Type: multipart/mixed; boundary=" + boundary(level) + "\r\n\r\n";
    }
    message += "--" + boundary(levels - 1) + "\r\n\r\ninnermost text\r\n";

    const ParsedMIMEContent parsed = parseMessage(message, fallbackDate);
    EXPECT_FALSE(parsed.textBody);
    ASSERT_EQ(parsed.attachments.size(), 1);
    EXPECT_EQ(parsed.attachments[0].mimeType, u"multipart/mixed"_qs);
    EXPECT_EQ(parsed.attachments[0].filename, u"attachment.bin"_qs);
    ASSERT_TRUE(parsed.attachments[0].data);
    // The body of the entity at level n starts with the delimiter built from boundary(n). Finding
    // maxMultipartDepth here shows that levels 0 to maxMultipartDepth - 1 were split and the next
    // was left whole.
    EXPECT_TRUE(parsed.attachments[0].data->startsWith("--" + boundary(maxMultipartDepth) + "\r\n"));
    EXPECT_TRUE(parsed.attachments[0].data->endsWith("innermost text"));
}

}  // namespace
}  // namespace kaplo
