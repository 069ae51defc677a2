#include "IMAP/IMAPParser.h"

#include "IMAP/IMAPError.h"
#include "IMAP/ModifiedUTF7.h"
#include "Models/CharacterClasses.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace kaplo {

namespace {

// What one read of the session may bring beyond the end of a literal.
constexpr qsizetype kReadAllowance = 64 * 1024;

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool equalsIgnoringAsciiCase(QByteArrayView bytes, QByteArrayView upperCaseWord)
{
    if (bytes.size() != upperCaseWord.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (asciiUpper(bytes[i]) != upperCaseWord[i])
            return false;
    }
    return true;
}

// The literal length a line announces at its end ("{42}" or "{10+}"). Lengths too large for 64 bits
// saturate, so that they are refused with every other oversized literal instead of ending the frame.
std::optional<std::uint64_t> trailingLiteralLength(QByteArrayView line)
{
    qsizetype end = line.size();
    if (end == 0 || line[end - 1] != '}')
        return std::nullopt;
    --end;
    if (end > 0 && line[end - 1] == '+')
        --end;
    qsizetype start = end;
    while (start > 0 && isAsciiDigit(line[start - 1]))
        --start;
    if (start == end || start == 0 || line[start - 1] != '{')
        return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (qsizetype i = start; i < end; ++i) {
        const auto digit = std::uint64_t(line[i] - '0');
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    return value;
}

}  // namespace

// MARK: - Frames

QString IMAPResponseFrame::firstLineString() const
{
    if (segments.isEmpty() || segments.first().kind != Segment::Kind::line)
        return {};
    return QString::fromUtf8(segments.first().bytes);
}

IMAPStreamBuffer::IMAPStreamBuffer(qsizetype maxResponseBytes, qsizetype maxLineBytes)
    : maxResponseBytes_(maxResponseBytes)
    , maxLineBytes_(maxLineBytes)
{
}

void IMAPStreamBuffer::append(QByteArrayView bytes)
{
    bytes_.append(bytes);
}

qsizetype IMAPStreamBuffer::appendReceived(
    qsizetype maxLength, const std::function<qsizetype(char*, qsizetype)>& receive)
{
    const qsizetype size = bytes_.size();
    bytes_.resize(size + maxLength);
    qsizetype received = 0;
    try {
        received = receive(bytes_.data() + size, maxLength);
    } catch (...) {
        bytes_.truncate(size);
        throw;
    }
    received = std::clamp<qsizetype>(received, 0, maxLength);
    bytes_.truncate(size + received);
    return received;
}

QByteArrayView IMAPStreamBuffer::buffer() const
{
    return QByteArrayView(bytes_).sliced(head_);
}

std::optional<IMAPResponseFrame> IMAPStreamBuffer::nextFrame()
{
    if (failure_)
        throw IMAPError::protocolError(*failure_);
    for (;;) {
        if (awaitedLiteral_) {
            if (bytes_.size() - cursor_ < *awaitedLiteral_)
                return std::nullopt;
            spans_.append({ IMAPResponseFrame::Segment::Kind::literal, cursor_, *awaitedLiteral_ });
            cursor_ += *awaitedLiteral_;
            scanFrom_ = cursor_;
            awaitedLiteral_.reset();
        }
        const qsizetype lineEnd = findLineEnd();
        if (lineEnd < 0) {
            scanFrom_ = bytes_.size();
            checkFrameSize(bytes_.size());
            checkLineSize(bytes_.size());
            return std::nullopt;
        }
        // Complete lines are checked too, so that a long line is refused however it was split.
        checkFrameSize(lineEnd + 2);
        checkLineSize(lineEnd);
        const QByteArrayView line = QByteArrayView(bytes_).sliced(cursor_, lineEnd - cursor_);
        spans_.append({ IMAPResponseFrame::Segment::Kind::line, cursor_, line.size() });
        const auto literalLength = trailingLiteralLength(line);
        cursor_ = lineEnd + 2;
        scanFrom_ = cursor_;
        if (!literalLength)
            return takeFrame();
        checkAnnouncedLiteral(*literalLength);
        awaitedLiteral_ = qsizetype(*literalLength);
        // A literal within the limit but larger than a read gets its room at once instead of growing
        // into it (each growth copies the buffer), with room for the rest of the read that completes it.
        // Smaller ones fit in the room that reads leave anyway.
        if (*awaitedLiteral_ > kReadAllowance)
            bytes_.reserve(cursor_ + *awaitedLiteral_ + kReadAllowance);
    }
}

// The offset of the CR of the first CR LF at or after the cursor, or -1. Only CR followed by LF ends a
// line. The search resumes where the previous one stopped: every LF before scanFrom_ has been checked.
qsizetype IMAPStreamBuffer::findLineEnd() const
{
    const char* data = bytes_.constData();
    qsizetype from = std::max(scanFrom_, cursor_ + 1);
    while (from < bytes_.size()) {
        const void* found = std::memchr(data + from, '\n', size_t(bytes_.size() - from));
        if (!found)
            return -1;
        const qsizetype lineFeed = static_cast<const char*>(found) - data;
        if (data[lineFeed - 1] == '\r')
            return lineFeed - 1;
        from = lineFeed + 1;
    }
    return -1;
}

void IMAPStreamBuffer::checkFrameSize(qsizetype frameEnd)
{
    if (frameEnd - head_ > maxResponseBytes_)
        fail(QStringLiteral("a response grew beyond %1 bytes").arg(maxResponseBytes_));
}

void IMAPStreamBuffer::checkLineSize(qsizetype lineEnd)
{
    if (lineEnd - cursor_ > maxLineBytes_)
        fail(QStringLiteral("a line grew beyond %1 bytes").arg(maxLineBytes_));
}

void IMAPStreamBuffer::checkAnnouncedLiteral(std::uint64_t length)
{
    const auto frameSoFar = std::uint64_t(cursor_ - head_);
    if (length > std::uint64_t(maxResponseBytes_) || frameSoFar + length > std::uint64_t(maxResponseBytes_)) {
        fail(QStringLiteral(
            "the server announced a literal of %1 bytes, more than the %2 bytes a response may hold")
                 .arg(length)
                 .arg(maxResponseBytes_));
    }
}

void IMAPStreamBuffer::fail(const QString& detail)
{
    failure_ = detail;
    throw IMAPError::protocolError(detail);
}

IMAPResponseFrame IMAPStreamBuffer::takeFrame()
{
    // A literal that makes up most of the buffer (a whole message) takes the buffer's storage instead of
    // a copy; the few bytes after the frame move to a new buffer. Each such move copies less than the
    // literal it saves copying, so framing stays linear.
    qsizetype handedOver = -1;
    for (qsizetype i = 0; i < spans_.size(); ++i) {
        if (spans_[i].kind == IMAPResponseFrame::Segment::Kind::literal
            && spans_[i].length > bytes_.size() / 2)
            handedOver = i;
    }
    IMAPResponseFrame frame;
    frame.segments.reserve(spans_.size());
    for (qsizetype i = 0; i < spans_.size(); ++i) {
        const SegmentSpan& span = spans_[i];
        frame.segments.append(
            { span.kind, i == handedOver ? QByteArray() : bytes_.sliced(span.offset, span.length) });
    }
    if (handedOver >= 0) {
        const SegmentSpan& span = spans_[handedOver];
        QByteArray rest = bytes_.sliced(cursor_);
        QByteArray literal = std::move(bytes_);
        literal.truncate(span.offset + span.length);
        literal.remove(0, span.offset);
        frame.segments[handedOver].bytes = std::move(literal);
        bytes_ = std::move(rest);
        head_ = cursor_ = scanFrom_ = 0;
    } else {
        head_ = cursor_;
        dropConsumedBytes();
    }
    spans_.clear();
    return frame;
}

// Consumed bytes are dropped once they make up half the buffer, so that many small frames in one large
// read cost linear time in total.
void IMAPStreamBuffer::dropConsumedBytes()
{
    if (head_ == bytes_.size()) {
        bytes_.truncate(0);
        head_ = cursor_ = scanFrom_ = 0;
    } else if (head_ > bytes_.size() / 2) {
        bytes_.remove(0, head_);
        cursor_ -= head_;
        scanFrom_ -= head_;
        head_ = 0;
    }
}

// MARK: - Tokens

IMAPToken IMAPToken::list(QList<IMAPToken> items)
{
    IMAPToken token(Kind::list, {});
    token.items_ = std::move(items);
    return token;
}

IMAPToken IMAPToken::sharing(Kind kind, const QByteArray& storage, QByteArrayView bytes)
{
    IMAPToken token(kind, storage);
    token.bytes_ = bytes;
    return token;
}

std::optional<QString> IMAPToken::stringValue() const
{
    switch (kind_) {
    case Kind::atom:
    case Kind::string:
    case Kind::data:
        return QString::fromUtf8(bytes_);
    case Kind::list:
    case Kind::nilValue:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QByteArray> IMAPToken::dataValue() const
{
    switch (kind_) {
    case Kind::atom:
    case Kind::string:
        // Text is handed out as UTF-8: what is not UTF-8 comes back with its bad sequences replaced.
        if (!bytes_.isValidUtf8())
            return QString::fromUtf8(bytes_).toUtf8();
        [[fallthrough]];
    case Kind::data:
        // A literal usually fills its segment, whose storage is then shared instead of copied.
        if (bytes_.data() == storage_.constData() && bytes_.size() == storage_.size())
            return storage_;
        return bytes_.toByteArray();
    case Kind::list:
    case Kind::nilValue:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QList<IMAPToken>> IMAPToken::listValue() const
{
    if (kind_ != Kind::list)
        return std::nullopt;
    return items_;
}

bool IMAPToken::operator==(const IMAPToken& other) const
{
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::atom:
    case Kind::string:
        return bytes_ == other.bytes_ || QString::fromUtf8(bytes_) == QString::fromUtf8(other.bytes_);
    case Kind::data:
        return bytes_ == other.bytes_;
    case Kind::list:
        return items_ == other.items_;
    case Kind::nilValue:
        return true;
    }
    return false;
}

namespace {

struct SignedMagnitude {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// An optional sign followed by at least one ASCII digit and nothing else; none when the magnitude does
// not fit in 64 bits.
std::optional<SignedMagnitude> readDecimal(QByteArrayView text)
{
    SignedMagnitude result;
    qsizetype position = 0;
    if (!text.isEmpty() && (text[0] == '+' || text[0] == '-')) {
        result.negative = text[0] == '-';
        ++position;
    }
    if (position == text.size())
        return std::nullopt;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (; position < text.size(); ++position) {
        if (!isAsciiDigit(text[position]))
            return std::nullopt;
        const auto digit = std::uint64_t(text[position] - '0');
        if (result.magnitude > (max - digit) / 10)
            return std::nullopt;
        result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

// Lists and NIL have no number.
std::optional<SignedMagnitude> decimalOf(const IMAPToken& token)
{
    if (token.kind() == IMAPToken::Kind::list || token.kind() == IMAPToken::Kind::nilValue)
        return std::nullopt;
    return readDecimal(token.bytes());
}

}  // namespace

std::optional<qint64> IMAPToken::intValue() const
{
    const auto decimal = decimalOf(*this);
    if (!decimal)
        return std::nullopt;
    constexpr auto maxPositive = std::uint64_t(std::numeric_limits<qint64>::max());
    if (!decimal->negative)
        return decimal->magnitude <= maxPositive ? std::optional<qint64>(qint64(decimal->magnitude))
                                                 : std::nullopt;
    if (decimal->magnitude > maxPositive + 1)
        return std::nullopt;
    return decimal->magnitude == maxPositive + 1 ? std::numeric_limits<qint64>::min()
                                                 : -qint64(decimal->magnitude);
}

std::optional<quint32> IMAPToken::uint32Value() const
{
    const auto decimal = decimalOf(*this);
    if (!decimal || decimal->magnitude > std::numeric_limits<quint32>::max())
        return std::nullopt;
    if (decimal->negative && decimal->magnitude != 0)
        return std::nullopt;
    return quint32(decimal->magnitude);
}

// MARK: - Tokenizer

namespace {

// Reads one frame's tokens. Every production below starts at `position` in the current line and leaves
// it after what it read; a literal moves the scanner on to the line that follows it. Tokens view the
// bytes of the segment they come from. The tokens of the lists being read wait on one stack, so that
// each list is made once at its final size.
class Scanner {
public:
    Scanner(const IMAPResponseFrame& frame, qsizetype maxTokens)
        : frame_(frame)
        , maxTokens_(maxTokens)
    {
        if (!frame.segments.isEmpty()
            && frame.segments.first().kind == IMAPResponseFrame::Segment::Kind::line)
            startLine(0);
        pending_.reserve(kPendingTokens);
    }

    QList<IMAPToken> parseListContents(bool stopAtCloseParen, int depth)
    {
        const std::size_t first = pending_.size();
        for (;;) {
            skipBlanks();
            if (position_ >= line_.size())
                return takePending(first);
            switch (line_[position_]) {
            case '"':
                appendQuotedString();
                continue;
            case '(':
                if (depth >= IMAPTokenizer::kMaxListDepth) {
                    throw IMAPError::protocolError(QStringLiteral("lists nested deeper than %1 levels")
                                                       .arg(IMAPTokenizer::kMaxListDepth),
                        line_, position_);
                }
                ++position_;
                push(IMAPToken::list(parseListContents(true, depth + 1)));
                continue;
            case ')':
                if (stopAtCloseParen) {
                    ++position_;
                    return takePending(first);
                }
                break;
            case '{':
                if (consumeNextLiteralIfAtEnd())
                    continue;
                break;
            default:
                break;
            }
            appendAtom();
        }
    }

private:
    // Enough for a FETCH summary without growing.
    static constexpr std::size_t kPendingTokens = 64;

    QList<IMAPToken> takePending(std::size_t first)
    {
        QList<IMAPToken> tokens;
        tokens.reserve(qsizetype(pending_.size() - first));
        for (std::size_t index = first; index < pending_.size(); ++index)
            tokens.append(std::move(pending_[index]));
        pending_.erase(pending_.begin() + std::ptrdiff_t(first), pending_.end());
        return tokens;
    }

    void startLine(qsizetype segmentIndex)
    {
        segmentIndex_ = segmentIndex;
        lineStorage_ = &frame_.segments[segmentIndex].bytes;
        line_ = *lineStorage_;
        position_ = 0;
    }

    // Every token goes through here, so that the count is checked before the token is made.
    void push(IMAPToken&& token)
    {
        if (++tokenCount_ > maxTokens_)
            throw IMAPError::protocolError(
                QStringLiteral("a response holds more than %1 tokens").arg(maxTokens_), line_, position_);
        pending_.push_back(std::move(token));
    }

    void appendText(IMAPToken::Kind kind, QByteArrayView text)
    {
        push(IMAPToken::sharing(kind, *lineStorage_, text));
    }

    void skipBlanks()
    {
        while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == '\t'))
            ++position_;
    }

    void appendAtom()
    {
        const QByteArrayView atom = readAtom();
        if (atom.isEmpty())
            ++position_;
        else if (equalsIgnoringAsciiCase(atom, "NIL"))
            push(IMAPToken::nilValue());
        else
            appendText(IMAPToken::Kind::atom, atom);
    }

    // A quoted string: a backslash takes the next byte unchanged; an unclosed string ends with the line.
    // Only a string with escapes needs bytes of its own.
    void appendQuotedString()
    {
        const qsizetype start = ++position_;
        while (position_ < line_.size() && line_[position_] != '"' && line_[position_] != '\\')
            ++position_;
        if (position_ == line_.size() || line_[position_] == '"') {
            appendText(IMAPToken::Kind::string, line_.sliced(start, position_ - start));
            position_ = std::min(position_ + 1, line_.size());
            return;
        }
        QByteArray text = line_.sliced(start, position_ - start).toByteArray();
        while (position_ < line_.size()) {
            const char c = line_[position_++];
            if (c == '"')
                break;
            if (c == '\\') {
                if (position_ < line_.size())
                    text.append(line_[position_++]);
                continue;
            }
            text.append(c);
        }
        push(IMAPToken::sharing(IMAPToken::Kind::string, text, text));
    }

    // A literal marker: when the line ends with "}" and a literal follows it, the literal becomes a data
    // token and reading goes on at the start of the line after the literal.
    bool consumeNextLiteralIfAtEnd()
    {
        const auto& segments = frame_.segments;
        const qsizetype literalIndex = segmentIndex_ + 1;
        if (!line_.endsWith('}') || literalIndex >= segments.size()
            || segments[literalIndex].kind != IMAPResponseFrame::Segment::Kind::literal) {
            return false;
        }
        push(IMAPToken::data(segments[literalIndex].bytes));
        if (literalIndex + 1 < segments.size()
            && segments[literalIndex + 1].kind == IMAPResponseFrame::Segment::Kind::line) {
            startLine(literalIndex + 1);
        } else {
            segmentIndex_ = literalIndex + 1;
            line_ = {};
            position_ = 0;
        }
        return true;
    }

    // An atom's bytes; empty when the byte at the position cannot start one.
    QByteArrayView readAtom()
    {
        const qsizetype start = position_;
        int depth = 0;
        while (position_ < line_.size()) {
            const char c = line_[position_];
            if (depth > 0) {
                ++position_;
                if (c == '[') {
                    ++depth;
                } else if (c == ']' && --depth == 0) {
                    skipPartialRange();
                    break;
                }
                continue;
            }
            if (c == ' ' || c == '"' || c == '(' || c == ')' || c == '\t')
                break;
            if (c == '[') {
                if (opensSection(line_.sliced(start, position_ - start))) {
                    depth = 1;
                    ++position_;
                    continue;
                }
                if (position_ == start)
                    ++position_;
                break;
            }
            if (c == ']' && position_ == start) {
                ++position_;
                break;
            }
            ++position_;
        }
        return line_.sliced(start, position_ - start);
    }

    static bool opensSection(QByteArrayView collected)
    {
        return equalsIgnoringAsciiCase(collected, "BODY") || equalsIgnoringAsciiCase(collected, "BODY.PEEK")
            || equalsIgnoringAsciiCase(collected, "BINARY")
            || equalsIgnoringAsciiCase(collected, "BINARY.PEEK");
    }

    // A partial-range suffix such as "<0.1200>" after a section belongs to its atom.
    void skipPartialRange()
    {
        if (position_ >= line_.size() || line_[position_] != '<')
            return;
        while (position_ < line_.size() && line_[position_] != ' ' && line_[position_] != ')')
            ++position_;
    }

    const IMAPResponseFrame& frame_;
    const qsizetype maxTokens_;
    qsizetype tokenCount_ = 0;
    qsizetype segmentIndex_ = 0;
    const QByteArray* lineStorage_ = nullptr;
    QByteArrayView line_;
    qsizetype position_ = 0;
    std::vector<IMAPToken> pending_;
};

}  // namespace

QList<IMAPToken> IMAPTokenizer::tokenize(const IMAPResponseFrame& frame, qsizetype maxTokens)
{
    return Scanner(frame, maxTokens).parseListContents(false, 0);
}

qsizetype IMAPTokenizer::heldBytes(const IMAPResponseFrame& frame, const QList<IMAPToken>& tokens)
{
    qsizetype bytes = (countTokens(tokens) + 1) * kTokenCostBytes;
    for (const IMAPResponseFrame::Segment& segment : frame.segments)
        bytes += segment.bytes.size();
    return bytes;
}

qsizetype IMAPTokenizer::countTokens(const QList<IMAPToken>& tokens)
{
    qsizetype count = tokens.size();
    for (const IMAPToken& token : tokens)
        count += countTokens(token.items());
    return count;
}

// MARK: - Response parsers

namespace {

QString upperText(const IMAPToken& token)
{
    return token.stringValue().value_or(QString()).toUpper();
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// A token compared as a keyword: its text upper-cased (lists and NIL have the empty text). ASCII text,
// as every keyword is, is compared where it stands; other text is upper-cased as QString does it (a
// dotless i becomes I), so that no comparison depends on which path it took.
class Keyword {
public:
    explicit Keyword(const IMAPToken& token)
        : bytes_(token.bytes())
        , isAscii_(isAscii(bytes_))
    {
        if (!isAscii_) {
            upperCased_ = upperText(token).toUtf8();
            bytes_ = upperCased_;
        }
    }

    // `upperWord` and `upperPrefix` are upper-case ASCII.
    bool operator==(QByteArrayView upperWord) const { return matches(bytes_, upperWord); }
    bool startsWith(QByteArrayView upperPrefix) const
    {
        return bytes_.size() >= upperPrefix.size() && matches(bytes_.first(upperPrefix.size()), upperPrefix);
    }

private:
    bool matches(QByteArrayView text, QByteArrayView upperWord) const
    {
        return isAscii_ ? equalsIgnoringAsciiCase(text, upperWord) : text == upperWord;
    }

    QByteArrayView bytes_;
    bool isAscii_;
    QByteArray upperCased_;
};

bool startsResponse(const QList<IMAPToken>& tokens, qsizetype minimumCount)
{
    return tokens.size() >= minimumCount && tokens[0].bytes() == "*";
}

// The texts of a list's items in order; lists and NIL have none and are skipped.
QList<QString> textsOf(const QList<IMAPToken>& items)
{
    QList<QString> texts;
    texts.reserve(items.size());
    for (const IMAPToken& item : items) {
        if (auto text = item.stringValue())
            texts.append(std::move(*text));
    }
    return texts;
}

QString displayNameOf(const QString& decodedName, const std::optional<QString>& delimiter)
{
    if (!delimiter || delimiter->isEmpty())
        return decodedName;
    const QString leaf = decodedName.split(*delimiter).constLast();
    return leaf.isEmpty() ? decodedName : leaf;
}

bool isAttachmentDisposition(const IMAPToken& item)
{
    const auto items = item.listValue();
    if (!items || items->isEmpty())
        return false;
    const IMAPToken& first = items->first();
    return first.kind() != IMAPToken::Kind::list && Keyword(first) == "ATTACHMENT";
}

// A named parameter counts unless the part has a Content-ID (an inline part referenced from HTML).
bool hasNameWithoutContentID(const QList<IMAPToken>& part)
{
    if (part.size() < 3)
        return false;
    const auto parameters = part[2].listValue();
    if (!parameters || parameters->size() < 2)
        return false;
    for (qsizetype i = 0; i + 1 < parameters->size(); i += 2) {
        const Keyword name((*parameters)[i]);
        if (!(name == "NAME") && !(name == "FILENAME"))
            continue;
        if (part.size() == 3 || part[3].bytes().isEmpty())
            return true;
    }
    return false;
}

// Recurses once per level of multipart nesting, which the tokenizer's depth limit bounds.
bool bodyStructureHasAttachments(const IMAPToken& structure)
{
    const auto items = structure.listValue();
    if (!items || items->isEmpty())
        return false;
    if (items->first().kind() == IMAPToken::Kind::list) {
        for (const IMAPToken& child : *items) {
            if (child.kind() != IMAPToken::Kind::list)
                return false;
            if (bodyStructureHasAttachments(child))
                return true;
        }
        return false;
    }
    const Keyword mediaType(items->first());
    if (mediaType == "TEXT" || mediaType == "MULTIPART")
        return false;
    for (const IMAPToken& item : *items) {
        if (isAttachmentDisposition(item))
            return true;
    }
    return hasNameWithoutContentID(*items);
}

// The transfer encoding of a body structure of one part, whose sixth field it is; empty for a
// multipart, whose parts say their own encodings in the body itself.
QString singlePartTransferEncoding(const IMAPToken& structure)
{
    const auto items = structure.listValue();
    constexpr qsizetype encodingField = 5;
    if (!items || items->size() <= encodingField || items->first().kind() == IMAPToken::Kind::list)
        return {};
    return (*items)[encodingField].stringValue().value_or(QString()).toLower();
}

void applyFetchItem(
    IMAPFetchedMessage& message, std::optional<quint32>& uid, const Keyword& key, const IMAPToken& value)
{
    if (key == "UID") {
        uid = value.uint32Value();
    } else if (key == "FLAGS" && value.kind() == IMAPToken::Kind::list) {
        message.flags = textsOf(value.items());
    } else if (key == "INTERNALDATE" && value.stringValue()) {
        message.internalDate = IMAPResponseParser::parseInternalDate(*value.stringValue());
    } else if (key == "RFC822.SIZE") {
        message.sizeBytes = value.intValue().value_or(0);
    } else if (key == "BODYSTRUCTURE") {
        message.hasAttachmentsFromStructure = bodyStructureHasAttachments(value);
        message.bodyTransferEncoding = singlePartTransferEncoding(value);
    } else if (key == "BODY[]" || key == "RFC822") {
        message.fullBodyData = value.dataValue();
    } else if (key.startsWith("BODY[HEADER")) {
        message.headerData = value.dataValue();
    } else if (key.startsWith("BODY[TEXT") || key.startsWith("BODY[1")) {
        message.previewData = value.dataValue();
    }
}

// MARK: Internal dates: d-MMM-yyyy HH:mm:ss Z, English month names, a numeric zone offset.

// Reads between minDigits and maxDigits ASCII digits at the cursor.
std::optional<int> readNumber(QStringView text, qsizetype& cursor, int minDigits, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && cursor < text.size() && text[cursor] >= u'0' && text[cursor] <= u'9') {
        value = value * 10 + (text[cursor].unicode() - u'0');
        ++cursor;
        ++digits;
    }
    if (digits < minDigits)
        return std::nullopt;
    return value;
}

bool readCharacter(QStringView text, qsizetype& cursor, QChar expected)
{
    if (cursor >= text.size() || text[cursor] != expected)
        return false;
    ++cursor;
    return true;
}

std::optional<int> readMonth(QStringView text, qsizetype& cursor)
{
    static const QString months[]
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    if (text.size() - cursor < 3)
        return std::nullopt;
    const QStringView name = text.sliced(cursor, 3);
    for (int month = 0; month < 12; ++month) {
        if (name.compare(months[month], Qt::CaseInsensitive) == 0) {
            cursor += 3;
            return month + 1;
        }
    }
    return std::nullopt;
}

// "+0200" or "-0700", in seconds east of UTC.
std::optional<int> readZoneOffset(QStringView text, qsizetype& cursor)
{
    if (cursor >= text.size() || (text[cursor] != u'+' && text[cursor] != u'-'))
        return std::nullopt;
    const int sign = text[cursor] == u'-' ? -1 : 1;
    ++cursor;
    const auto hours = readNumber(text, cursor, 2, 2);
    const auto minutes = readNumber(text, cursor, 2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return sign * (*hours * 3600 + *minutes * 60);
}

}  // namespace

std::optional<MailboxFolder> IMAPResponseParser::parseListLine(
    const QList<IMAPToken>& tokens, const QUuid& accountID)
{
    if (!startsResponse(tokens, 5) || upperText(tokens[1]) != QStringLiteral("LIST")
        || tokens[2].kind() != IMAPToken::Kind::list) {
        return std::nullopt;
    }
    const QList<QString> attributes = textsOf(*tokens[2].listValue());
    QSet<QString> lowerCasedAttributes;
    for (const QString& attribute : attributes)
        lowerCasedAttributes.insert(attribute.toLower());
    const bool selectable = !lowerCasedAttributes.contains(QStringLiteral("\\noselect"))
        && !lowerCasedAttributes.contains(QStringLiteral("\\nonexistent"));
    const std::optional<QString> delimiter = tokens[3].stringValue();
    const QString rawName = tokens[4].stringValue().value_or(QString());
    if (rawName.isEmpty())
        return std::nullopt;
    const QString decodedName = ModifiedUTF7::decode(rawName);
    const FolderRole role = inferFolderRole(lowerCasedAttributes, decodedName, delimiter);
    const QString displayName
        = role == FolderRole::inbox ? QStringLiteral("Inbox") : displayNameOf(decodedName, delimiter);
    return MailboxFolder { accountID, rawName, displayName, delimiter, role, attributes, 0, 0, 0, 0,
        selectable };
}

FolderRole IMAPResponseParser::inferFolderRole(const QSet<QString>& lowerCasedAttributes,
    const QString& decodedName, const std::optional<QString>& delimiter)
{
    if (lowerCasedAttributes.contains(QStringLiteral("\\inbox"))
        || decodedName.compare(QStringLiteral("INBOX"), Qt::CaseInsensitive) == 0) {
        return FolderRole::inbox;
    }
    static const struct {
        const char* attribute;
        FolderRole role;
    } specialUse[] = {
        { "\\sent", FolderRole::sent },
        { "\\drafts", FolderRole::drafts },
        { "\\trash", FolderRole::trash },
        { "\\junk", FolderRole::spam },
        { "\\archive", FolderRole::archive },
        { "\\all", FolderRole::archive },
        { "\\flagged", FolderRole::flagged },
    };
    for (const auto& entry : specialUse) {
        if (lowerCasedAttributes.contains(QLatin1String(entry.attribute)))
            return entry.role;
    }
    return folderRoleFromName(decodedName, delimiter);
}

std::optional<IMAPStatusResponse> IMAPResponseParser::parseStatusLine(const QList<IMAPToken>& tokens)
{
    if (!startsResponse(tokens, 4) || upperText(tokens[1]) != QStringLiteral("STATUS")
        || tokens.last().kind() != IMAPToken::Kind::list) {
        return std::nullopt;
    }
    // Some servers send a name with spaces unquoted, as several atoms: the counts are the list that
    // ends the line, and the name what stands before it.
    QStringList nameParts;
    for (qsizetype index = 2; index + 1 < tokens.size(); ++index) {
        const std::optional<QString> part = tokens[index].stringValue();
        if (!part)
            return std::nullopt;
        nameParts.append(*part);
    }
    IMAPStatusResponse status { nameParts.join(u' '), {}, {}, {}, {} };
    const QList<IMAPToken> items = *tokens.last().listValue();
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString key = upperText(items[i]);
        const IMAPToken& value = items[i + 1];
        if (key == QStringLiteral("MESSAGES"))
            status.messages = value.intValue();
        else if (key == QStringLiteral("UNSEEN"))
            status.unseen = value.intValue();
        else if (key == QStringLiteral("UIDVALIDITY"))
            status.uidValidity = value.uint32Value();
        else if (key == QStringLiteral("UIDNEXT"))
            status.uidNext = value.uint32Value();
    }
    return status;
}

std::optional<IMAPFetchedMessage> IMAPResponseParser::parseFetchLine(const QList<IMAPToken>& tokens)
{
    if (!startsResponse(tokens, 4) || !(Keyword(tokens[2]) == "FETCH")
        || tokens[3].kind() != IMAPToken::Kind::list) {
        return std::nullopt;
    }
    const auto sequenceNumber = tokens[1].intValue();
    if (!sequenceNumber)
        return std::nullopt;
    IMAPFetchedMessage message;
    message.sequenceNumber = *sequenceNumber;
    std::optional<quint32> uid;
    const QList<IMAPToken>& items = tokens[3].items();
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        applyFetchItem(message, uid, Keyword(items[i]), items[i + 1]);
    if (!uid)
        return std::nullopt;
    message.uid = *uid;
    return message;
}

namespace {

std::optional<IMAPConditionResponse::Condition> conditionNamed(const Keyword& name)
{
    using Condition = IMAPConditionResponse::Condition;
    if (name == "OK")
        return Condition::ok;
    if (name == "NO")
        return Condition::no;
    if (name == "BAD")
        return Condition::bad;
    if (name == "BYE")
        return Condition::bye;
    if (name == "PREAUTH")
        return Condition::preauth;
    return std::nullopt;
}

// The tokenizer reads "[UIDNEXT 418]" as the atoms "[", "UIDNEXT" and "418]", and "[READ-ONLY]" as "["
// and "READ-ONLY]": the code runs from the lone "[" to the first atom that ends with "]".
void readResponseCode(const QList<IMAPToken>& tokens, IMAPConditionResponse& response)
{
    if (tokens.size() < 4 || tokens[2].kind() != IMAPToken::Kind::atom
        || tokens[2].stringValue() != QLatin1String("["))
        return;
    QList<IMAPToken> code;
    for (qsizetype index = 3; index < tokens.size(); ++index) {
        const IMAPToken& token = tokens[index];
        const std::optional<QString> text
            = token.kind() == IMAPToken::Kind::atom ? token.stringValue() : std::nullopt;
        if (text && text->endsWith(u']')) {
            if (text->size() > 1)
                code.append(IMAPToken::atom(text->chopped(1)));
            if (code.isEmpty() || code.first().kind() != IMAPToken::Kind::atom)
                return;
            response.code = upperText(code.first());
            response.codeArguments = code.mid(1);
            return;
        }
        code.append(token);
    }
}

}  // namespace

bool IMAPResponseParser::isContinuationRequest(const QList<IMAPToken>& tokens)
{
    return !tokens.isEmpty() && tokens.first().kind() == IMAPToken::Kind::atom
        && tokens.first().bytes().startsWith('+');
}

std::optional<IMAPConditionResponse> IMAPResponseParser::parseConditionResponse(
    const QList<IMAPToken>& tokens)
{
    if (tokens.size() < 2 || tokens[0].kind() != IMAPToken::Kind::atom
        || tokens[1].kind() != IMAPToken::Kind::atom)
        return std::nullopt;
    const std::optional<IMAPConditionResponse::Condition> condition = conditionNamed(Keyword(tokens[1]));
    if (!condition)
        return std::nullopt;
    IMAPConditionResponse response { *tokens[0].stringValue(), *condition, {}, {} };
    readResponseCode(tokens, response);
    return response;
}

std::optional<IMAPNumberedResponse> IMAPResponseParser::parseNumberedResponse(const QList<IMAPToken>& tokens)
{
    if (!startsResponse(tokens, 3) || tokens[1].kind() != IMAPToken::Kind::atom
        || tokens[2].kind() != IMAPToken::Kind::atom)
        return std::nullopt;
    const std::optional<qint64> number = tokens[1].intValue();
    if (!number)
        return std::nullopt;
    return IMAPNumberedResponse { *number, upperText(tokens[2]) };
}

std::optional<QStringList> IMAPResponseParser::parseCapabilities(const QList<IMAPToken>& tokens)
{
    QList<IMAPToken> names;
    if (startsResponse(tokens, 2) && upperText(tokens[1]) == QLatin1String("CAPABILITY")) {
        names = tokens.mid(2);
    } else {
        const std::optional<IMAPConditionResponse> response = parseConditionResponse(tokens);
        if (!response || response->code != QLatin1String("CAPABILITY"))
            return std::nullopt;
        names = response->codeArguments;
    }
    QStringList upperNames;
    for (const IMAPToken& name : names) {
        if (name.kind() == IMAPToken::Kind::atom)
            upperNames.append(upperText(name));
    }
    return upperNames;
}

std::optional<QList<quint32>> IMAPResponseParser::parseSearchLine(const QList<IMAPToken>& tokens)
{
    if (!startsResponse(tokens, 2) || upperText(tokens[1]) != QLatin1String("SEARCH"))
        return std::nullopt;
    QList<quint32> numbers;
    numbers.reserve(tokens.size() - 2);
    for (qsizetype index = 2; index < tokens.size(); ++index) {
        if (const std::optional<quint32> number = tokens[index].uint32Value())
            numbers.append(*number);
    }
    return numbers;
}

std::optional<IMAPVanishedResponse> IMAPResponseParser::parseVanishedLine(const QList<IMAPToken>& tokens)
{
    if (!startsResponse(tokens, 3) || upperText(tokens[1]) != QLatin1String("VANISHED"))
        return std::nullopt;
    IMAPVanishedResponse vanished;
    qsizetype setIndex = 2;
    if (tokens[2].kind() == IMAPToken::Kind::list) {
        const QList<IMAPToken>& modifiers = tokens[2].items();
        vanished.earlier = std::any_of(modifiers.cbegin(), modifiers.cend(),
            [](const IMAPToken& modifier) { return upperText(modifier) == QLatin1String("EARLIER"); });
        ++setIndex;
    }
    if (tokens.size() != setIndex + 1 || tokens[setIndex].kind() != IMAPToken::Kind::atom)
        return std::nullopt;
    for (const QByteArray& piece : tokens[setIndex].bytes().toByteArray().split(',')) {
        const QList<QByteArray> bounds = piece.split(':');
        bool firstValid = false;
        bool lastValid = false;
        const uint first = bounds.first().toUInt(&firstValid);
        const uint last = bounds.last().toUInt(&lastValid);
        if (bounds.size() > 2 || !firstValid || !lastValid || first == 0 || last == 0)
            return std::nullopt;
        vanished.uids.append({ std::min(first, last), std::max(first, last) });
    }
    return vanished;
}

std::optional<IMAPIdleEvent> IMAPResponseParser::parseIdleEvent(const QList<IMAPToken>& tokens)
{
    if (const std::optional<IMAPNumberedResponse> numbered = parseNumberedResponse(tokens)) {
        if (numbered->keyword == QLatin1String("EXISTS"))
            return IMAPIdleEvent { IMAPIdleEvent::Kind::exists, numbered->number };
        if (numbered->keyword == QLatin1String("EXPUNGE"))
            return IMAPIdleEvent { IMAPIdleEvent::Kind::expunge, numbered->number };
        if (numbered->keyword == QLatin1String("FETCH"))
            return IMAPIdleEvent { IMAPIdleEvent::Kind::fetchChanged, 0 };
        return std::nullopt;
    }
    const std::optional<IMAPConditionResponse> response = parseConditionResponse(tokens);
    if (response && response->isUntagged() && response->condition == IMAPConditionResponse::Condition::bye)
        return IMAPIdleEvent { IMAPIdleEvent::Kind::bye, 0 };
    return std::nullopt;
}

std::optional<quint32> IMAPResponseParser::copiedUID(const IMAPConditionResponse& response, quint32 sourceUID)
{
    if (response.code != QLatin1String("COPYUID") || response.codeArguments.size() != 3
        || response.codeArguments[1].uint32Value() != sourceUID)
        return std::nullopt;
    const std::optional<quint32> target = response.codeArguments[2].uint32Value();
    return target != 0u ? target : std::nullopt;
}

std::optional<QDateTime> IMAPResponseParser::parseInternalDate(const QString& text)
{
    const QStringView date = charclass::trimmedView(QStringView(text), charclass::isAsciiBlank);
    qsizetype cursor = 0;
    const auto day = readNumber(date, cursor, 1, 2);
    const bool dashAfterDay = readCharacter(date, cursor, u'-');
    const auto month = readMonth(date, cursor);
    const bool dashAfterMonth = readCharacter(date, cursor, u'-');
    const auto year = readNumber(date, cursor, 4, 4);
    const bool spaceAfterDate = readCharacter(date, cursor, u' ');
    const auto hour = readNumber(date, cursor, 2, 2);
    const bool colonAfterHour = readCharacter(date, cursor, u':');
    const auto minute = readNumber(date, cursor, 2, 2);
    const bool colonAfterMinute = readCharacter(date, cursor, u':');
    const auto second = readNumber(date, cursor, 2, 2);
    const bool spaceAfterTime = readCharacter(date, cursor, u' ');
    const auto offset = readZoneOffset(date, cursor);
    if (!day || !dashAfterDay || !month || !dashAfterMonth || !year || !spaceAfterDate || !hour
        || !colonAfterHour || !minute || !colonAfterMinute || !second || !spaceAfterTime || !offset
        || cursor != date.size()) {
        return std::nullopt;
    }
    const QDate calendarDate(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!calendarDate.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(calendarDate, time, Qt::UTC).addSecs(-*offset);
}

}  // namespace kaplo
