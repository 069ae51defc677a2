/*
 * Turns an outgoing draft into the bytes of a MIME message and a separate HTML version for
 * display. build() works on a copy: it fills in a missing Message-ID and date, checks the header
 * values, merges the signature into text and HTML, then writes everything into one byte array. The
 * checks must precede the writing, because addresses and identifiers are put into the headers as
 * they stand. Text and HTML form a multipart/alternative; images the HTML names join it in a
 * multipart/related, and other attachments put a multipart/mixed around the whole. Every body is
 * base64.
 */
#include "SMTP/MIMEBuilder.h"

#include "MIME/MIMEEngine.h"
#include "SMTP/MIMEBuilder_p.h"
#include "SMTP/SMTPError.h"
#include "SMTP/SignatureRenderer.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace kaplo {

namespace mime_builder_detail {

namespace {

// True for an empty text as well. Line breaks and other control characters fail the test, so a
// subject or display name that holds one is base64-encoded and cannot break its header line.
bool isPrintableASCII(const QString& text)
{
    return std::all_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

// Inside a quoted string a backslash escapes the next character, so both it and the quote are escaped.
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(u'"', QLatin1String("\\\""));
    return u'"' + escaped + u'"';
}

// Cuts UTF-8 bytes into pieces of at most `maxBytes`, never inside a character's byte sequence.
QList<QByteArrayView> splitUTF8(QByteArrayView bytes, qsizetype maxBytes)
{
    // In UTF-8, every byte of a character after its first has the bit pattern 10xxxxxx.
    const auto isContinuationByte
        = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    // The pieces are views into `bytes`, whose data must outlive them.
    QList<QByteArrayView> pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + maxBytes, bytes.size());
        // Moves the cut back to the first byte of the character it would split. With maxBytes 4,
        // "abcé" takes 5 bytes and byte 4 is the second half of é, so the pieces are "abc" and
        // "é". Stopping at start + 1 keeps each piece at one byte or more, so the loop advances
        // even on malformed input.
        while (end < bytes.size() && end > start + 1 && isContinuationByte(bytes[end])) {
            --end;
        }
        pieces.append(bytes.sliced(start, end - start));
        start = end;
    }
    return pieces;
}

// RFC 2231 attribute characters go through as they are; every other byte is percent-encoded.
QByteArray percentEncodedRFC2231(const QByteArray& utf8)
{
    // The percent sign, the asterisk and the apostrophe are not listed, so they are encoded: the
    // extended parameter syntax uses them itself.
    static const QByteArray attributeCharacters("!#$&+-.^_`|~");
    QByteArray encoded;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || attributeCharacters.contains(byte)) {
            encoded += byte;
        } else {
            // Padding keeps each byte at exactly two digits, which the cutting in
            // extendedParameter() relies on: é becomes %C3%A9 and a tab %09.
            encoded += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        }
    }
    return encoded;
}

// `name*=UTF-8''...`, or `name*0*=UTF-8''...; name*1*=...` sections when the value is long.
QByteArray extendedParameter(const QByteArray& name, const QString& value)
{
    // Counts encoded characters only; the parameter name, the section number and the charset
    // prefix come on top.
    constexpr qsizetype sectionLength = 60;
    const QByteArray encoded = percentEncodedRFC2231(value.toUtf8());
    // A short name stays in one parameter: é.pdf gives filename*=UTF-8''%C3%A9.pdf.
    if (encoded.size() <= sectionLength) {
        return name + "*=UTF-8''" + encoded;
    }
    QList<QByteArray> sections;
    qsizetype start = 0;
    while (start < encoded.size()) {
        qsizetype end = std::min(start + sectionLength, encoded.size());
        // Keep each %XX triplet whole.
        if (end < encoded.size() && encoded[end - 1] == '%') {
            // The cut fell right after a percent sign: with '%' at index 59, it moves from 60 to
            // 59.
            end -= 1;
        } else if (end < encoded.size() && end >= 2 && encoded[end - 2] == '%') {
            // The cut fell between the two digits: with '%' at index 58, it moves from 60 to 58,
            // and the next section opens with the whole triplet.
            end -= 2;
        }
        // The charset is stated once, in section 0, and holds for the sections after it.
        const QByteArray prefix = sections.isEmpty() ? QByteArray("UTF-8''") : QByteArray();
        // The list's size before appending is the number of the new section, so numbering runs
        // from 0 without gaps. 130 unescaped characters give sections 0, 1 and 2 of 60, 60 and 10.
        sections.append(name + '*' + QByteArray::number(sections.size()) + "*=" + prefix
            + encoded.mid(start, end - start));
        start = end;
    }
    // The space after each semicolon is where foldHeaderLine() can break the line.
    return sections.join("; ");
}

}  // namespace

QString encodeRFC2047IfNeeded(const QString& text)
{
    if (isPrintableASCII(text)) {
        return text;
    }
    const QByteArray utf8 = text.toUtf8();
    QStringList words;
    // Each encoded word must decode on its own, which holds because no piece ends inside a
    // character. The text é gives =?UTF-8?B?w6k=?=.
    for (const QByteArrayView piece : splitUTF8(utf8, encodedWordTextBytes)) {
        words.append(QLatin1String("=?UTF-8?B?") + QString::fromLatin1(piece.toByteArray().toBase64())
            + QLatin1String("?="));
    }
    if (words.isEmpty()) {
        return text;
    }
    // The space gives foldHeaderLine() a place to break; readers drop white space between two
    // adjacent encoded words, so it does not show up in the text.
    return words.join(u' ');
}

QString formatAddress(const EmailAddress& address)
{
    // A name that is missing, empty or merely repeats the address in another case adds nothing, so
    // the bare address is used.
    if (!address.name || address.name->isEmpty()
        || address.name->compare(address.address, Qt::CaseInsensitive) == 0) {
        return address.address;
    }
    const QString encodedName = encodeRFC2047IfNeeded(*address.name);
    // An encoded name goes out without quotes, because encoded words are not recognised inside a
    // quoted string.
    if (encodedName.startsWith(QLatin1String("=?"))) {
        return encodedName + QLatin1String(" <") + address.address + u'>';
    }
    // Without the quotes, the comma in a name such as Sales, North would split one recipient into
    // two.
    return quoted(*address.name) + QLatin1String(" <") + address.address + u'>';
}

// Takes one header line without its line end. Folding inserts only CRLF before existing spaces, so
// removing those line breaks gives back the original line.
QByteArray foldHeaderLine(const QByteArray& line)
{
    if (line.size() <= foldedLineLength) {
        return line;
    }
    // Pieces start at each space; a fold goes before a piece, so the space opens the next line.
    QByteArray folded;
    folded.reserve(line.size() + line.size() / foldedLineLength * 2);
    qsizetype currentLength = 0;
    qsizetype pieceStart = 0;
    bool first = true;
    while (pieceStart < line.size()) {
        // The search starts one past the piece's own leading space; starting on it would find the
        // same space again and never advance.
        qsizetype pieceEnd = line.indexOf(' ', pieceStart + 1);
        if (pieceEnd < 0) {
            pieceEnd = line.size();
        }
        const QByteArrayView piece = QByteArrayView(line).sliced(pieceStart, pieceEnd - pieceStart);
        // The field name stays with its first word, and no line may hold white space alone.
        const bool breakable = !first && currentLength > 0 && piece.size() > 1 && !folded.endsWith(':');
        // A piece is moved to a new line but not cut, so a single word longer than the limit makes
        // a line longer than the limit.
        if (breakable && currentLength + piece.size() > foldedLineLength) {
            folded += "\r\n";
            currentLength = 0;
        }
        folded += piece;
        currentLength += piece.size();
        pieceStart = pieceEnd;
        first = false;
    }
    return folded;
}

QByteArray attachmentContentType(const QString& mimeType, const QString& filename)
{
    // The file name is sent twice: here as a quoted string or encoded words, and in
    // attachmentDisposition() with RFC 2231 encoding when it is not plain ASCII. A client that
    // reads only one of the two still finds a name.
    const QString name
        = isPrintableASCII(filename) ? quoted(filename) : u'"' + encodeRFC2047IfNeeded(filename) + u'"';
    return "Content-Type: " + mimeType.toUtf8() + "; name=" + name.toUtf8();
}

QByteArray attachmentDisposition(const QString& disposition, const QString& filename)
{
    const QByteArray parameter = isPrintableASCII(filename) ? "filename=" + quoted(filename).toUtf8()
                                                            : extendedParameter("filename", filename);
    return "Content-Disposition: " + disposition.toUtf8() + "; " + parameter;
}

void appendBase64Lines(QByteArray& out, QByteArrayView data)
{
    constexpr qsizetype bytesPerLine = 57;  // 76 base64 characters
    constexpr qsizetype linesPerChunk = 1024;
    // Encodes 57 * 1024 = 58368 bytes at a time, so a large attachment does not need a second full
    // copy in base64. The chunk size is a multiple of 3, so padding can occur only at the very end
    // and the chunks join without a seam.
    for (qsizetype start = 0; start < data.size(); start += bytesPerLine * linesPerChunk) {
        // fromRawData() does not copy; the wrapper is used only for this one call, while `data` is
        // still there.
        const QByteArray chunk = QByteArray::fromRawData(
            data.data() + start, std::min(bytesPerLine * linesPerChunk, data.size() - start))
                                     .toBase64();
        for (qsizetype line = 0; line < chunk.size(); line += 76) {
            // A line end goes before each line except the first, so the output does not end with
            // one; callers add the CRLF that belongs to the next boundary. 60 bytes give lines of
            // 76 and 4 characters, and empty data writes nothing.
            if (start > 0 || line > 0) {
                out += "\r\n";
            }
            out += QByteArrayView(chunk).sliced(line, std::min<qsizetype>(76, chunk.size() - line));
        }
    }
}

namespace {

QString signatureBlock(const QString& signatureHTML)
{
    return signatureHTML.isEmpty()
        ? QString()
        : QLatin1String("<div style=\"margin-top:16px;\">") + signatureHTML + QLatin1String("</div>");
}

QString htmlPage(const QString& bodyHTML)
{
    return QLatin1String("<!DOCTYPE html><html><body "
                         "style=\"font-family:-apple-system,sans-serif;font-size:14px;line-height:1.5;\">")
        + bodyHTML + QLatin1String("</body></html>");
}

}  // namespace

QString plainTextToHTML(const QString& text, const QString& appendingHTML)
{
    QString escaped = text;
    // The ampersand goes first, or the entities written for the angle brackets would be escaped
    // again, &lt; becoming &amp;lt;. CRLF is reduced to LF before the breaks are inserted, so each
    // line end gives a single <br>.
    escaped.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"))
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\n', QLatin1String("<br>\n"));
    // The signature is joined after the escaping because it is already HTML.
    return htmlPage(escaped + signatureBlock(appendingHTML));
}

}  // namespace mime_builder_detail

namespace {

using namespace mime_builder_detail;

constexpr char crlf[] = "\r\n";

void requireSingleLine(const QString& value, const QString& what)
{
    // Rejects codes 0 to 31, tabs included, and 127. A line break here would start a header line
    // of its own; characters beyond ASCII pass.
    const bool hasControlCharacter = std::any_of(
        value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
    if (hasControlCharacter) {
        throw SMTPError::invalidMessage(
            what + QStringLiteral(" holds a line break or another control character."));
    }
}

// A media type goes out as the Content-Type value with the name parameter after it, so it must be a
// bare type/subtype pair of MIME tokens: a parameter of its own (a charset that the receiving client
// would apply, or a second name) or a quote would change how the part is read.
void requireMediaType(const OutgoingAttachment& attachment)
{
    // The anchored pattern has to match the whole value: image/png passes, while text/html;
    // charset=x fails at the semicolon.
    static const QRegularExpression typeSlashSubtype(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9!#$%&'*+\\-.^_`{|}~]+/[A-Za-z0-9!#$%&'*+\\-.^_`{|}~]+")));
    if (!typeSlashSubtype.match(attachment.mimeType).hasMatch()) {
        throw SMTPError::invalidMessage(
            QStringLiteral("the type of the attachment \"%1\" is not a type/subtype pair: \"%2\".")
                .arg(attachment.filename, visibleText(attachment.mimeType)));
    }
}

// Checks the values that are written as they stand. The subject and the display names are not
// among them, because encodeRFC2047IfNeeded() turns any control character in them into base64.
void requireSafeHeaderValues(const OutgoingMessageDraft& draft)
{
    requireSingleLine(draft.from.address, QStringLiteral("the sender address"));
    for (const QList<EmailAddress>* list : { &draft.to, &draft.cc, &draft.bcc }) {
        for (const EmailAddress& recipient : *list) {
            requireSingleLine(recipient.address,
                QStringLiteral("the recipient address \"%1\"").arg(visibleText(recipient.address)));
        }
    }
    requireSingleLine(draft.messageID.value_or(QString()), QStringLiteral("the Message-ID header"));
    requireSingleLine(draft.inReplyTo.value_or(QString()), QStringLiteral("the In-Reply-To header"));
    for (const QString& reference : draft.references) {
        requireSingleLine(reference, QStringLiteral("the References header"));
    }
    for (const OutgoingAttachment& attachment : draft.attachments) {
        requireSingleLine(attachment.filename, QStringLiteral("the name of an attachment"));
        requireMediaType(attachment);
        const QString contentID = attachment.contentID.value_or(QString());
        requireSingleLine(contentID, QStringLiteral("the Content-ID of an inline image"));
        // appendRelatedPart() puts its own angle brackets round the identifier, and
        // isShownInline() looks for it behind "cid:", so it has to be stored bare.
        if (contentID.contains(u'<') || contentID.contains(u'>'))
            throw SMTPError::invalidMessage(
                QStringLiteral("the Content-ID of the inline image \"%1\" holds an "
                               "angle bracket.")
                    .arg(visibleText(attachment.filename)));
    }
}

QString messageIDDomain(const QString& senderAddress)
{
    // Takes what follows the last @. An address without one gives its whole text, and an empty
    // address, or one made up of @ signs, gives the fallback name.
    const QStringList pieces = senderAddress.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString::fromLatin1(fallbackHostName) : pieces.last();
}

// 32 upper-case hexadecimal digits.
QByteArray randomBoundaryToken()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128).toUpper();
}

// "Tue, 15 Dec 2026 05:55:31 +0000", in the machine's time zone.
QByteArray formatDate(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    // The sign is written separately and both parts use the absolute value: -210 minutes gives
    // "-", 03 and 30, so -0330.
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const QString offset = QStringLiteral("%1%2%3")
                               .arg(QChar(offsetMinutes < 0 ? u'-' : u'+'))
                               .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                               .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps the day and month names in English, as the Date header requires, whatever
    // language the user has set.
    return (QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + offset).toLatin1();
}

QString joinAddresses(const QList<EmailAddress>& addresses)
{
    QStringList formatted;
    for (const EmailAddress& address : addresses) {
        formatted.append(formatAddress(address));
    }
    return formatted.join(QLatin1String(", "));
}

QString mergeRichOrPlainHTML(const OutgoingMessageDraft& draft, const QString& signatureHTML)
{
    // An HTML body of white space alone counts as missing, and the typed text is converted
    // instead.
    if (!draft.htmlBody || draft.htmlBody->trimmed().isEmpty()) {
        return plainTextToHTML(draft.textBody, signatureHTML);
    }
    QString html = *draft.htmlBody;
    const QString signature = signatureBlock(signatureHTML);
    // The tag is matched without its closing bracket, so <html lang="en"> counts too. In a whole
    // page the signature goes before the first </body>, or at the end if there is none; a fragment
    // gets the signature and is then wrapped in a page.
    if (html.contains(QLatin1String("<html"), Qt::CaseInsensitive)) {
        const qsizetype bodyEnd = html.indexOf(QLatin1String("</body>"), 0, Qt::CaseInsensitive);
        return bodyEnd < 0 ? html + signature : html.insert(bodyEnd, signature);
    }
    return htmlPage(html + signature);
}

QString crlfLineEnds(const QString& text)
{
    QString normalised = text;
    // Reduces CRLF to LF first; otherwise an existing CRLF would turn into CR CR LF.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QLatin1String(crlf));
    return normalised;
}

void appendPartHeaders(QByteArray& out, const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        out += foldHeaderLine(line);
        out += crlf;
    }
    // The empty line ends the headers; what is appended next is the part's body.
    out += crlf;
}

// A part shown by the HTML through "cid:": the signature's logo or an inline image of the body.
struct RelatedPart {
    // Without angle brackets, exactly as the HTML names it after "cid:".
    QString contentID;
    QString filename;
    QString mimeType;
    QByteArray data;
};

void appendRelatedPart(QByteArray& out, const RelatedPart& part)
{
    appendPartHeaders(out,
        { attachmentContentType(part.mimeType, part.filename), "Content-Transfer-Encoding: base64",
            "Content-ID: <" + part.contentID.toUtf8() + '>',
            attachmentDisposition(QStringLiteral("inline"), part.filename) });
    appendBase64Lines(out, part.data);
}

// The body of the multipart/alternative entity, closing delimiter included. With related parts the
// HTML is grouped with them in a multipart/related entity.
void appendAlternativePart(QByteArray& out, const QString& text, const QString& html,
    const QList<RelatedPart>& related, const QByteArray& boundary)
{
    out += "--" + boundary + crlf;
    appendPartHeaders(
        out, { "Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: base64" });
    appendBase64Lines(out, crlfLineEnds(text).toUtf8());
    // The CRLF before the dashes belongs to the boundary, not to the text. The line is left open
    // because each branch below ends it in its own way.
    out += "\r\n--" + boundary;

    const QList<QByteArray> htmlHeaders { "Content-Type: text/html; charset=utf-8",
        "Content-Transfer-Encoding: base64" };
    if (related.isEmpty()) {
        out += crlf;
        appendPartHeaders(out, htmlHeaders);
        appendBase64Lines(out, html.toUtf8());
        out += "\r\n--" + boundary + "--\r\n";
        return;
    }

    const QByteArray relatedBoundary = "rel_" + randomBoundaryToken();
    out += "\r\nContent-Type: multipart/related; boundary=\"" + relatedBoundary + "\"\r\n\r\n--"
        + relatedBoundary + crlf;
    // The HTML comes first because a multipart/related without a start parameter takes its first
    // part as the root, the one that refers to the others.
    appendPartHeaders(out, htmlHeaders);
    appendBase64Lines(out, html.toUtf8());
    for (const RelatedPart& part : related) {
        out += "\r\n--" + relatedBoundary + crlf;
        appendRelatedPart(out, part);
    }
    // Closes the inner entity before the outer one; the line end between them also serves as the
    // one the outer boundary needs in front of it.
    out += "\r\n--" + relatedBoundary + "--\r\n--" + boundary + "--\r\n";
}

RelatedPart logoPart(const InlineLogo& logo)
{
    // Affects only the file name: anything not recognised as JPEG is called .png, while the part
    // still states the logo's own type.
    const bool isJPEG
        = logo.mimeType.contains(QLatin1String("jpeg")) || logo.mimeType.contains(QLatin1String("jpg"));
    return { logo.cid, QLatin1String("signature-logo.") + QLatin1String(isJPEG ? "jpg" : "png"),
        logo.mimeType, logo.data };
}

// An inline image goes beside the HTML only when the HTML shows it; one the HTML no longer names (its
// text was edited away, or the body went out as typed) is sent as an ordinary attachment instead, so
// that no file the message carried is dropped unseen.
bool isShownInline(const OutgoingAttachment& attachment, const QString& html)
{
    // An empty identifier has to be ruled out, since a bare "cid:" would match the reference to
    // any other image.
    return attachment.contentID && !attachment.contentID->isEmpty()
        && html.contains(QStringLiteral("cid:") + *attachment.contentID, Qt::CaseInsensitive);
}

qsizetype estimatedSize(const OutgoingMessageDraft& draft)
{
    // Only used to reserve memory, so a wrong guess costs a reallocation or some spare room. A
    // UTF-16 unit takes at most 3 bytes in UTF-8, about 4.1 in wrapped base64, so the factor 6
    // leaves room for markup.
    qsizetype size = 8192 + (draft.textBody.size() + draft.htmlBody.value_or(QString()).size()) * 6;
    for (const OutgoingAttachment& attachment : draft.attachments) {
        // Each 57 bytes become 76 characters and a CRLF, 78 in all; the 1024 allow for the part's
        // headers. 57000 bytes count as 79024.
        size += attachment.data.size() / 57 * 78 + 1024;
    }
    return size;
}

}  // namespace

// Fills in only what is missing, so a draft stamped earlier keeps its identity, and building it
// again gives the same Message-ID and date.
void MIMEBuilder::stampIdentity(OutgoingMessageDraft& draft)
{
    if (!draft.messageID)
        draft.messageID = u'<' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower() + u'@'
            + messageIDDomain(draft.from.address) + u'>';
    if (!draft.date) {
        // The header shows whole seconds: the stored time is the one it shows.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        draft.date = now.addMSecs(-now.time().msec());
    }
}

BuiltMIMEMessage MIMEBuilder::build(const OutgoingMessageDraft& unstamped)
{
    // The caller's draft stays unchanged; the Message-ID and date that were used come back in the
    // result.
    OutgoingMessageDraft draft = unstamped;
    stampIdentity(draft);
    // Runs after the stamping so that a generated Message-ID, which contains part of the sender's
    // address, is checked as well.
    requireSafeHeaderValues(draft);
    const QDateTime date = *draft.date;
    const QString messageID = *draft.messageID;

    std::optional<RenderedSignature> messageSignature;
    std::optional<RenderedSignature> displaySignature;
    if (draft.signature) {
        // Two renderings of one signature: the first goes into the message and may bring a logo
        // part with it, while only the HTML of the second is used, for the display version.
        messageSignature = SignatureRenderer::render(*draft.signature, false);
        displaySignature = SignatureRenderer::render(*draft.signature, true);
    }

    QString textBody = draft.textBody;
    if (messageSignature && !messageSignature->plainText.isEmpty()) {
        // The body is trimmed only when a signature follows, so that exactly one empty line
        // separates them; without a signature it goes out as typed.
        const QString trimmedBody = draft.textBody.trimmed();
        textBody = trimmedBody.isEmpty() ? messageSignature->plainText
                                         : trimmedBody + QLatin1String("\n\n") + messageSignature->plainText;
    }
    // Given the draft, whose text body is still unsigned. Using `textBody` here would show the
    // signature twice when the HTML is made from the text.
    const QString messageHTML
        = mergeRichOrPlainHTML(draft, messageSignature ? messageSignature->html : QString());
    const QString displayHTML
        = mergeRichOrPlainHTML(draft, displaySignature ? displaySignature->html : QString());

    QList<QByteArray> headers { "From: " + formatAddress(draft.from).toUtf8() };
    if (!draft.to.isEmpty()) {
        headers.append("To: " + joinAddresses(draft.to).toUtf8());
    }
    if (!draft.cc.isEmpty()) {
        headers.append("Cc: " + joinAddresses(draft.cc).toUtf8());
    }
    // No Bcc line is written, although those addresses were checked above: a header would show
    // them to every recipient.
    headers.append("Subject: " + encodeRFC2047IfNeeded(draft.subject).toUtf8());
    headers.append("Date: " + formatDate(date));
    headers.append("Message-ID: " + messageID.toUtf8());
    if (draft.inReplyTo && !draft.inReplyTo->isEmpty()) {
        headers.append("In-Reply-To: " + draft.inReplyTo->toUtf8());
    }
    if (!draft.references.isEmpty()) {
        headers.append("References: " + draft.references.join(u' ').toUtf8());
    }
    headers.append("MIME-Version: 1.0");
    headers.append("X-Mailer: Fennowick Linux");

    // Base64 has no hyphen, so no line of an encoded body can be mistaken for a boundary.
    const QByteArray alternativeBoundary = "alt_" + randomBoundaryToken();
    QByteArray message;
    message.reserve(estimatedSize(draft));

    QList<RelatedPart> related;
    // The logo is added without looking for it in the HTML, unlike the attachments below, and
    // comes before them.
    if (messageSignature && messageSignature->inlineLogo)
        related.append(logoPart(*messageSignature->inlineLogo));
    // Points into draft.attachments, so the draft must not be changed from here until the message
    // is complete.
    QList<const OutgoingAttachment*> attached;
    QList<OutgoingAttachment> shownInline;
    for (const OutgoingAttachment& attachment : draft.attachments) {
        // Tested against the HTML that is sent, not the display version, since that is where a
        // recipient's client looks for the image.
        if (isShownInline(attachment, messageHTML)) {
            related.append(
                { *attachment.contentID, attachment.filename, attachment.mimeType, attachment.data });
            shownInline.append(attachment);
        } else {
            attached.append(&attachment);
        }
    }
    if (attached.isEmpty()) {
        // The Content-Type is the last header in either branch, as it depends on whether a
        // multipart/mixed is needed. Only after adding it can the headers be written out.
        headers.append("Content-Type: multipart/alternative; boundary=\"" + alternativeBoundary + '"');
        appendPartHeaders(message, headers);
        appendAlternativePart(message, textBody, messageHTML, related, alternativeBoundary);
    } else {
        const QByteArray mixedBoundary = "mix_" + randomBoundaryToken();
        headers.append("Content-Type: multipart/mixed; boundary=\"" + mixedBoundary + '"');
        appendPartHeaders(message, headers);
        message += "--" + mixedBoundary + crlf;
        message += "Content-Type: multipart/alternative; boundary=\"" + alternativeBoundary + "\"\r\n\r\n";
        appendAlternativePart(message, textBody, messageHTML, related, alternativeBoundary);
        // Supplies the line end that belongs to the next boundary; each attachment below ends the
        // same way, so the closing boundary also starts on a line of its own.
        message += crlf;
        for (const OutgoingAttachment* attachment : std::as_const(attached)) {
            message += "--" + mixedBoundary + crlf;
            appendPartHeaders(message,
                { attachmentContentType(attachment->mimeType, attachment->filename),
                    "Content-Transfer-Encoding: base64",
                    attachmentDisposition(QStringLiteral("attachment"), attachment->filename) });
            appendBase64Lines(message, attachment->data);
            message += crlf;
        }
        message += "--" + mixedBoundary + "--\r\n";
    }

    // The HTML handed back is the display version, not the HTML part of the message, and it is
    // given the images that were sent as related parts.
    return BuiltMIMEMessage { messageID, date, message,
        MIMEEngine::embedInlineImages(displayHTML, shownInline) };
}

}  // namespace kaplo
