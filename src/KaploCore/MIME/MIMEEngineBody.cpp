// The body walk: multiparts, transfer encodings, text parts, attachments and inline images.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "MIME/PlainTextMail.h"
#include "Models/CharacterClasses.h"

#include "Models/JsonCoding.h"

#include <QUuid>

#include <algorithm>

namespace kaplo::MIMEEngine {

namespace {

using charclass::trimmedView;
using charclass::trimSpaceAndLineBreaks;

// Reads the body of a message into text, HTML, attachments and embedded images. parseMessage
// starts walkEntity at the root; multiparts lead back to it through walkMultipart, and every leaf
// reports into one shared WalkResult. "cid:" references are resolved after the walk, because an
// HTML part often stands before the images it shows; embedInlineImages uses the same resolver for
// outgoing images. peekText takes its own path, which stops at the first part with visible text
// and collects nothing else. Parts are views into the caller's bytes, so those bytes must outlive
// the walk.
struct InlineImage {
    QString contentID;
    QString mimeType;
    QByteArray data;
};

// Passed by reference through the whole recursion, so the lists keep the order in which the parts
// were met. inlineImageIndex holds positions in inlineImages; the two stay in step because
// additions go through addInlineImage.
struct WalkResult {
    QList<QString> textParts;
    QList<QString> htmlParts;
    QList<EmailAttachment> attachments;
    QList<InlineImage> inlineImages;  // a later part with the same identifier replaces the earlier
    QHash<QString, qsizetype> inlineImageIndex;

    void addInlineImage(const QString& contentID, const QString& mimeType, const QByteArray& data)
    {
        const auto known = inlineImageIndex.constFind(contentID);
        if (known != inlineImageIndex.constEnd()) {
            // Overwriting in place keeps the positions held by the index valid. The attachment
            // list is not touched, so both parts remain there.
            inlineImages[*known] = InlineImage { contentID, mimeType, data };
            return;
        }
        inlineImageIndex.insert(contentID, inlineImages.size());
        inlineImages.append(InlineImage { contentID, mimeType, data });
    }
};

// The parts between the delimiter lines "--boundary", up to the closing "--boundary--".
QList<QByteArrayView> splitMultipart(QByteArrayView body, const QString& boundary)
{
    // The boundary comes from decoded header text, so one with non-ASCII characters matches only
    // where the body spells it in UTF-8.
    const QByteArray delimiter = "--" + boundary.toUtf8();
    QList<QByteArrayView> parts;
    if (body.size() < delimiter.size()) {
        return parts;
    }
    QList<qsizetype> positions;
    for (qsizetype at = body.indexOf(delimiter); at >= 0;) {
        // A delimiter counts only at the start of a line. After a hit in mid-line the search moves
        // on by one byte, so that an overlapping occurrence is not missed.
        if (at == 0 || body[at - 1] == '\n') {
            positions.append(at);
            at = body.indexOf(delimiter, at + delimiter.size());
        } else {
            at = body.indexOf(delimiter, at + 1);
        }
    }
    // Each part runs from the line after its delimiter to the next delimiter. Text before the
    // first delimiter is dropped, and so is everything after the closing one. If the closing one
    // never comes, as in a truncated message, the last part runs to the end of the body.
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const qsizetype afterDelimiter = positions[i] + delimiter.size();
        if (afterDelimiter + 1 < body.size() && body[afterDelimiter] == '-'
            && body[afterDelimiter + 1] == '-') {
            break;
        }
        const qsizetype lineEnd = body.indexOf('\n', afterDelimiter);
        // With no line break after the delimiter there is no content yet: start becomes the end of
        // the body and the part comes out empty.
        const qsizetype start = lineEnd < 0 ? body.size() : lineEnd + 1;
        qsizetype end = i + 1 < positions.size() ? positions[i + 1] : body.size();
        // Keeps the length given to sliced() from being negative.
        end = std::max(end, start);
        // The line break before a delimiter belongs to the delimiter, so just one is removed:
        // "Hi\r\n\r\n--b" yields the content "Hi\r\n".
        if (end > start && body[end - 1] == '\n') {
            --end;
        }
        if (end > start && body[end - 1] == '\r') {
            --end;
        }
        if (end > start) {
            parts.append(body.sliced(start, end - start));
        }
    }
    return parts;
}

// Makes up a name for a part that carries none. An "image/png" part with the identifier "logo@x"
// becomes "logo.png", and without an identifier "attachment.png". The comparisons are
// case-sensitive, so the type must arrive in lower case, as walkEntity passes it.
QString defaultFilename(const QString& mimeType, const std::optional<QString>& contentID)
{
    QString extension = QStringLiteral("bin");
    if (mimeType == u"image/png") {
        extension = QStringLiteral("png");
    } else if (mimeType == u"image/jpeg" || mimeType == u"image/jpg") {
        extension = QStringLiteral("jpg");
    } else if (mimeType == u"image/gif") {
        extension = QStringLiteral("gif");
    } else if (mimeType == u"image/webp") {
        extension = QStringLiteral("webp");
    } else if (mimeType == u"application/pdf") {
        extension = QStringLiteral("pdf");
    } else if (mimeType == u"text/calendar") {
        extension = QStringLiteral("ics");
    }
    if (contentID && !contentID->isEmpty()) {
        const qsizetype at = contentID->indexOf(u'@');
        return (at < 0 ? *contentID : contentID->first(at)) + u'.' + extension;
    }
    return QStringLiteral("attachment.") + extension;
}

// The content with its transfer encoding undone; none when the body is the content as it stands.
std::optional<QByteArray> decodeTransferEncoding(const HeaderMap& headers, QByteArrayView body)
{
    const QString encoding
        = trimSpaceAndLineBreaks(headers.value(QStringLiteral("content-transfer-encoding"))).toLower();
    if (encoding == u"base64") {
        return detail::decodeBase64(body).bytes;
    }
    if (encoding == u"quoted-printable") {
        return detail::decodeQuotedPrintableView(body);
    }
    // A missing field, "7bit" and unknown names all end here, which lets the caller read the
    // original bytes without a copy.
    return std::nullopt;
}

// Strips the angle brackets so that "<img1@x>" compares equal to the "img1@x" of a "cid:"
// reference. A field holding only padding gives an empty string, not none: walkEntity still takes
// such a part as inline-like, but does not register it as an image.
std::optional<QString> contentIDOf(const HeaderMap& headers)
{
    const auto field = headers.constFind(QStringLiteral("content-id"));
    if (field == headers.constEnd()) {
        return std::nullopt;
    }
    const auto isPadding = [](char16_t c) {
        return c == u'<' || c == u'>' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    return trimmedView(QStringView(*field), isPadding).toString();
}

void addAttachment(WalkResult& result, const QString& filename, const QString& mimeType,
    const std::optional<QString>& contentID, bool isInline, const QByteArray& data)
{
    // The id is freshly random, so parsing the same message twice gives its attachments different
    // ids. The size is that of the decoded content, not of the encoded bytes.
    result.attachments.append(EmailAttachment {
        json::uuidText(QUuid::createUuid()),
        filename.isEmpty() ? defaultFilename(mimeType, contentID) : filename,
        mimeType,
        data.size(),
        contentID,
        isInline,
        data,
    });
}

// What a part without a Content-Type field is, outside a digest.
constexpr QStringView plainTextByDefault = u"text/plain; charset=utf-8";

// A type and a subtype, each an RFC 2045 token, joined by "/".
bool isMediaType(QStringView value)
{
    // A token is visible ASCII without the listed separators. Since "/" is one of them, "a/b/c"
    // fails on its second half, and "text/" fails because its subtype is empty.
    const auto isToken = [](QStringView part) {
        constexpr QStringView specials = u"()<>@,;:\\\"/[]?=";
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [&](QChar c) {
            return c.unicode() > u' ' && c.unicode() < 0x7F && !specials.contains(c);
        });
    };
    const qsizetype slash = value.indexOf(u'/');
    return slash > 0 && isToken(value.first(slash)) && isToken(value.sliced(slash + 1));
}

// The content type a part is read as: its field, else the default of its container. A value that is
// no media type ("text", "<html>") and a multipart without a boundary are plain ASCII text (RFC 2045
// section 5.2), so that their text is shown rather than kept as an opaque attachment.
HeaderParameters contentTypeOf(const HeaderMap& headers, QStringView defaultType)
{
    const auto field = headers.constFind(QStringLiteral("content-type"));
    HeaderParameters contentType
        = parseHeaderParameters(field == headers.constEnd() ? defaultType.toString() : *field);
    // An empty boundary would make splitMultipart cut at every line that starts with "--", so such
    // a multipart must not get that far.
    const bool multipartWithoutBoundary = contentType.value.startsWith(u"multipart/", Qt::CaseInsensitive)
        && contentType.parameters.value(QStringLiteral("boundary")).isEmpty();
    if (!isMediaType(contentType.value) || multipartWithoutBoundary) {
        // UTF-8 text under this label is not lost: decodeBytesView tries strict UTF-8 once the
        // bytes turn out not to be ASCII.
        return { QStringLiteral("text/plain"),
            { { QStringLiteral("charset"), QStringLiteral("us-ascii") } } };
    }
    return contentType;
}

// Declared ahead because walkEntity and walkMultipart call each other.
void walkEntity(
    const HeaderMap& headers, QStringView defaultType, QByteArrayView body, WalkResult& result, int depth);

// The parts of a digest are messages unless they say otherwise (RFC 2046 section 5.1.5).
void walkMultipart(
    QByteArrayView body, const QString& mimeType, const QString& boundary, WalkResult& result, int depth)
{
    // The default applies only to parts without a Content-Type field. In a digest such a part
    // becomes a "message/rfc822" leaf, which walkEntity keeps as an attachment and does not open.
    const QStringView defaultType = mimeType == u"multipart/digest" ? u"message/rfc822" : plainTextByDefault;
    for (const QByteArrayView part : splitMultipart(body, boundary)) {
        const detail::HeaderAndBodyView split = detail::splitHeaderAndBodyView(part);
        walkEntity(parseHeaders(detail::decodeHeaderBlock(split.header)), defaultType, split.body, result,
            depth + 1);
    }
}

// Sorts one entity into the result. A multipart that is opened adds nothing itself; a leaf becomes
// either an attachment or text, and one that is empty and has no name, identifier or telling
// disposition is dropped. `depth` is 0 for the message itself and grows by one per multipart.
void walkEntity(
    const HeaderMap& headers, QStringView defaultType, QByteArrayView body, WalkResult& result, int depth)
{
    const HeaderParameters contentType = contentTypeOf(headers, defaultType);
    const QString mimeType = contentType.value.toLower();

    // Multiparts at depths 0 to 31 are opened. One at depth 32 fails this test and runs on into
    // the leaf code below, where it is stored whole.
    if (mimeType.startsWith(u"multipart/") && depth < maxMultipartDepth) {
        walkMultipart(
            body, mimeType, contentType.parameters.value(QStringLiteral("boundary")), result, depth);
        return;
    }

    const std::optional<QByteArray> decoded = decodeTransferEncoding(headers, body);
    // `content` may point into `decoded`, so `decoded` has to stay alive and unchanged as long as
    // `content` is in use. ownedContent makes a deep copy only when there was nothing to decode.
    const QByteArrayView content = decoded ? QByteArrayView(*decoded) : body;
    const auto ownedContent = [&] { return decoded ? *decoded : body.toByteArray(); };
    const HeaderParameters disposition
        = parseHeaderParameters(headers.value(QStringLiteral("content-disposition")));
    const QString dispositionType = disposition.value.toLower();
    const auto dispositionFilename = disposition.parameters.constFind(QStringLiteral("filename"));
    // The disposition's filename wins over the older "name" of the content type, even when it is
    // present but empty. Encoded words are undone because mailers write them inside these
    // parameters.
    const QString filename
        = trimSpaceAndLineBreaks(decodeRFC2047(dispositionFilename != disposition.parameters.constEnd()
                ? *dispositionFilename
                : contentType.parameters.value(QStringLiteral("name"))));
    const std::optional<QString> contentID = contentIDOf(headers);

    const bool isText = mimeType.startsWith(u"text/");
    const bool isInlineLike = dispositionType == u"inline" || contentID.has_value();
    // Unset means the part is no attachment; otherwise the value is its isInline flag. An explicit
    // "attachment" wins even for text. A PDF with only a name gives false, and an image with a
    // name and a Content-ID gives true. Text with a filename but no "attachment" disposition stays
    // unset and is shown as body text.
    std::optional<bool> attachmentInline;
    if (dispositionType == u"attachment") {
        attachmentInline = false;
    } else if (!isText && !filename.isEmpty()) {
        attachmentInline = isInlineLike;
    } else if (!isText && isInlineLike) {
        attachmentInline = true;
    }
    if (attachmentInline) {
        const QByteArray data = ownedContent();
        addAttachment(result, filename, mimeType, contentID, *attachmentInline, data);
        // An image marked "attachment" is registered too, so HTML that refers to it can still show
        // it. An empty identifier cannot be referred to and is left out.
        if (contentID && !contentID->isEmpty() && mimeType.startsWith(u"image/")) {
            result.addInlineImage(*contentID, mimeType, data);
        }
        return;
    }

    if (isText) {
        // A missing charset is read as UTF-8. A wrong one does not stop the walk, since
        // decodeBytesView always returns some text.
        const QString charset
            = contentType.parameters.value(QStringLiteral("charset"), QStringLiteral("utf-8"));
        QString text = detail::decodeBytesView(content, charset);
        // Flowed text is kept as its writer meant it: paragraphs as lines, which the reader wraps.
        if (mimeType == u"text/plain"
            && contentType.parameters.value(QStringLiteral("format")).compare(u"flowed", Qt::CaseInsensitive)
                == 0)
            text = unflowText(text,
                contentType.parameters.value(QStringLiteral("delsp")).compare(u"yes", Qt::CaseInsensitive)
                    == 0);
        (mimeType == u"text/html" ? result.htmlParts : result.textParts).append(std::move(text));
        return;
    }
    // What is left is a non-text part without name, identifier or "inline" disposition. It is kept
    // under a made-up name so that its content is not silently lost.
    if (!content.isEmpty()) {
        addAttachment(result, QString(), mimeType, std::nullopt, false, ownedContent());
    }
}

// Characters that can continue a content identifier in a "cid:" reference; anything else (a quote,
// white space, a parenthesis, ">") ends it.
bool continuesContentID(QChar c)
{
    if (c.isLetterOrNumber()) {
        return true;
    }
    // The symbols of an RFC 5322 atom plus "." and "@". The apostrophe is absent because it may be
    // the quote that closes the attribute.
    constexpr QStringView others = u"!#$%&*+-/=?^_`{|}~.@";
    return others.contains(c);
}

// Content identifiers that hold a character ending a reference ("a b", "x>y"), folded, in a tree of
// their characters: a reference matches the longest of them that its text spells out, found in one
// walk rather than by trying every such identifier at every reference.
class IrregularContentIDs {
public:
    // Real identifiers are short; longer irregular ones are not looked for, so that each walk stays
    // bounded whatever a message holds.
    static constexpr qsizetype maxLength = 256;

    // The identifier must be folded one code unit at a time, as longestMatch folds the text.
    // Inserting the same identifier again makes the later image win.
    void insert(const QString& foldedID, qsizetype image)
    {
        if (foldedID.size() > maxLength) {
            return;
        }
        if (nodes_.isEmpty()) {
            nodes_.append(Node {});
        }
        qsizetype node = 0;
        for (const QChar c : foldedID) {
            const auto child = nodes_[node].children.constFind(c.unicode());
            if (child != nodes_[node].children.constEnd()) {
                node = *child;
                continue;
            }
            // The size before the append is the index the new node will get, so the link has to be
            // written first.
            nodes_[node].children.insert(c.unicode(), nodes_.size());
            node = nodes_.size();
            nodes_.append(Node {});
        }
        nodes_[node].image = image;
    }

    // The image and the end of the longest identifier that the text spells from `start` on and that
    // no further identifier character follows.
    std::optional<std::pair<qsizetype, qsizetype>> longestMatch(QStringView text, qsizetype start) const
    {
        std::optional<std::pair<qsizetype, qsizetype>> found;
        qsizetype node = 0;
        // The root exists only after the first insert, hence the check for an empty tree before
        // nodes_[0] is read.
        for (qsizetype at = start; !nodes_.isEmpty() && at < text.size() && at - start < maxLength; ++at) {
            const auto child = nodes_[node].children.constFind(text[at].toCaseFolded().unicode());
            if (child == nodes_[node].children.constEnd()) {
                break;
            }
            node = *child;
            const qsizetype end = at + 1;
            // A hit does not end the walk, so a longer one replaces it: with "a b" and "a b c"
            // known, the text "a b c" followed by a quote first records "a b", then "a b c". The
            // check of the next character keeps "x>y" from matching inside "x>yz".
            if (nodes_[node].image >= 0 && (end == text.size() || !continuesContentID(text[end]))) {
                found = std::pair { nodes_[node].image, end };
            }
        }
        return found;
    }

private:
    struct Node {
        QHash<char16_t, qsizetype> children;
        // -1 marks a node that only leads on to longer identifiers.
        qsizetype image = -1;
    };
    QList<Node> nodes_;
};

// Replaces each "cid:<id>" reference to a known inline image by a data URL. Only whole identifiers
// count, so "cid:img2" never matches the image "img".
QString resolveInlineCIDs(const QString& html, const QList<InlineImage>& images)
{
    // Two lookups, so that identifiers differing only in case stay apart when the reference is
    // written exactly, while a reference in another case still finds an image. For equal keys the
    // later image wins.
    QHash<QString, qsizetype> exact;
    QHash<QString, qsizetype> folded;
    IrregularContentIDs irregular;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString& id = images[i].contentID;
        exact.insert(id, i);
        folded.insert(id.toCaseFolded(), i);
        if (!std::all_of(id.begin(), id.end(), continuesContentID)) {
            // Folding the string as a whole could give other code units than longestMatch
            // compares, for example for characters made of surrogate pairs.
            QString foldedUnits = id;
            for (QChar& c : foldedUnits) {
                c = c.toCaseFolded();
            }
            irregular.insert(foldedUnits, i);
        }
    }
    // Filled on first use: an image nobody refers to is never encoded, and one referred to
    // repeatedly is encoded once.
    QList<QString> dataURLs(images.size());
    const auto dataURL = [&](qsizetype index) -> const QString& {
        if (dataURLs[index].isEmpty()) {
            dataURLs[index] = QStringLiteral("data:") + images[index].mimeType + QStringLiteral(";base64,")
                + QString::fromLatin1(images[index].data.toBase64());
        }
        return dataURLs[index];
    };

    const QStringView text(html);
    QString out;
    // End of the input already carried over to `out`. For src="cid:a" the reference is found at 5,
    // the identifier spans 9 to 10, the first five characters and the data URL are appended, and
    // `copied` becomes 10, which leaves the closing quote for the final append.
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u"cid:", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"cid:", at, Qt::CaseInsensitive)) {
        const qsizetype idStart = at + 4;
        qsizetype idEnd = idStart;
        while (idEnd < text.size() && continuesContentID(text[idEnd])) {
            ++idEnd;
        }
        const QString candidate = text.sliced(idStart, idEnd - idStart).toString();
        std::optional<qsizetype> image;
        if (const auto found = exact.constFind(candidate); found != exact.constEnd()) {
            image = *found;
        } else if (const auto foldedFound = folded.constFind(candidate.toCaseFolded());
                   foldedFound != folded.constEnd()) {
            image = *foldedFound;
        } else if (const auto match = irregular.longestMatch(text, idStart)) {
            image = match->first;
            // The scan above stopped at the irregular character, so the end must come from the
            // match: for "a b" it moves from after "a" to after "b".
            idEnd = match->second;
        }
        if (!image) {
            // Resumes right after the colon rather than at idEnd: in "cid:cid:x" the candidate
            // "cid" is unknown, and the second reference starts inside it.
            at = idStart;
            continue;
        }
        out.append(text.sliced(copied, at - copied));
        out.append(dataURL(*image));
        copied = idEnd;
        at = idEnd;
    }
    // Any replacement moves `copied` to at least 4, so 0 means nothing was replaced.
    if (copied == 0) {
        return html;
    }
    out.append(text.sliced(copied));
    return out;
}

// The part of a peek that its end cut inside a delimiter line would end in the start of "--boundary":
// that tail is no text of the part.
QByteArrayView withoutCutDelimiter(QByteArrayView body, const QString& boundary)
{
    // For the boundary "abc", a peek ending in "Hi\r\n--a" has the tail "\n--a", which begins the
    // delimiter, and is cut to "Hi\r"; splitMultipart then drops the "\r". A lone line break at
    // the end is kept, since it says nothing about a delimiter.
    const QByteArray delimiter = "\n--" + boundary.toUtf8();
    const qsizetype lastLine = body.lastIndexOf('\n');
    if (lastLine < 0)
        return body;
    const QByteArrayView tail = body.sliced(lastLine);
    if (tail.size() > 1 && QByteArrayView(delimiter).startsWith(tail))
        return body.first(lastLine);
    return body;
}

// Text cut by the end of a peek may end inside a character: the longest prefix that decodes cleanly
// is read, and only failing that the whole with replacement characters.
QString decodeCutText(QByteArrayView bytes, const QString& charset)
{
    constexpr qsizetype longestCharacter = 8;
    // If the peek ends after the first of the two UTF-8 bytes of "é", the full length fails, and
    // one byte less decodes to the text before it. The bound keeps this to nine attempts and
    // first() from a negative length.
    for (qsizetype cut = 0; cut <= std::min(longestCharacter, bytes.size()); ++cut) {
        if (std::optional<QString> text = detail::decodeStrictly(bytes.first(bytes.size() - cut), charset))
            return *std::move(text);
    }
    return detail::decodeBytesView(bytes, charset);
}

// Searches depth first and returns an empty string for "nothing readable here", which makes the
// calling level try its next part. Unlike walkEntity it keeps no attachments and leaves flowed
// text as it stands.
QString firstTextOfPeek(const HeaderMap& headers, QByteArrayView body, int depth)
{
    const HeaderParameters contentType = contentTypeOf(headers, plainTextByDefault);
    const QString mimeType = contentType.value.toLower();
    if (mimeType.startsWith(u"multipart/")) {
        const QString boundary = contentType.parameters.value(QStringLiteral("boundary"));
        if (boundary.isEmpty() || depth >= maxMultipartDepth)
            return {};
        // Each level removes the cut start of its own boundary before splitting, so a cut outer
        // delimiter is gone before an inner part is read.
        for (const QByteArrayView part : splitMultipart(withoutCutDelimiter(body, boundary), boundary)) {
            const detail::HeaderAndBodyView split = detail::splitHeaderAndBodyView(part);
            const QString text = firstTextOfPeek(
                parseHeaders(detail::decodeHeaderBlock(split.header)), split.body, depth + 1);
            // A part of nothing but white space is passed over, so that a blank text part does not
            // hide the HTML after it.
            if (!text.trimmed().isEmpty())
                return text;
        }
        return {};
    }
    const QString disposition
        = parseHeaderParameters(headers.value(QStringLiteral("content-disposition"))).value;
    if (!mimeType.startsWith(u"text/") || disposition.compare(u"attachment", Qt::CaseInsensitive) == 0)
        return {};
    const std::optional<QByteArray> decoded = decodeTransferEncoding(headers, body);
    const QString text = decodeCutText(decoded ? QByteArrayView(*decoded) : body,
        contentType.parameters.value(QStringLiteral("charset"), QStringLiteral("utf-8")));
    return mimeType == u"text/html" ? stripHTMLToText(text) : text;
}

}  // namespace

std::optional<QString> peekText(
    QByteArrayView peek, const QString& contentType, const QString& transferEncoding)
{
    const bool multipart = contentType.trimmed().startsWith(u"multipart/", Qt::CaseInsensitive);
    if (!multipart && transferEncoding.isEmpty())
        return std::nullopt;
    HeaderMap headers;
    // contentTypeOf applies its default only when the field is absent. An empty value would count
    // as a malformed type, so it is left out.
    if (!contentType.isEmpty())
        headers.insert(QStringLiteral("content-type"), contentType);
    headers.insert(QStringLiteral("content-transfer-encoding"), transferEncoding);
    return firstTextOfPeek(headers, peek, 0);
}

QString embedInlineImages(const QString& html, const QList<OutgoingAttachment>& images)
{
    // Images without a usable identifier are skipped, as no reference could name them. Of several
    // with the same identifier the last is shown, as in a parsed message.
    QList<InlineImage> known;
    for (const OutgoingAttachment& image : images)
        if (image.contentID && !image.contentID->isEmpty())
            known.append(InlineImage { *image.contentID, image.mimeType, image.data });
    return known.isEmpty() ? html : resolveInlineCIDs(html, known);
}

ParsedMIMEContent parseMessage(const QByteArray& rawData, const QDateTime& fallbackDate)
{
    const detail::HeaderAndBodyView split = detail::splitHeaderAndBodyView(rawData);
    QString rawHeaders = detail::decodeHeaderBlock(split.header);
    const HeaderMap headers = parseHeaders(rawHeaders);
    // The header text is given away here, so parseHeaders must have read it before. The map it
    // returned serves both the summary and the root of the walk.
    HeaderSummary summary = detail::summarize(std::move(rawHeaders), headers, fallbackDate);

    WalkResult walk;
    walkEntity(headers, plainTextByDefault, split.body, walk, 0);

    ParsedMIMEContent content;
    if (!walk.textParts.isEmpty()) {
        content.textBody = walk.textParts.join(QStringLiteral("\n\n"));
    }
    // Resolving after the join lets any HTML part show an image found anywhere in the message.
    if (!walk.htmlParts.isEmpty()) {
        QString html = walk.htmlParts.join(u'\n');
        content.htmlBody = walk.inlineImages.isEmpty() ? html : resolveInlineCIDs(html, walk.inlineImages);
    }
    // Text parts take precedence for the snippet; HTML is stripped only when the message has no
    // other text part.
    if (content.textBody) {
        content.snippet = makeSnippet(*content.textBody, snippetLength);
    } else if (content.htmlBody) {
        content.snippet = makeSnippet(stripHTMLToText(*content.htmlBody), snippetLength);
    }
    content.attachments = std::move(walk.attachments);
    content.rawHeaders = std::move(summary.rawHeaders);
    content.subject = std::move(summary.subject);
    content.from = std::move(summary.from);
    content.to = std::move(summary.to);
    content.cc = std::move(summary.cc);
    content.date = summary.date;
    content.messageID = std::move(summary.messageID);
    content.inReplyTo = std::move(summary.inReplyTo);
    content.references = std::move(summary.references);
    return content;
}

}  // namespace kaplo::MIMEEngine
