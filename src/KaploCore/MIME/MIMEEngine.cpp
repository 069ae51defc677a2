// Header layer: the header block, fields, parameters, addresses, summaries and thread identifiers.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "Models/CharacterClasses.h"

#include "Models/JsonCoding.h"

#include <QMap>
#include <QUuid>
#include <QVarLengthArray>

#include <cstring>

namespace kaplo::MIMEEngine {

namespace {

using charclass::isSpaceOrLineBreak;
using charclass::isSpaceOrTab;
using charclass::trimmedView;
using charclass::trimSpaceAndLineBreaks;

// ---------------------------------------------------------------------------------------------
// Header fields

// Whether the line at `lineStart` cannot belong to a header block: it is no continuation (white
// space first) and no field ("Name:", with white space allowed before the colon as in obsolete
// headers). The mbox "From " line that opens a stored message counts as header.
bool endsHeaderBlock(QByteArrayView data, qsizetype lineStart)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const qsizetype n = data.size();
    if (lineStart >= n) {
        return false;
    }
    const uchar first = bytes[lineStart];
    if (first == ' ' || first == '\t') {
        return false;
    }
    // The caller finds the blank line that ends a header as usual; a line break at the very start is
    // the empty header of a part.
    if (first == '\r' || first == '\n') {
        return lineStart > 0;
    }
    if (lineStart == 0 && data.startsWith("From ")) {
        return false;
    }
    qsizetype at = lineStart;
    while (at < n && bytes[at] > ' ' && bytes[at] != ':' && bytes[at] != 0x7F) {
        ++at;
    }
    const bool hasName = at > lineStart;
    while (at < n && (bytes[at] == ' ' || bytes[at] == '\t')) {
        ++at;
    }
    return !(hasName && at < n && bytes[at] == ':');
}

void addHeaderField(HeaderMap& headers, QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) {
        return;
    }
    QString name = detail::toLowerCase(trimmedView(line.first(colon), isSpaceOrTab));
    const QStringView value = trimmedView(line.sliced(colon + 1), isSpaceOrTab);
    auto existing = headers.find(name);
    if (existing == headers.end()) {
        headers.insert(std::move(name), value.toString());
    } else if (existing->isEmpty()) {
        *existing = value.toString();
    } else {
        existing->append(u", ");
        existing->append(value);
    }
}

// A value written as a quoted string loses its quotes, and each backslash pair in it (RFC 5322's
// quoted-pair) stands for the character after the backslash: senders escape quotes and backslashes
// that way. Any other value comes back as it stands.
QString unquoted(QStringView value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"')) {
        return value.toString();
    }
    const QStringView content = value.sliced(1, value.size() - 2);
    if (!content.contains(u'\\')) {
        return content.toString();
    }
    QString text;
    text.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == u'\\' && i + 1 < content.size()) {
            ++i;
        }
        text.append(content[i]);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Parameters

// The pieces between the semicolons outside quoted strings; an empty last piece is left out.
QVarLengthArray<QStringView, 8> splitParameterPieces(QStringView value)
{
    QVarLengthArray<QStringView, 8> pieces;
    qsizetype pieceStart = 0;
    bool inQuotes = false;
    bool escaped = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (escaped) {
            escaped = false;
        } else if (c == u'\\' && inQuotes) {
            escaped = true;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u';' && !inQuotes) {
            pieces.append(value.sliced(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    if (pieceStart < value.size()) {
        pieces.append(value.sliced(pieceStart));
    }
    return pieces;
}

// Text in the named charset from percent-encoded bytes; none when it cannot be read.
std::optional<QString> decodePercentEncoded(QStringView text, const QString& charset)
{
    const std::optional<QByteArray> bytes = detail::percentDecode(text);
    if (!bytes) {
        return std::nullopt;
    }
    if (auto decoded = detail::decodeStrictly(*bytes, charset)) {
        return decoded;
    }
    return detail::decodeUtf8Strictly(*bytes);
}

// An RFC 2231 value "charset'language'text": the charset and the text, or none without both quotes.
std::optional<std::pair<QString, QStringView>> splitExtendedValue(QStringView value)
{
    const qsizetype first = value.indexOf(u'\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf(u'\'', first + 1);
    if (second < 0) {
        return std::nullopt;
    }
    return std::pair { value.first(first).toString(), value.sliced(second + 1) };
}

// One section of a parameter continued over several (RFC 2231 "name*0", "name*1*", ...).
struct ParameterSection {
    bool extended = false;
    QString value;
};

// "name*N" or "name*N*": the base name and section number.
std::optional<std::pair<QString, int>> sectionOf(const QString& name)
{
    const QStringView view = name.endsWith(u'*') ? QStringView(name).chopped(1) : QStringView(name);
    const qsizetype star = view.lastIndexOf(u'*');
    constexpr qsizetype maxDigits = 4;
    const qsizetype digits = view.size() - star - 1;
    if (star <= 0 || digits < 1 || digits > maxDigits) {
        return std::nullopt;
    }
    bool ok = false;
    const int index = view.sliced(star + 1).toInt(&ok);
    if (!ok || index < 0) {
        return std::nullopt;
    }
    return std::pair { view.first(star).toString(), index };
}

// Joins continued parameters into their base name, each section decoded the way it was written, the
// whole in the charset named by the first section.
QString joinSections(const QMap<int, ParameterSection>& sections)
{
    QByteArray bytes;
    QString charset;
    for (int index = 0;; ++index) {
        const auto section = sections.constFind(index);
        if (section == sections.constEnd()) {
            break;
        }
        if (!section->extended) {
            bytes.append(section->value.toUtf8());
            continue;
        }
        QStringView text(section->value);
        if (index == 0) {
            if (const auto split = splitExtendedValue(text)) {
                charset = split->first;
                text = split->second;
            }
        }
        const std::optional<QByteArray> decoded = detail::percentDecode(text);
        bytes.append(decoded ? *decoded : text.toUtf8());
    }
    return detail::decodeBytesView(bytes, charset);
}

// ---------------------------------------------------------------------------------------------
// Addresses

// A mailbox's text without its RFC 5322 comments, each of which ("(...)" outside quoted strings,
// nested or not) leaves a space behind; the first comment that holds text is kept.
struct CommentFreeText {
    QString text;
    QString firstComment;
};

CommentFreeText withoutComments(QStringView piece)
{
    if (!piece.contains(u'(')) {
        return { piece.toString(), {} };
    }
    CommentFreeText result;
    QString comment;
    int depth = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece[i];
        const bool quotedPair = c == u'\\' && i + 1 < piece.size() && (inQuotes || depth > 0);
        if (depth > 0) {
            if (quotedPair) {
                comment.append(piece[++i]);
            } else if (c == u')' && --depth == 0) {
                result.text.append(u' ');
                if (result.firstComment.isEmpty()) {
                    result.firstComment = trimSpaceAndLineBreaks(comment);
                }
                comment.clear();
            } else {
                depth += c == u'(' ? 1 : 0;
                comment.append(c);
            }
            continue;
        }
        if (quotedPair) {
            result.text.append(c);
            result.text.append(piece[++i]);
            continue;
        }
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u'(' && !inQuotes) {
            depth = 1;
            continue;
        }
        result.text.append(c);
    }
    return result;
}

// One mailbox: "Name <address>", or a bare address whose comment, as in "postmaster@example.org (Mail
// Delivery System)", names it.
std::optional<EmailAddress> parseSingleAddress(QStringView piece)
{
    const CommentFreeText mailbox = withoutComments(piece);
    const QStringView text = trimmedView(QStringView(mailbox.text), isSpaceOrLineBreak);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const auto nameOrComment = [&](const QString& name) -> std::optional<QString> {
        if (!name.isEmpty()) {
            return name;
        }
        const QString comment = trimSpaceAndLineBreaks(decodeRFC2047(mailbox.firstComment));
        return comment.isEmpty() ? std::nullopt : std::optional<QString>(comment);
    };
    const qsizetype open = text.lastIndexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    if (open >= 0 && close >= 0 && open < close) {
        const QString address
            = trimmedView(text.sliced(open + 1, close - open - 1), isSpaceOrLineBreak).toString();
        if (address.isEmpty()) {
            return std::nullopt;
        }
        const QString display = unquoted(trimmedView(text.first(open), isSpaceOrLineBreak));
        return EmailAddress { nameOrComment(trimSpaceAndLineBreaks(decodeRFC2047(display))), address };
    }
    return EmailAddress { nameOrComment({}), trimSpaceAndLineBreaks(decodeRFC2047(text.toString())) };
}

std::optional<QString> trimmedField(const HeaderMap& headers, const QString& name)
{
    const auto field = headers.constFind(name);
    if (field == headers.constEnd()) {
        return std::nullopt;
    }
    return trimSpaceAndLineBreaks(*field);
}

}  // namespace

namespace detail {

// The header ends at the first blank line, written CR LF CR LF or LF LF, whichever comes first, or
// before the first line that is neither a field nor a continuation: that line starts the body, so
// that the text of a message written without the blank line is not lost. Data that starts with a
// line break has an empty header: a MIME part without header fields begins right after its
// delimiter line with the blank line, and its text must not be taken for a header.
HeaderAndBodyView splitHeaderAndBodyView(QByteArrayView data)
{
    const char* bytes = data.data();
    const qsizetype n = data.size();
    if (n >= 2 && bytes[0] == '\r' && bytes[1] == '\n' && !(n >= 4 && bytes[2] == '\r' && bytes[3] == '\n')) {
        return { data.first(0), data.sliced(2) };
    }
    if (n >= 1 && bytes[0] == '\n' && !(n >= 2 && bytes[1] == '\n')) {
        return { data.first(0), data.sliced(1) };
    }
    const auto bodyFromLine = [&](qsizetype lineStart) -> HeaderAndBodyView {
        qsizetype headerEnd = lineStart;
        if (headerEnd > 0 && bytes[headerEnd - 1] == '\n') {
            --headerEnd;
        }
        if (headerEnd > 0 && bytes[headerEnd - 1] == '\r') {
            --headerEnd;
        }
        return { data.first(headerEnd), data.sliced(lineStart) };
    };
    if (endsHeaderBlock(data, 0)) {
        return bodyFromLine(0);
    }
    qsizetype from = 0;
    while (from < n) {
        const void* found = memchr(bytes + from, '\n', static_cast<size_t>(n - from));
        if (!found) {
            break;
        }
        const qsizetype lf = static_cast<const char*>(found) - bytes;
        if (lf >= 1 && lf + 2 < n && bytes[lf - 1] == '\r' && bytes[lf + 1] == '\r'
            && bytes[lf + 2] == '\n') {
            return { data.first(lf - 1), data.sliced(lf + 3) };
        }
        if (lf + 1 < n && bytes[lf + 1] == '\n') {
            return { data.first(lf), data.sliced(lf + 2) };
        }
        if (endsHeaderBlock(data, lf + 1)) {
            return bodyFromLine(lf + 1);
        }
        from = lf + 1;
    }
    return { data, QByteArrayView() };
}

HeaderSummary summarize(QString rawHeaders, const HeaderMap& headers, const QDateTime& fallbackDate)
{
    HeaderSummary summary;
    summary.subject = trimSpaceAndLineBreaks(decodeRFC2047(headers.value(QStringLiteral("subject"))));
    if (summary.subject.isEmpty()) {
        summary.subject = QStringLiteral("(No Subject)");
    }
    summary.from = parseAddressList(headers.value(QStringLiteral("from")));
    summary.to = parseAddressList(headers.value(QStringLiteral("to")));
    summary.cc = parseAddressList(headers.value(QStringLiteral("cc")));
    summary.date = parseDate(headers.value(QStringLiteral("date"))).value_or(fallbackDate);
    summary.messageID = trimmedField(headers, QStringLiteral("message-id"));
    summary.inReplyTo = trimmedField(headers, QStringLiteral("in-reply-to"));
    summary.references = parseMessageIDList(headers.value(QStringLiteral("references")));
    summary.contentType = headers.value(QStringLiteral("content-type"));
    summary.hasLikelyAttachments = summary.contentType.toLower().contains(u"multipart/mixed");
    summary.rawHeaders = std::move(rawHeaders);
    return summary;
}

QString toLowerCase(QStringView text)
{
    if (text.isEmpty()) {
        return text.toString();
    }
    QString lower(text.size(), Qt::Uninitialized);
    QChar* out = lower.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            return text.toString().toLower();
        }
        *out++ = QChar(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
    }
    return lower;
}

}  // namespace detail

// -------------------------------------------------------------------------------------------------
// Interface

HeaderAndBody splitHeaderAndBody(const QByteArray& data)
{
    const detail::HeaderAndBodyView split = detail::splitHeaderAndBodyView(data);
    return { split.header.toByteArray(), split.body.toByteArray() };
}

HeaderMap parseHeaders(const QString& headerText)
{
    HeaderMap headers;
    const QStringView text(headerText);
    // The logical line being collected: a view of its first physical line, copied out only when
    // continuation lines are appended, into one buffer that serves every folded field of the block.
    QStringView pending;
    QString pendingJoined;
    bool havePending = false;
    bool joined = false;
    const auto flush = [&] {
        if (havePending) {
            addHeaderField(headers, joined ? QStringView(pendingJoined) : pending);
        }
    };
    qsizetype start = 0;
    while (start <= text.size()) {
        // A line ends at the first CR or LF; both searches go through the block a word at a time.
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            end = text.size();
        }
        if (const qsizetype cr = text.sliced(start, end - start).indexOf(u'\r'); cr >= 0) {
            end = start + cr;
        }
        const QStringView line = text.sliced(start, end - start);
        start = end + ((end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ? 2 : 1);
        if (line.isEmpty()) {
            continue;
        }
        const bool continuation = line[0] == u' ' || line[0] == u'\t';
        if (continuation && havePending) {
            if (!joined) {
                pendingJoined.resize(0);
                pendingJoined.append(pending);
                joined = true;
            }
            pendingJoined.append(u' ');
            pendingJoined.append(trimmedView(line, isSpaceOrTab));
            continue;
        }
        flush();
        pending = line;
        havePending = true;
        joined = false;
    }
    flush();
    return headers;
}

HeaderParameters parseHeaderParameters(const QString& fieldValue)
{
    const QVarLengthArray<QStringView, 8> pieces = splitParameterPieces(fieldValue);
    HeaderParameters result;
    if (pieces.isEmpty()) {
        return result;
    }
    // An empty main value is a null string, as is the value of an empty field.
    if (!pieces.first().isEmpty()) {
        result.value = trimmedView(pieces.first(), isSpaceOrLineBreak).toString();
    }
    QHash<QString, QMap<int, ParameterSection>> continued;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        QString name = detail::toLowerCase(trimmedView(piece.first(equals), isSpaceOrLineBreak));
        const QString value = unquoted(trimmedView(piece.sliced(equals + 1), isSpaceOrLineBreak));
        const bool extended = name.endsWith(u'*');
        if (const auto section = sectionOf(name)) {
            continued[section->first].insert(section->second, ParameterSection { extended, value });
            if (extended && value.contains(u"''")) {
                const qsizetype quotes = value.indexOf(u"''");
                name.chop(1);
                const QStringView encoded = QStringView(value).sliced(quotes + 2);
                result.parameters.insert(
                    name, decodePercentEncoded(encoded, {}).value_or(encoded.toString()));
                continue;
            }
            result.parameters.insert(name, value);
            continue;
        }
        if (extended) {
            if (const auto split = splitExtendedValue(value)) {
                name.chop(1);
                result.parameters.insert(name,
                    decodePercentEncoded(split->second, split->first).value_or(split->second.toString()));
                continue;
            }
        }
        result.parameters.insert(name, value);
    }
    for (auto base = continued.cbegin(); base != continued.cend(); ++base) {
        if (base->contains(0) && !result.parameters.contains(base.key())) {
            result.parameters.insert(base.key(), joinSections(*base));
        }
    }
    return result;
}

// Splits at commas outside quoted strings, angle brackets and comments. A group ("Team: a@x, b@y;")
// gives its members: its name before the ":" is no address, and its ";" ends the last member, so
// that "undisclosed-recipients: ;" gives none.
QList<EmailAddress> parseAddressList(const QString& fieldValue)
{
    QList<EmailAddress> addresses;
    const QStringView value = trimmedView(QStringView(fieldValue), isSpaceOrLineBreak);
    if (value.isEmpty()) {
        return addresses;
    }
    bool inQuotes = false;
    bool inAngle = false;
    bool escaped = false;
    int commentDepth = 0;
    qsizetype pieceStart = 0;
    const auto addPiece = [&](qsizetype end) {
        if (auto address = parseSingleAddress(value.sliced(pieceStart, end - pieceStart))) {
            addresses.append(*std::move(address));
        }
        pieceStart = end + 1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (escaped) {
            escaped = false;
        } else if (c == u'\\' && (inQuotes || commentDepth > 0)) {
            escaped = true;
        } else if (commentDepth > 0) {
            commentDepth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == u'(') {
            commentDepth = 1;
        } else if (c == u'<') {
            inAngle = true;
        } else if (c == u'>') {
            inAngle = false;
        } else if (inAngle) {
            continue;
        } else if (c == u',' || c == u';') {
            addPiece(i);
        } else if (c == u':') {
            pieceStart = i + 1;
        }
    }
    if (pieceStart < value.size()) {
        addPiece(value.size());
    }
    return addresses;
}

QList<QString> parseMessageIDList(const QString& fieldValue)
{
    QList<QString> ids;
    const QStringView value(fieldValue);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u',' && !isSpaceOrLineBreak(value[i].unicode())) {
            continue;
        }
        const QStringView token = value.sliced(start, i - start);
        if (token.startsWith(u'<') && token.endsWith(u'>')) {
            ids.append(token.toString());
        }
        start = i + 1;
    }
    return ids;
}

HeaderSummary parseHeaderSummary(const QByteArray& headerData, const QDateTime& fallbackDate)
{
    QString rawHeaders = detail::decodeHeaderBlock(headerData);
    const HeaderMap headers = parseHeaders(rawHeaders);
    return detail::summarize(std::move(rawHeaders), headers, fallbackDate);
}

QString computeThreadID(const std::optional<QString>& messageID, const std::optional<QString>& inReplyTo,
    const QList<QString>& references)
{
    if (!references.isEmpty() && !references.first().isEmpty()) {
        return references.first();
    }
    if (inReplyTo && !inReplyTo->isEmpty()) {
        return *inReplyTo;
    }
    if (messageID && !messageID->isEmpty()) {
        return *messageID;
    }
    return json::uuidText(QUuid::createUuid());
}

}  // namespace kaplo::MIMEEngine
