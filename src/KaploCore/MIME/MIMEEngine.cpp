// Header layer (fields, parameters, addresses, dates, thread identifiers) and the body walk.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "MIME/MIMEText_p.h"

#include "Models/CorrespondenceAnalyzer.h"
#include "Models/JsonCoding.h"

#include <QMap>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cstring>

namespace kaplo::MIMEEngine {

namespace {

using mimetext::isSpaceOrLineBreak;
using mimetext::isSpaceOrTab;
using mimetext::trimmedView;
using mimetext::trimSpaceAndLineBreaks;

// ---------------------------------------------------------------------------------------------
// Header and body

struct HeaderAndBodyView {
    QByteArrayView header;
    QByteArrayView body;
};

// The header ends at the first blank line, written CR LF CR LF or LF LF, whichever comes first. Data
// that starts with a line break has an empty header: a MIME part without header fields begins right
// after its delimiter line with the blank line, and its text must not be taken for a header.
HeaderAndBodyView splitView(QByteArrayView data)
{
    const char* bytes = data.data();
    const qsizetype n = data.size();
    if (n >= 2 && bytes[0] == '\r' && bytes[1] == '\n' && !(n >= 4 && bytes[2] == '\r' && bytes[3] == '\n')) {
        return { data.first(0), data.sliced(2) };
    }
    if (n >= 1 && bytes[0] == '\n' && !(n >= 2 && bytes[1] == '\n')) {
        return { data.first(0), data.sliced(1) };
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
        from = lf + 1;
    }
    return { data, QByteArrayView() };
}

void addHeaderField(HeaderMap& headers, QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) {
        return;
    }
    QString name = trimmedView(line.first(colon), isSpaceOrTab).toString().toLower();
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

QList<QString> splitParameterPieces(QStringView value)
{
    QList<QString> pieces;
    QString current;
    bool inQuotes = false;
    bool escaped = false;
    for (const QChar c : value) {
        if (escaped) {
            current.append(c);
            escaped = false;
        } else if (c == u'\\' && inQuotes) {
            current.append(c);
            escaped = true;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            current.append(c);
        } else if (c == u';' && !inQuotes) {
            pieces.append(std::move(current));
            current = QString();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) {
        pieces.append(std::move(current));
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

std::optional<EmailAddress> parseSingleAddress(QStringView piece)
{
    const QStringView text = trimmedView(piece, isSpaceOrLineBreak);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype open = text.lastIndexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    if (open >= 0 && close >= 0 && open < close) {
        const QString address
            = trimmedView(text.sliced(open + 1, close - open - 1), isSpaceOrLineBreak).toString();
        if (address.isEmpty()) {
            return std::nullopt;
        }
        const QString display = unquoted(trimmedView(text.first(open), isSpaceOrLineBreak));
        const QString name = trimSpaceAndLineBreaks(decodeRFC2047(display));
        return EmailAddress { name.isEmpty() ? std::nullopt : std::optional<QString>(name), address };
    }
    return EmailAddress { std::nullopt, trimSpaceAndLineBreaks(decodeRFC2047(text.toString())) };
}

// ---------------------------------------------------------------------------------------------
// Dates

// Reads one date written in the forms mail uses, without any locale: English names, fixed fields.
class DateReader {
public:
    explicit DateReader(QStringView text)
        : text_(text)
    {
    }

    // "[Tue, ]3 Jun 2025 10:00[:00] +0200" with a numeric or named zone.
    std::optional<QDateTime> readInternetDate()
    {
        position_ = 0;
        if (position_ < text_.size() && text_[position_].isLetter()) {
            if (!readWeekday()) {
                return std::nullopt;
            }
            skipSpaces();
            if (!readLiteral(u',')) {
                return std::nullopt;
            }
            skipSpaces();
        }
        const auto day = readNumber(1, 2);
        skipSpaces();
        const auto month = readMonth();
        skipSpaces();
        const qsizetype yearStart = position_;
        auto year = readNumber(1, 4);
        const qsizetype yearDigits = position_ - yearStart;
        skipSpaces();
        if (!day || !month || !year) {
            return std::nullopt;
        }
        // Two- and three-digit years are RFC 5322's obsolete forms, not the first century.
        if (yearDigits == 2) {
            *year += *year < 50 ? 2000 : 1900;
        } else if (yearDigits == 3) {
            *year += 1900;
        }
        return readTimeAndZone(*year, *month, *day, /*secondsRequired=*/false);
    }

    // "2025-06-03T10:00:00+0200" or "2025-06-03 10:00:00 +0200".
    std::optional<QDateTime> readISODate()
    {
        position_ = 0;
        const auto year = readNumber(4, 4);
        const bool dash1 = readLiteral(u'-');
        const auto month = readNumber(1, 2);
        const bool dash2 = readLiteral(u'-');
        const auto day = readNumber(1, 2);
        if (!year || !dash1 || !month || !dash2 || !day) {
            return std::nullopt;
        }
        if (!readLiteral(u'T')) {
            skipSpaces();
        }
        return readTimeAndZone(*year, *month, *day, /*secondsRequired=*/true);
    }

private:
    std::optional<QDateTime> readTimeAndZone(int year, int month, int day, bool secondsRequired)
    {
        const auto hour = readNumber(1, 2);
        const bool colon = readLiteral(u':');
        const auto minute = readNumber(1, 2);
        std::optional<int> second = 0;
        if (readLiteral(u':')) {
            second = readNumber(1, 2);
        } else if (secondsRequired) {
            return std::nullopt;
        }
        skipSpaces();
        const auto offset = readZoneOffset();
        if (!hour || !colon || !minute || !second || !offset) {
            return std::nullopt;
        }
        // Whatever follows the zone after a space (a zone name without parentheses) is a comment.
        if (position_ < text_.size() && text_[position_] != u' ') {
            return std::nullopt;
        }
        const QDate date(year, month, day);
        const QTime time(*hour, *minute, *second);
        if (!date.isValid() || !time.isValid()) {
            return std::nullopt;
        }
        return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
    }

    void skipSpaces()
    {
        while (position_ < text_.size() && text_[position_] == u' ') {
            ++position_;
        }
    }

    bool readLiteral(char16_t c)
    {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    std::optional<int> readNumber(int minDigits, int maxDigits)
    {
        int value = 0;
        int digits = 0;
        while (position_ < text_.size() && text_[position_] >= u'0' && text_[position_] <= u'9') {
            if (++digits > maxDigits) {
                return std::nullopt;
            }
            value = value * 10 + (text_[position_].unicode() - u'0');
            ++position_;
        }
        if (digits < minDigits) {
            return std::nullopt;
        }
        return value;
    }

    QStringView readWord()
    {
        const qsizetype start = position_;
        while (position_ < text_.size() && text_[position_].isLetter()) {
            ++position_;
        }
        return text_.sliced(start, position_ - start);
    }

    static std::optional<int> indexOfName(
        QStringView word, const std::array<QStringView, 12>& full, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (word.compare(full[i].first(3), Qt::CaseInsensitive) == 0
                || word.compare(full[i], Qt::CaseInsensitive) == 0) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    bool readWeekday()
    {
        static constexpr std::array<QStringView, 12> names = {
            u"Monday",
            u"Tuesday",
            u"Wednesday",
            u"Thursday",
            u"Friday",
            u"Saturday",
            u"Sunday",
        };
        return indexOfName(readWord(), names, 7).has_value();
    }

    std::optional<int> readMonth()
    {
        static constexpr std::array<QStringView, 12> names = {
            u"January",
            u"February",
            u"March",
            u"April",
            u"May",
            u"June",
            u"July",
            u"August",
            u"September",
            u"October",
            u"November",
            u"December",
        };
        const auto index = indexOfName(readWord(), names, 12);
        return index ? std::optional<int>(*index + 1) : std::nullopt;
    }

    // Seconds east of UTC: "+0200", "+02:00", "+02", "Z", "GMT", "UT", "UTC" (optionally followed by a
    // numeric offset) or a North American zone abbreviation.
    std::optional<int> readZoneOffset()
    {
        if (position_ < text_.size() && (text_[position_] == u'+' || text_[position_] == u'-')) {
            return readNumericOffset();
        }
        const QStringView word = readWord();
        struct NamedZone {
            QStringView name;
            int hours;
        };
        static constexpr std::array<NamedZone, 12> zones = { {
            { u"Z", 0 },
            { u"GMT", 0 },
            { u"UT", 0 },
            { u"UTC", 0 },
            { u"EST", -5 },
            { u"EDT", -4 },
            { u"CST", -6 },
            { u"CDT", -5 },
            { u"MST", -7 },
            { u"MDT", -6 },
            { u"PST", -8 },
            { u"PDT", -7 },
        } };
        for (const NamedZone& zone : zones) {
            if (word.compare(zone.name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const bool universal = zone.hours == 0 && word.size() > 1;
            if (universal && position_ < text_.size()
                && (text_[position_] == u'+' || text_[position_] == u'-')) {
                return readNumericOffset();
            }
            return zone.hours * 3600;
        }
        return std::nullopt;
    }

    std::optional<int> readNumericOffset()
    {
        const int sign = text_[position_] == u'-' ? -1 : 1;
        ++position_;
        const qsizetype start = position_;
        auto hours = readNumber(1, 4);
        if (!hours) {
            return std::nullopt;
        }
        int minutes = 0;
        const qsizetype digits = position_ - start;
        if (digits == 4) {
            minutes = *hours % 100;
            *hours /= 100;
        } else if (digits == 3) {
            return std::nullopt;
        } else if (readLiteral(u':')) {
            const auto readMinutes = readNumber(2, 2);
            if (!readMinutes) {
                return std::nullopt;
            }
            minutes = *readMinutes;
        }
        if (*hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        return sign * (*hours * 3600 + minutes * 60);
    }

    QStringView text_;
    qsizetype position_ = 0;
};

// Deletes a trailing "(comment)" with the white space before it.
QStringView withoutTrailingComment(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && mimetext::isRegexSpace(text[end - 1].unicode())) {
        --end;
    }
    if (end == 0 || text[end - 1] != u')') {
        return text;
    }
    const qsizetype previousClose = text.first(end - 1).lastIndexOf(u')');
    const qsizetype open = text.indexOf(u'(', previousClose + 1);
    if (open < 0 || open >= end - 1) {
        return text;
    }
    qsizetype start = open;
    while (start > 0 && mimetext::isRegexSpace(text[start - 1].unicode())) {
        --start;
    }
    return text.first(start);
}

QString collapseSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (mimetext::isRegexSpace(c.unicode())) {
            if (!inSpace) {
                out.append(u' ');
            }
            inSpace = true;
        } else {
            out.append(c);
            inSpace = false;
        }
    }
    return trimSpaceAndLineBreaks(out);
}

// ---------------------------------------------------------------------------------------------
// Summary fields shared by the header summary and the full parse

std::optional<QString> trimmedField(const HeaderMap& headers, const QString& name)
{
    const auto field = headers.constFind(name);
    if (field == headers.constEnd()) {
        return std::nullopt;
    }
    return trimSpaceAndLineBreaks(*field);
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
    summary.hasLikelyAttachments
        = headers.value(QStringLiteral("content-type")).toLower().contains(u"multipart/mixed");
    summary.rawHeaders = std::move(rawHeaders);
    return summary;
}

// ---------------------------------------------------------------------------------------------
// Body walk

struct InlineImage {
    QString contentID;
    QString mimeType;
    QByteArray data;
};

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
    const QByteArray delimiter = "--" + boundary.toUtf8();
    QList<QByteArrayView> parts;
    if (body.size() < delimiter.size()) {
        return parts;
    }
    QList<qsizetype> positions;
    for (qsizetype at = body.indexOf(delimiter); at >= 0;) {
        if (at == 0 || body[at - 1] == '\n') {
            positions.append(at);
            at = body.indexOf(delimiter, at + delimiter.size());
        } else {
            at = body.indexOf(delimiter, at + 1);
        }
    }
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const qsizetype afterDelimiter = positions[i] + delimiter.size();
        if (afterDelimiter + 1 < body.size() && body[afterDelimiter] == '-'
            && body[afterDelimiter + 1] == '-') {
            break;
        }
        const qsizetype lineEnd = body.indexOf('\n', afterDelimiter);
        const qsizetype start = lineEnd < 0 ? body.size() : lineEnd + 1;
        qsizetype end = i + 1 < positions.size() ? positions[i + 1] : body.size();
        end = std::max(end, start);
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
    return std::nullopt;
}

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

void walkEntity(const HeaderMap& headers, QByteArrayView body, WalkResult& result, int depth);

void walkMultipart(QByteArrayView body, const QString& boundary, WalkResult& result, int depth)
{
    for (const QByteArrayView part : splitMultipart(body, boundary)) {
        const HeaderAndBodyView split = splitView(part);
        walkEntity(parseHeaders(detail::decodeHeaderBlock(split.header)), split.body, result, depth + 1);
    }
}

void walkEntity(const HeaderMap& headers, QByteArrayView body, WalkResult& result, int depth)
{
    const auto contentTypeField = headers.constFind(QStringLiteral("content-type"));
    const HeaderParameters contentType = parseHeaderParameters(contentTypeField == headers.constEnd()
            ? QStringLiteral("text/plain; charset=utf-8")
            : *contentTypeField);
    const QString mimeType = contentType.value.toLower();

    if (mimeType.startsWith(u"multipart/") && depth < maxMultipartDepth) {
        const QString boundary = contentType.parameters.value(QStringLiteral("boundary"));
        if (!boundary.isEmpty()) {
            walkMultipart(body, boundary, result, depth);
            return;
        }
    }

    const std::optional<QByteArray> decoded = decodeTransferEncoding(headers, body);
    const QByteArrayView content = decoded ? QByteArrayView(*decoded) : body;
    const auto ownedContent = [&] { return decoded ? *decoded : body.toByteArray(); };
    const HeaderParameters disposition
        = parseHeaderParameters(headers.value(QStringLiteral("content-disposition")));
    const QString dispositionType = disposition.value.toLower();
    const auto dispositionFilename = disposition.parameters.constFind(QStringLiteral("filename"));
    const QString filename
        = trimSpaceAndLineBreaks(decodeRFC2047(dispositionFilename != disposition.parameters.constEnd()
                ? *dispositionFilename
                : contentType.parameters.value(QStringLiteral("name"))));
    const std::optional<QString> contentID = contentIDOf(headers);

    const bool isText = mimeType.startsWith(u"text/");
    const bool isInlineLike = dispositionType == u"inline" || contentID.has_value();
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
        if (contentID && !contentID->isEmpty() && mimeType.startsWith(u"image/")) {
            result.addInlineImage(*contentID, mimeType, data);
        }
        return;
    }

    if (isText) {
        const QString charset
            = contentType.parameters.value(QStringLiteral("charset"), QStringLiteral("utf-8"));
        QString text = detail::decodeBytesView(content, charset);
        (mimeType == u"text/html" ? result.htmlParts : result.textParts).append(std::move(text));
        return;
    }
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
        for (qsizetype at = start; !nodes_.isEmpty() && at < text.size() && at - start < maxLength; ++at) {
            const auto child = nodes_[node].children.constFind(text[at].toCaseFolded().unicode());
            if (child == nodes_[node].children.constEnd()) {
                break;
            }
            node = *child;
            const qsizetype end = at + 1;
            if (nodes_[node].image >= 0 && (end == text.size() || !continuesContentID(text[end]))) {
                found = std::pair { nodes_[node].image, end };
            }
        }
        return found;
    }

private:
    struct Node {
        QHash<char16_t, qsizetype> children;
        qsizetype image = -1;
    };
    QList<Node> nodes_;
};

// Replaces each "cid:<id>" reference to a known inline image by a data URL. Only whole identifiers
// count, so "cid:img2" never matches the image "img".
QString resolveInlineCIDs(const QString& html, const QList<InlineImage>& images)
{
    QHash<QString, qsizetype> exact;
    QHash<QString, qsizetype> folded;
    IrregularContentIDs irregular;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString& id = images[i].contentID;
        exact.insert(id, i);
        folded.insert(id.toCaseFolded(), i);
        if (!std::all_of(id.begin(), id.end(), continuesContentID)) {
            QString foldedUnits = id;
            for (QChar& c : foldedUnits) {
                c = c.toCaseFolded();
            }
            irregular.insert(foldedUnits, i);
        }
    }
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
            idEnd = match->second;
        }
        if (!image) {
            at = idStart;
            continue;
        }
        out.append(text.sliced(copied, at - copied));
        out.append(dataURL(*image));
        copied = idEnd;
        at = idEnd;
    }
    if (copied == 0) {
        return html;
    }
    out.append(text.sliced(copied));
    return out;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Interface

HeaderAndBody splitHeaderAndBody(const QByteArray& data)
{
    const HeaderAndBodyView split = splitView(data);
    return { split.header.toByteArray(), split.body.toByteArray() };
}

HeaderMap parseHeaders(const QString& headerText)
{
    HeaderMap headers;
    const QStringView text(headerText);
    // The logical line being collected: a view of its first physical line, copied out only when
    // continuation lines are appended.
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
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        const QStringView line = text.sliced(start, end - start);
        start = end + ((end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ? 2 : 1);
        if (line.isEmpty()) {
            continue;
        }
        const bool continuation = line[0] == u' ' || line[0] == u'\t';
        if (continuation && havePending) {
            if (!joined) {
                pendingJoined = pending.toString();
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
    const QList<QString> pieces = splitParameterPieces(fieldValue);
    HeaderParameters result;
    if (pieces.isEmpty()) {
        return result;
    }
    result.value = trimSpaceAndLineBreaks(pieces.first());
    QHash<QString, QMap<int, ParameterSection>> continued;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringView piece(pieces[i]);
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        QString name = trimmedView(piece.first(equals), isSpaceOrLineBreak).toString().toLower();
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
    qsizetype pieceStart = 0;
    const auto addPiece = [&](qsizetype end) {
        if (auto address = parseSingleAddress(value.sliced(pieceStart, end - pieceStart))) {
            addresses.append(*std::move(address));
        }
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (escaped) {
            escaped = false;
        } else if (c == u'\\' && inQuotes) {
            escaped = true;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u'<' && !inQuotes) {
            inAngle = true;
        } else if (c == u'>' && !inQuotes) {
            inAngle = false;
        } else if (c == u',' && !inQuotes && !inAngle) {
            addPiece(i);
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

std::optional<QDateTime> parseDate(const QString& fieldValue)
{
    const QStringView trimmed = trimmedView(QStringView(fieldValue), isSpaceOrLineBreak);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QString text = collapseSpaces(withoutTrailingComment(trimmed));
    DateReader reader(text);
    if (auto date = reader.readInternetDate()) {
        return date;
    }
    return reader.readISODate();
}

HeaderSummary parseHeaderSummary(const QByteArray& headerData, const QDateTime& fallbackDate)
{
    QString rawHeaders = detail::decodeHeaderBlock(headerData);
    const HeaderMap headers = parseHeaders(rawHeaders);
    return summarize(std::move(rawHeaders), headers, fallbackDate);
}

QString computeThreadID(const QString& subject, const std::optional<QString>& messageID,
    const std::optional<QString>& inReplyTo, const QList<QString>& references)
{
    if (!references.isEmpty() && !references.first().isEmpty()) {
        return references.first();
    }
    if (inReplyTo && !inReplyTo->isEmpty()) {
        return *inReplyTo;
    }
    const QString normalized = CorrespondenceAnalyzer::normalizedThreadSubject(subject);
    if (!normalized.isEmpty()) {
        return QStringLiteral("subj::") + normalized;
    }
    if (messageID) {
        return *messageID;
    }
    return json::uuidText(QUuid::createUuid());
}

ParsedMIMEContent parseMessage(const QByteArray& rawData, const QDateTime& fallbackDate)
{
    const HeaderAndBodyView split = splitView(rawData);
    QString rawHeaders = detail::decodeHeaderBlock(split.header);
    const HeaderMap headers = parseHeaders(rawHeaders);
    HeaderSummary summary = summarize(std::move(rawHeaders), headers, fallbackDate);

    WalkResult walk;
    walkEntity(headers, split.body, walk, 0);

    ParsedMIMEContent content;
    if (!walk.textParts.isEmpty()) {
        content.textBody = walk.textParts.join(QStringLiteral("\n\n"));
    }
    if (!walk.htmlParts.isEmpty()) {
        QString html = walk.htmlParts.join(u'\n');
        content.htmlBody = walk.inlineImages.isEmpty() ? html : resolveInlineCIDs(html, walk.inlineImages);
    }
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
