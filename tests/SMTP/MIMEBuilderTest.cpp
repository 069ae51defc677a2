#include "SMTP/MIMEBuilder.h"

#include "MIME/MIMEEngine.h"
#include "SMTP/MIMEBuilder_p.h"
#include "SMTP/SignatureRenderer.h"
#include "support/ForwardedMail.h"
#include "support/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace mime_builder_detail;

EmailAddress address(const char* name, const char* email)
{
    return { name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt,
        QString::fromUtf8(email) };
}

OutgoingMessageDraft simpleDraft()
{
    OutgoingMessageDraft draft;
    draft.from = address("Ada Lovelace", "ada@example.com");
    draft.to = { address(nullptr, "bob@example.org") };
    draft.subject = QStringLiteral("Quarterly figures");
    draft.textBody = QStringLiteral("Hello Bob,\nsee attached.");
    return draft;
}

EmailSignature logoSignature()
{
    EmailSignature signature;
    signature.id = QStringLiteral("sig_0badf00d");
    signature.templateStyle = SignatureTemplateStyle::accentBar;
    signature.accentColorHex = QStringLiteral("#2563EB");
    signature.fullName = QStringLiteral("Ada Lovelace");
    signature.email = QStringLiteral("ada@example.com");
    signature.logoData = QByteArray::fromHex("89504E470D0A1A0A00000000");
    signature.logoMimeType = QStringLiteral("image/png");
    return signature;
}

QString headerBlock(const QByteArray& raw)
{
    return QString::fromUtf8(raw.left(raw.indexOf("\r\n\r\n")));
}

// Replaces the values that change with every build, so that whole messages can be compared.
QString withStableIdentifiers(const BuiltMIMEMessage& built)
{
    QString text = QString::fromUtf8(built.rawData);
    text.replace(QRegularExpression(QStringLiteral("^Date: .*$"), QRegularExpression::MultilineOption),
        QStringLiteral("Date: DATE\r"));
    text.replace(built.messageID, QStringLiteral("<ID>"));
    text.replace(QRegularExpression(QStringLiteral("(alt|mix|rel)_[0-9A-F]{32}")), QStringLiteral("\\1_B"));
    return text;
}

TEST(MIMEBuilderTest, WholeMessageWithAnAttachment)
{
    OutgoingMessageDraft draft = simpleDraft();
    draft.cc = { address("Carol", "carol@example.org") };
    draft.bcc = { address("Hidden", "hidden@example.org") };
    draft.inReplyTo = QStringLiteral("<m1@example.org>");
    draft.references = { QStringLiteral("<m0@example.org>"), QStringLiteral("<m1@example.org>") };
    draft.attachments = { { QStringLiteral("a1"), QStringLiteral("notes.txt"), QStringLiteral("text/plain"),
        QByteArray("first line\r\n") } };

    const BuiltMIMEMessage built = MIMEBuilder::build(draft);
    const QByteArray textBase64 = QByteArray("Hello Bob,\r\nsee attached.").toBase64();
    QByteArray htmlBase64;
    appendBase64Lines(htmlBase64, plainTextToHTML(draft.textBody, {}).toUtf8());
    const QString expected = QStringLiteral("From: \"Ada Lovelace\" <ada@example.com>\r\n"
                                            "To: bob@example.org\r\n"
                                            "Cc: \"Carol\" <carol@example.org>\r\n"
                                            "Subject: Quarterly figures\r\n"
                                            "Date: DATE\r\n"
                                            "Message-ID: <ID>\r\n"
                                            "In-Reply-To: <m1@example.org>\r\n"
                                            "References: <m0@example.org> <m1@example.org>\r\n"
                                            "MIME-Version: 1.0\r\n"
                                            "X-Mailer: Fennowick Linux\r\n"
                                            "Content-Type: multipart/mixed; boundary=\"mix_B\"\r\n"
                                            "\r\n"
                                            "--mix_B\r\n"
                                            "Content-Type: multipart/alternative; boundary=\"alt_B\"\r\n"
                                            "\r\n"
                                            "--alt_B\r\n"
                                            "Content-Type: text/plain; charset=utf-8\r\n"
                                            "Content-Transfer-Encoding: base64\r\n"
                                            "\r\n%1\r\n"
                                            "--alt_B\r\n"
                                            "Content-Type: text/html; charset=utf-8\r\n"
                                            "Content-Transfer-Encoding: base64\r\n"
                                            "\r\n%2\r\n"
                                            "--alt_B--\r\n"
                                            "\r\n"
                                            "--mix_B\r\n"
                                            "Content-Type: text/plain; name=\"notes.txt\"\r\n"
                                            "Content-Transfer-Encoding: base64\r\n"
                                            "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
                                            "\r\n"
                                            "Zmlyc3QgbGluZQ0K\r\n"
                                            "--mix_B--\r\n")
                                 .arg(QString::fromLatin1(textBase64), QString::fromLatin1(htmlBase64));
    EXPECT_EQ(withStableIdentifiers(built).toStdString(), expected.toStdString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[0-9a-f-]{36}@example\\.com>$"))
                    .match(built.messageID)
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\r\nDate: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} "
                                                  "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n"))
                    .match(QString::fromLatin1(built.rawData))
                    .hasMatch());
    EXPECT_EQ(built.htmlBody, plainTextToHTML(draft.textBody, {}));
}

TEST(MIMEBuilderTest, SignatureLogoTravelsAsARelatedInlinePart)
{
    OutgoingMessageDraft draft = simpleDraft();
    draft.signature = logoSignature();
    const BuiltMIMEMessage built = MIMEBuilder::build(draft);
    const QString text = withStableIdentifiers(built);

    EXPECT_TRUE(text.contains(
        QStringLiteral("\r\n--alt_B\r\nContent-Type: multipart/related; boundary=\"rel_B\"\r\n\r\n"
                       "--rel_B\r\nContent-Type: text/html; charset=utf-8\r\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\r\n--rel_B\r\nContent-Type: image/png; name=\"signature-logo.png\"\r\n"
                       "Content-Transfer-Encoding: base64\r\nContent-ID: <sig-logo-sig_0badf00d>\r\n"
                       "Content-Disposition: inline; filename=\"signature-logo.png\"\r\n\r\n"
                       "iVBORw0KGgoAAAAA\r\n--rel_B--\r\n--alt_B--\r\n")));
    EXPECT_TRUE(built.htmlBody.contains(QStringLiteral("src=\"data:image/png;base64,iVBORw0KGgoAAAAA\"")));
    EXPECT_FALSE(built.htmlBody.contains(QStringLiteral("cid:")));

    struct Row {
        const char* mimeType;
        const char* fileName;
    };
    for (const Row& row : { Row { "image/gif", "signature-logo.png" },
             Row { "image/JPEG", "signature-logo.png" }, Row { "image/jpeg", "signature-logo.jpg" } }) {
        SCOPED_TRACE(row.mimeType);
        draft.signature->logoMimeType = QString::fromLatin1(row.mimeType);
        const QString raw = QString::fromUtf8(MIMEBuilder::build(draft).rawData);
        EXPECT_TRUE(
            raw.contains(QStringLiteral("Content-Type: %1; name=\"%2\"").arg(row.mimeType, row.fileName)));
    }
}

TEST(MIMEBuilderTest, TextAndHTMLBodies)
{
    const auto parsedText = [](const OutgoingMessageDraft& draft) {
        return *MIMEEngine::parseMessage(MIMEBuilder::build(draft).rawData, {}).textBody;
    };
    OutgoingMessageDraft draft = simpleDraft();
    draft.textBody = QStringLiteral("  one\r\ntwo\nthree\r\n\n");
    EXPECT_EQ(parsedText(draft), QStringLiteral("  one\r\ntwo\r\nthree\r\n\r\n"))
        << "no signature: untrimmed, CR LF";

    draft.signature = logoSignature();
    EXPECT_EQ(parsedText(draft),
        QStringLiteral("one\r\ntwo\r\nthree\r\n\r\n-- \r\nAda Lovelace\r\nada@example.com"));
    draft.textBody = QStringLiteral("\n \n\t\n");
    EXPECT_EQ(parsedText(draft), QStringLiteral("-- \r\nAda Lovelace\r\nada@example.com"));

    struct Row {
        const char* name;
        std::optional<const char*> htmlBody;
        const char* expected;
    };
    const QString signatureBlock = QStringLiteral("<div style=\"margin-top:16px;\">SIG</div>");
    const QString page
        = QStringLiteral("<!DOCTYPE html><html><body "
                         "style=\"font-family:-apple-system,sans-serif;font-size:14px;line-height:1.5;\">");
    const Row rows[] = {
        { "document-with-upper-case-body-end", "<HTML><BODY>Hi</BODY></HTML>",
            "<HTML><BODY>Hi$SIG</BODY></HTML>" },
        { "document-without-body-end", "<html>Hi", "<html>Hi$SIG" },
        { "fragment", "<b>Hi</b>", "$PAGE<b>Hi</b>$SIG</body></html>" },
        { "blank-is-plain-text", " \n ", "$PAGE&lt;a&gt; &amp; b<br>\nc$SIG</body></html>" },
        { "absent-is-plain-text", std::nullopt, "$PAGE&lt;a&gt; &amp; b<br>\nc$SIG</body></html>" },
    };
    draft.signature = logoSignature();
    draft.textBody = QStringLiteral("<a> & b\r\nc");
    const QString signatureHTML = SignatureRenderer::render(*draft.signature, true).html;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        draft.htmlBody = row.htmlBody ? std::optional(QString::fromUtf8(*row.htmlBody)) : std::nullopt;
        QString expected = QString::fromUtf8(row.expected);
        expected.replace(QStringLiteral("$PAGE"), page)
            .replace(QStringLiteral("$SIG"),
                QString(signatureBlock).replace(QStringLiteral("SIG"), signatureHTML));
        EXPECT_EQ(MIMEBuilder::build(draft).htmlBody, expected);
    }
}

TEST(MIMEBuilderTest, AddressesAndEncodedWords)
{
    struct Row {
        const char* name;
        EmailAddress address;
        const char* expected;
    };
    const Row rows[] = {
        { "plain-name-quoted", address("Bob Smith", "bob@x.org"), "\"Bob Smith\" <bob@x.org>" },
        { "name-equal-to-address", address("BOB@x.org", "bob@x.org"), "bob@x.org" },
        { "no-name", address(nullptr, "bob@x.org"), "bob@x.org" },
        { "empty-name", address("", "bob@x.org"), "bob@x.org" },
        { "quote-and-backslash-escaped", address("Bob \"The\" DOM\\bob", "bob@x.org"),
            "\"Bob \\\"The\\\" DOM\\\\bob\" <bob@x.org>" },
        { "accented-name-encoded", address("Zoë", "z@x.org"), "=?UTF-8?B?Wm/Dqw==?= <z@x.org>" },
        { "ascii-name-that-looks-encoded", address("=?odd", "o@x.org"), "=?odd <o@x.org>" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(formatAddress(row.address), QString::fromUtf8(row.expected));
    }

    EXPECT_EQ(encodeRFC2047IfNeeded(QString()), QString());
    EXPECT_EQ(encodeRFC2047IfNeeded(QStringLiteral("a\tb")), QStringLiteral("=?UTF-8?B?YQli?="));

    // A long subject becomes several words of whole characters, each within 75 characters.
    const QString longSubject = QString(QStringLiteral("Réunion été 日本語 ")).repeated(20);
    const QString encoded = encodeRFC2047IfNeeded(longSubject);
    for (const QString& word : encoded.split(u' ')) {
        EXPECT_LE(word.size(), 75);
        EXPECT_TRUE(word.startsWith(QStringLiteral("=?UTF-8?B?")));
    }
    EXPECT_EQ(MIMEEngine::decodeRFC2047(encoded), longSubject);
}

TEST(MIMEBuilderTest, HeadersAreFoldedWithinTheLineLimit)
{
    OutgoingMessageDraft draft = simpleDraft();
    draft.to.clear();
    for (int index = 0; index < 200; ++index) {
        draft.to.append(
            address("Recipient Name", QStringLiteral("r%1@example.org").arg(index).toUtf8().constData()));
    }
    draft.subject = QString(QStringLiteral("Überweisung ")).repeated(100).trimmed();
    draft.references = QList<QString>(60, QStringLiteral("<0123456789abcdef@example.org>"));
    const BuiltMIMEMessage built = MIMEBuilder::build(draft);

    for (const QByteArray& line : built.rawData.split('\n')) {
        EXPECT_LE(line.size(), 79) << line.toStdString();
    }
    const MIMEEngine::HeaderSummary summary = MIMEEngine::parseHeaderSummary(built.rawData, {});
    EXPECT_EQ(summary.to.size(), 200);
    EXPECT_EQ(summary.to.last().address, QStringLiteral("r199@example.org"));
    EXPECT_EQ(summary.subject, draft.subject);
    EXPECT_EQ(summary.references.size(), 60);

    // Unfolding gives back the original line; a word longer than the limit stays whole.
    const QByteArray longWord = "X-Long: " + QByteArray(120, 'a') + " tail";
    EXPECT_EQ(foldHeaderLine(longWord), "X-Long: " + QByteArray(120, 'a') + "\r\n tail");
    const QByteArray spaced = "Subject:" + QByteArray(" word  spaced").repeated(10);
    EXPECT_EQ(foldHeaderLine(spaced).replace("\r\n", ""), spaced);
}

TEST(MIMEBuilderTest, MessageIDDomainAndMissingHeaders)
{
    struct Row {
        const char* from;
        const char* domain;
    };
    for (const Row& row : { Row { "ada@example.com", "@example.com>" }, Row { "ada@", "@ada>" },
             Row { "localonly", "@localonly>" }, Row { "", "@fennowick.local>" },
             Row { "@@", "@fennowick.local>" } }) {
        SCOPED_TRACE(row.from);
        OutgoingMessageDraft draft = simpleDraft();
        draft.from = address(nullptr, row.from);
        EXPECT_TRUE(MIMEBuilder::build(draft).messageID.endsWith(QString::fromLatin1(row.domain)));
    }

    OutgoingMessageDraft bccOnly = simpleDraft();
    bccOnly.to.clear();
    bccOnly.bcc = { address(nullptr, "secret@example.org") };
    bccOnly.subject.clear();
    bccOnly.inReplyTo = QString();
    const QString headers = headerBlock(MIMEBuilder::build(bccOnly).rawData);
    EXPECT_FALSE(headers.contains(QStringLiteral("\r\nTo:")));
    EXPECT_FALSE(headers.contains(QStringLiteral("\r\nCc:")));
    EXPECT_FALSE(headers.contains(
        QRegularExpression(QStringLiteral("(^|\n)bcc:"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_FALSE(headers.contains(QStringLiteral("secret")));
    EXPECT_FALSE(headers.contains(QStringLiteral("In-Reply-To")));
    EXPECT_TRUE(headers.contains(QStringLiteral("\r\nSubject: \r\n")));
}

// A stamped draft is the same message at every build, so that a message sent again is recognisable;
// a draft without a stamp gets a new identity each time, and a stored Message-ID cannot add a header.
TEST(MIMEBuilderTest, AStampedDraftKeepsItsMessageIDAndDate)
{
    OutgoingMessageDraft draft = simpleDraft();
    EXPECT_NE(MIMEBuilder::build(draft).messageID, MIMEBuilder::build(draft).messageID);

    MIMEBuilder::stampIdentity(draft);
    ASSERT_TRUE(draft.messageID && draft.date);
    EXPECT_EQ(draft.date->time().msec(), 0);
    const OutgoingMessageDraft stamped = draft;
    MIMEBuilder::stampIdentity(draft);
    EXPECT_EQ(draft, stamped) << "a second stamp changes nothing";
    const BuiltMIMEMessage first = MIMEBuilder::build(draft);
    const BuiltMIMEMessage again = MIMEBuilder::build(draft);
    EXPECT_EQ(first.messageID, *draft.messageID);
    EXPECT_EQ(again.messageID, *draft.messageID);
    EXPECT_EQ(first.date, *draft.date);
    const auto identityLines = [](const BuiltMIMEMessage& built) {
        return headerBlock(built.rawData)
            .split(QStringLiteral("\r\n"))
            .filter(QRegularExpression(QStringLiteral("^(Date|Message-ID):")));
    };
    EXPECT_EQ(identityLines(first).size(), 2);
    EXPECT_EQ(identityLines(first), identityLines(again));

    draft.messageID = QStringLiteral("<a@b>\r\nBcc: x@example.com");
    EXPECT_THROW((void)MIMEBuilder::build(draft), SMTPError);
}

using test::readWithPython;

TEST(MIMEBuilderTest, AttachmentNamesAreEncodedWhenNotPlainASCII)
{
    EXPECT_EQ(attachmentContentType(QStringLiteral("text/plain"), QStringLiteral("say \"hi\".txt")),
        "Content-Type: text/plain; name=\"say \\\"hi\\\".txt\"");
    OutgoingMessageDraft quotedName = simpleDraft();
    quotedName.attachments = { { QStringLiteral("1"), QStringLiteral("say \"hi\" \\ bye.txt"),
        QStringLiteral("text/plain"), QByteArray("x") } };
    EXPECT_EQ(readWithPython(MIMEBuilder::build(quotedName).rawData).parts.value(0).filename,
        quotedName.attachments[0].filename);

    EXPECT_EQ(attachmentDisposition(QStringLiteral("attachment"), QStringLiteral("Prüfung 100%.pdf")),
        "Content-Disposition: attachment; filename*=UTF-8''Pr%C3%BCfung%20100%25.pdf");
    EXPECT_EQ(attachmentContentType(QStringLiteral("application/pdf"), QStringLiteral("Prüfung.pdf")),
        "Content-Type: application/pdf; name=\"=?UTF-8?B?UHLDvGZ1bmcucGRm?=\"");

    const QString longName = QString(QStringLiteral("日本語のファイル")).repeated(6) + QStringLiteral(".txt");
    const QByteArray disposition = attachmentDisposition(QStringLiteral("attachment"), longName);
    EXPECT_TRUE(disposition.contains("filename*0*=UTF-8''%E6%97%A5"));
    EXPECT_TRUE(disposition.contains("; filename*1*="));
    EXPECT_EQ(MIMEEngine::parseHeaderParameters(QString::fromLatin1(disposition.mid(21)))
                  .parameters.value(QStringLiteral("filename")),
        longName);
}

TEST(MIMEBuilderTest, RefusesControlCharactersInHeaderValues)
{
    struct Row {
        const char* name;
        void (*spoil)(OutgoingMessageDraft&);
        const char* reason;
    };
    const Row rows[] = {
        { "in-reply-to",
            [](OutgoingMessageDraft& d) { d.inReplyTo = QStringLiteral("<a@b>\r\nBcc: x@evil"); },
            "the In-Reply-To header" },
        { "references",
            [](OutgoingMessageDraft& d) { d.references = { QStringLiteral("<a@b>\nX-Evil: 1") }; },
            "the References header" },
        { "sender",
            [](OutgoingMessageDraft& d) { d.from.address = QStringLiteral("ada@x.org\r\nBcc: y@evil"); },
            "the sender address" },
        { "recipient",
            [](OutgoingMessageDraft& d) {
                d.cc = { { std::nullopt, QStringLiteral("c@x.org\rY: 1") } };
            },
            "the recipient address" },
        { "attachment-name",
            [](OutgoingMessageDraft& d) {
                d.attachments = { { QStringLiteral("1"), QStringLiteral("a.txt\"\r\nX: 1"),
                    QStringLiteral("text/plain"), {} } };
            },
            "the name of an attachment" },
        { "attachment-type",
            [](OutgoingMessageDraft& d) {
                d.attachments = { { QStringLiteral("1"), QStringLiteral("a.txt"),
                    QStringLiteral("text/plain\r\nX: 1"), {} } };
            },
            "the type of the attachment" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OutgoingMessageDraft draft = simpleDraft();
        row.spoil(draft);
        try {
            (void)MIMEBuilder::build(draft);
            ADD_FAILURE() << "built a message with a control character in " << row.reason;
        } catch (const SMTPError& error) {
            EXPECT_EQ(error.code(), SMTPError::Code::invalidMessage);
            EXPECT_TRUE(
                error.userMessage().startsWith(QStringLiteral("The message cannot be sent: ") + row.reason))
                << error.userMessage().toStdString();
            EXPECT_EQ(error.recovery(), MailRecovery::final);
        }
    }

    // Display names and subjects are encoded instead, so they may hold anything.
    OutgoingMessageDraft draft = simpleDraft();
    draft.from.name = QStringLiteral("Ada\r\nBcc: x@evil");
    draft.subject = QStringLiteral("Hi\r\nBcc: x@evil");
    const QString headers = headerBlock(MIMEBuilder::build(draft).rawData);
    EXPECT_FALSE(headers.contains(QStringLiteral("Bcc")));
}

// A stored or shared draft must not give an attachment parameters of its own, such as a charset that
// the receiving client would apply to the part.
TEST(MIMEBuilderTest, AttachmentTypesAreBareTypeSubtypePairs)
{
    struct Row {
        const char* mimeType;
        bool accepted;
    };
    const Row rows[] = {
        { "application/octet-stream", true },
        { "application/vnd.openxmlformats-officedocument.wordprocessingml.document", true },
        { "image/svg+xml", true },
        { "Text/X-Custom_Type!#$&'^`{|}~", true },
        { "text/html; charset=\"utf-7\"", false },
        { "text/html;charset=utf-7", false },
        { "text/plain ", false },
        { " text/plain", false },
        { "text/plain\n", false },
        { "text", false },
        { "text/", false },
        { "/plain", false },
        { "text/plain/extra", false },
        { "text/\"plain\"", false },
        { "text/pl(ai)n", false },
        { "image/pngé", false },
        { "", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mimeType);
        OutgoingMessageDraft draft = simpleDraft();
        draft.attachments
            = { { QStringLiteral("1"), QStringLiteral("a.txt"), QString::fromUtf8(row.mimeType), "x" } };
        if (row.accepted) {
            EXPECT_TRUE(MIMEBuilder::build(draft).rawData.contains(
                "Content-Type: " + QByteArray(row.mimeType) + ";"));
            continue;
        }
        try {
            (void)MIMEBuilder::build(draft);
            ADD_FAILURE() << "built a message with the attachment type " << row.mimeType;
        } catch (const SMTPError& error) {
            EXPECT_EQ(error.code(), SMTPError::Code::invalidMessage);
            EXPECT_TRUE(error.userMessage().contains(QStringLiteral("type/subtype")));
            EXPECT_FALSE(error.userMessage().contains(u'\n'));
        }
    }
}

test::ReadMessage readWithMIMEEngine(const QByteArray& raw)
{
    const ParsedMIMEContent parsed = MIMEEngine::parseMessage(raw, {});
    test::ReadMessage read { parsed.textBody.value_or(QString()), parsed.htmlBody.value_or(QString()), {} };
    for (const EmailAttachment& attachment : parsed.attachments) {
        read.parts.append({ attachment.filename, attachment.mimeType,
            attachment.contentID ? u'<' + *attachment.contentID + u'>' : QString(),
            attachment.isInline ? QStringLiteral("inline") : QStringLiteral("attachment"),
            attachment.data.value_or(QByteArray()) });
    }
    return read;
}

// Every combination of the message's building blocks reads back, through our own parser and through
// Python's email package, to the bodies, names and bytes that went in. An inline image goes beside the
// HTML that shows it, with its Content-ID; one that no HTML shows goes as an ordinary attachment.
TEST(MIMEBuilderTest, EveryCombinationReadsBackThroughTwoParsers)
{
    QByteArray binary;
    for (int index = 0; index < 5000; ++index) {
        binary.append(static_cast<char>((index * 7919) % 256));
    }
    const QList<OutgoingAttachment> attachmentSet {
        { QStringLiteral("1"), QStringLiteral("report \"final\" (v2) \\ signed.pdf"),
            QStringLiteral("application/pdf"), binary },
        { QStringLiteral("2"), QStringLiteral("Übersicht – März 2026 — 日本語のファイル名.txt"),
            QStringLiteral("text/plain"), QByteArray("caf\xc3\xa9\n") },
        { QStringLiteral("3"), QStringLiteral("empty.bin"), QStringLiteral("application/octet-stream"),
            QByteArray() },
    };

    OutgoingAttachment chart { QStringLiteral("4"), QStringLiteral("chart.png"), QStringLiteral("image/png"),
        binary.left(700), QStringLiteral("chart.1@example.com") };

    for (int combination = 0; combination < 16; ++combination) {
        const bool withHTML = combination & 1;
        const bool withLogo = combination & 2;
        const bool withAttachments = combination & 4;
        const bool withInlineImage = combination & 8;
        SCOPED_TRACE(QStringLiteral("html=%1 logo=%2 attachments=%3 inline=%4")
                         .arg(withHTML)
                         .arg(withLogo)
                         .arg(withAttachments)
                         .arg(withInlineImage)
                         .toStdString());

        OutgoingMessageDraft draft = simpleDraft();
        draft.from.name = QStringLiteral("Ada \"The Countess\" Lovelace \\ AL");
        draft.subject = QStringLiteral("Grüße — quarterly figures");
        draft.textBody = QStringLiteral("Dear Bob,\n\nthe figures: 5 € and 7 ¥.\n.\n. leading dot\n");
        if (withHTML) {
            draft.htmlBody = QStringLiteral("<p>Dear Bob,</p>\n<p>the figures: <b>5 €</b></p>")
                + (withInlineImage ? QStringLiteral("<img src=\"CID:Chart.1@example.com\">") : QString());
        }
        if (withLogo) {
            draft.signature = logoSignature();
        }
        if (withAttachments) {
            draft.attachments = attachmentSet;
        }
        if (withInlineImage) {
            draft.attachments.prepend(chart);
        }
        const bool imageShown = withHTML && withInlineImage;
        const BuiltMIMEMessage built = MIMEBuilder::build(draft);
        const QString expectedText = withLogo ? draft.textBody.trimmed() + QStringLiteral("\n\n")
                + SignatureRenderer::render(*draft.signature, false).plainText
                                              : draft.textBody;
        QString messageHTML = built.htmlBody;
        if (withLogo)
            messageHTML.replace(
                QStringLiteral("data:image/png;base64,") + draft.signature->logoData->toBase64(),
                QStringLiteral("cid:sig-logo-sig_0badf00d"));
        if (imageShown)
            messageHTML.replace(QStringLiteral("data:image/png;base64,") + chart.data.toBase64(),
                QStringLiteral("CID:Chart.1@example.com"));

        const test::ReadMessage ours = readWithMIMEEngine(built.rawData);
        EXPECT_EQ(MIMEEngine::parseMessage(built.rawData, {}).from, QList { draft.from });
        EXPECT_EQ(QString(ours.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), expectedText);
        EXPECT_EQ(ours.html, built.htmlBody) << "inline parts resolved to the display copy's data URIs";
        EXPECT_EQ(built.htmlBody.contains(QStringLiteral("cid:"), Qt::CaseInsensitive), false);

        const test::ReadMessage python = readWithPython(built.rawData);
        EXPECT_EQ(QString(python.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), expectedText);
        EXPECT_EQ(python.html, messageHTML);

        QList<test::ReadPart> expectedParts;
        if (withLogo) {
            expectedParts.append({ QStringLiteral("signature-logo.png"), QStringLiteral("image/png"),
                QStringLiteral("<sig-logo-sig_0badf00d>"), QStringLiteral("inline"),
                *draft.signature->logoData });
        }
        if (imageShown) {
            expectedParts.append({ chart.filename, chart.mimeType, QStringLiteral("<chart.1@example.com>"),
                QStringLiteral("inline"), chart.data });
        }
        for (const OutgoingAttachment& attachment : draft.attachments) {
            if (attachment.contentID && imageShown)
                continue;
            expectedParts.append({ attachment.filename, attachment.mimeType, QString(),
                QStringLiteral("attachment"), attachment.data });
        }
        for (const test::ReadMessage& read : { ours, python }) {
            ASSERT_EQ(read.parts.size(), expectedParts.size());
            for (qsizetype index = 0; index < expectedParts.size(); ++index) {
                EXPECT_EQ(read.parts[index].filename, expectedParts[index].filename);
                EXPECT_EQ(read.parts[index].contentType, expectedParts[index].contentType);
                EXPECT_EQ(read.parts[index].contentID, expectedParts[index].contentID);
                EXPECT_EQ(read.parts[index].disposition, expectedParts[index].disposition);
                EXPECT_EQ(read.parts[index].data, expectedParts[index].data)
                    << read.parts[index].filename.toStdString();
            }
        }
    }
}

TEST(MIMEBuilderTest, Base64LinesOf76)
{
    for (const qsizetype size : { 0, 1, 56, 57, 58, 57 * 1024, 57 * 1024 + 1, 200000 }) {
        SCOPED_TRACE(size);
        QByteArray data(size, '\0');
        for (qsizetype index = 0; index < size; ++index) {
            data[index] = static_cast<char>(index * 31);
        }
        QByteArray out;
        appendBase64Lines(out, data);
        const QList<QByteArray> lines = out.split('\n');
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const bool last = index == lines.size() - 1;
            EXPECT_EQ(lines[index].size(), last ? lines[index].size() : 77);
            EXPECT_TRUE(last ? !lines[index].endsWith('\r') : lines[index].endsWith('\r'));
        }
        EXPECT_EQ(QByteArray(out).replace("\r\n", ""), data.toBase64());
    }
}

}  // namespace
}  // namespace kaplo
