#include "Models/CorrespondenceAnalyzer.h"

#include "Models/CharacterClasses.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaplo::CorrespondenceAnalyzer {

namespace {

// The analyzer's patterns are fixed, so they are matched by hand over the text's code points, in one
// pass each, with the meaning the regular-expression engine gives them with Unicode properties and
// without case (the keywords and references):
// - "\w" is a letter, a number or "_"; "\b" lies between a "\w" and anything else or an end;
// - "\d" is a decimal digit of any script, "\s" a separator, U+0009 to U+000D, U+0085 or U+180E;
// - without case an ASCII letter matches its other case, and "k" and "s" also match the Kelvin sign
//   and the long s, which fold to them.
// The reply prefix of thread subjects stays a regular expression: it reads only a subject's head.
using Text = std::u32string;

constexpr std::array<bool, 128> asciiWord = [] {
    std::array<bool, 128> word {};
    for (char32_t c = 0; c < 128; ++c)
        word[c]
            = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    return word;
}();

bool isWord(char32_t c)
{
    return c < 0x80 ? asciiWord[c] : QChar::isLetterOrNumber(c);
}

bool isDigit(char32_t c)
{
    return c < 0x80 ? c >= u'0' && c <= u'9' : QChar::isDigit(c);
}

bool isSpace(char32_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D);
    if (c == 0x85 || c == 0x180E)
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// An ASCII letter, digit or other character given in lower case, matched without case.
bool sameFolded(char32_t c, char lower)
{
    if (c == static_cast<char32_t>(lower))
        return true;
    if (lower >= 'a' && lower <= 'z')
        return c == static_cast<char32_t>(lower - 'a' + 'A') || (lower == 'k' && c == 0x212A)
            || (lower == 's' && c == 0x017F);
    return false;
}

// "[A-Z0-9]" without case.
bool isLetterOrDigitClass(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == 0x212A
        || c == 0x017F;
}

bool boundaryAt(const Text& text, size_t at)
{
    const bool before = at > 0 && isWord(text[at - 1]);
    const bool after = at < text.size() && isWord(text[at]);
    return before != after;
}

// The end of the literal (lower case) matched without case at the position, or none.
std::optional<size_t> literalEnd(const Text& text, size_t at, std::string_view literal)
{
    if (text.size() - at < literal.size())
        return std::nullopt;
    for (const char lower : literal) {
        if (!sameFolded(text[at++], lower))
            return std::nullopt;
    }
    return at;
}

size_t skip(const Text& text, size_t at, bool (*matches)(char32_t), size_t most = SIZE_MAX)
{
    const size_t start = at;
    while (at < text.size() && at - start < most && matches(text[at]))
        ++at;
    return at;
}

// What follows a keyword of a tray list.
enum class Tail {
    boundary,  // "\b"
    optionalSThenBoundary,  // "s?\b"
    spacesHashBoundary,  // "\s*#\b"
    spaceDigits,  // " \d+"
};

struct Keyword {
    std::string_view literal;
    Tail tail = Tail::boundary;
};

bool tailMatches(const Text& text, size_t at, Tail tail)
{
    switch (tail) {
    case Tail::boundary:
        return boundaryAt(text, at);
    case Tail::optionalSThenBoundary:
        return (at < text.size() && sameFolded(text[at], 's') && boundaryAt(text, at + 1))
            || boundaryAt(text, at);
    case Tail::spacesHashBoundary:
        at = skip(text, at, isSpace);
        return at < text.size() && text[at] == u'#' && boundaryAt(text, at + 1);
    case Tail::spaceDigits:
        return at + 1 < text.size() && text[at] == u' ' && isDigit(text[at + 1]);
    }
    Q_UNREACHABLE();
}

struct TrayKeywords {
    const char* slug;
    std::vector<Keyword> keywords;  // each begins with "\b" and a word character
};

const std::array<TrayKeywords, 4>& trayKeywords()
{
    static const std::array<TrayKeywords, 4> trays = { {
        { "invoice",
            { { "invoice" }, { "vat" }, { "amount due" }, { "payment due" }, { "remittance" },
                { "billing statement" }, { "receipt for your payment" } } },
        { "ticket",
            { { "boarding pass" }, { "e-ticket" }, { "ticket", Tail::optionalSThenBoundary }, { "train" },
                { "rail" }, { "flight" }, { "departure" }, { "seat", Tail::spaceDigits } } },
        { "holiday",
            { { "holiday" }, { "hotel" }, { "itinerary" }, { "check-in" }, { "resort" }, { "airbnb" },
                { "villa" }, { "vacation" } } },
        { "order",
            { { "order confirmation" }, { "order", Tail::spacesHashBoundary }, { "dispatched" },
                { "shipped" }, { "tracking number" }, { "out for delivery" }, { "parcel" }, { "courier" } } },
    } };
    return trays;
}

// The keywords of every tray by their first letter, in tray order: a word start is compared with the
// few keywords that begin with its letter.
struct KeywordEntry {
    size_t tray;
    const Keyword* keyword;
};

const std::array<std::vector<KeywordEntry>, 26>& keywordsByLetter()
{
    static const std::array<std::vector<KeywordEntry>, 26> table = [] {
        std::array<std::vector<KeywordEntry>, 26> entries;
        for (size_t tray = 0; tray < trayKeywords().size(); ++tray) {
            for (const Keyword& keyword : trayKeywords()[tray].keywords)
                entries[static_cast<size_t>(keyword.literal.front() - 'a')].push_back({ tray, &keyword });
        }
        return entries;
    }();
    return table;
}

// The first tray, before the given one, with a keyword that starts at the word start; else `before`.
size_t trayOfKeywordAt(const Text& text, size_t at, size_t before)
{
    char32_t letter = text[at];
    if (letter == 0x212A)
        letter = u'k';
    else if (letter == 0x017F)
        letter = u's';
    else if (letter >= u'A' && letter <= u'Z')
        letter += u'a' - u'A';
    if (letter < u'a' || letter > u'z')
        return before;
    for (const KeywordEntry& entry : keywordsByLetter()[letter - u'a']) {
        if (entry.tray >= before)
            break;
        const std::optional<size_t> end = literalEnd(text, at, entry.keyword->literal);
        if (end && tailMatches(text, *end, entry.keyword->tail))
            return entry.tray;
    }
    return before;
}

QString slice(const Text& text, size_t begin, size_t end)
{
    return QString::fromUcs4(text.data() + begin, static_cast<qsizetype>(end - begin));
}

// "(?:£|\$|€)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?" at a currency sign.
std::optional<QString> amountAt(const Text& text, size_t at)
{
    size_t end = at + 1;
    if (end < text.size() && isSpace(text[end]) && end + 1 < text.size() && isDigit(text[end + 1]))
        ++end;
    const size_t digits = skip(text, end, isDigit, 3);
    if (digits == end)
        return std::nullopt;
    end = digits;
    while (end + 3 < text.size() && text[end] == u',' && skip(text, end + 1, isDigit, 3) == end + 4)
        end += 4;
    if (end + 2 < text.size() && text[end] == u'.' && skip(text, end + 1, isDigit, 2) == end + 3)
        end += 3;
    return slice(text, at, end);
}

// "\bINV[-#]?\d{3,}\b" and "\bORD[-#]?\d{3,}\b" at the position: the end of the match, or none.
std::optional<size_t> numberedReferenceEnd(const Text& text, size_t at, std::string_view prefix)
{
    if (!boundaryAt(text, at))
        return std::nullopt;
    std::optional<size_t> end = literalEnd(text, at, prefix);
    if (!end)
        return std::nullopt;
    if (*end < text.size() && (text[*end] == u'-' || text[*end] == u'#'))
        ++*end;
    const size_t digits = skip(text, *end, isDigit);
    if (digits - *end < 3 || !boundaryAt(text, digits))
        return std::nullopt;
    return digits;
}

// "#[A-Z0-9-]{4,14}\b": the longest run that ends at a boundary.
std::optional<size_t> hashReferenceEnd(const Text& text, size_t at)
{
    if (text[at] != u'#')
        return std::nullopt;
    const auto inClass = [](char32_t c) { return isLetterOrDigitClass(c) || c == u'-'; };
    size_t run = at + 1;
    while (run < text.size() && run - at - 1 < 14 && inClass(text[run]))
        ++run;
    for (size_t end = run; end >= at + 5; --end) {
        if (boundaryAt(text, end))
            return end;
    }
    return std::nullopt;
}

// "\bBooking\s*+(?:ref|code)\s*+[:#]?\s*+[A-Z0-9]{5,10}\b".
std::optional<size_t> bookingReferenceEnd(const Text& text, size_t at)
{
    if (!boundaryAt(text, at))
        return std::nullopt;
    std::optional<size_t> end = literalEnd(text, at, "booking");
    if (!end)
        return std::nullopt;
    *end = skip(text, *end, isSpace);
    std::optional<size_t> label = literalEnd(text, *end, "ref");
    if (!label)
        label = literalEnd(text, *end, "code");
    if (!label)
        return std::nullopt;
    size_t code = skip(text, *label, isSpace);
    if (code < text.size() && (text[code] == u':' || text[code] == u'#'))
        code = skip(text, code + 1, isSpace);
    size_t run = code;
    while (run < text.size() && isLetterOrDigitClass(text[run]))
        ++run;
    if (run - code < 5 || run - code > 10 || !boundaryAt(text, run))
        return std::nullopt;
    return run;
}

// The alternatives of the reference that can start at the position.
std::optional<QString> referenceAt(const Text& text, size_t at)
{
    std::optional<size_t> end;
    switch (text[at]) {
    case u'i':
    case u'I':
        end = numberedReferenceEnd(text, at, "inv");
        break;
    case u'o':
    case u'O':
        end = numberedReferenceEnd(text, at, "ord");
        break;
    case u'#':
        end = hashReferenceEnd(text, at);
        break;
    case u'b':
    case u'B':
        end = bookingReferenceEnd(text, at);
        break;
    default:
        break;
    }
    if (end)
        return slice(text, at, *end);
    return std::nullopt;
}

// The subject, snippet and body joined by single spaces, as code points, in a buffer each thread
// keeps; false for text with a lone surrogate half, which is no Unicode text: the regular
// expressions these patterns stand for find nothing in it.
bool joinCodePoints(Text& joined, std::initializer_list<const QString*> parts)
{
    size_t units = parts.size() - 1;
    for (const QString* part : parts)
        units += static_cast<size_t>(part->size());
    joined.resize(units);
    char32_t* out = joined.data();
    for (const QString* part : parts) {
        if (out != joined.data())
            *out++ = u' ';
        const char16_t* unit = reinterpret_cast<const char16_t*>(part->constData());
        const char16_t* const end = unit + part->size();
        while (unit != end) {
            const char16_t c = *unit++;
            if (!QChar::isSurrogate(c)) {
                *out++ = c;
            } else if (QChar::isHighSurrogate(c) && unit != end && QChar::isLowSurrogate(*unit)) {
                *out++ = QChar::surrogateToUcs4(c, *unit++);
            } else {
                return false;
            }
        }
    }
    joined.resize(static_cast<size_t>(out - joined.data()));
    return true;
}

// The reply or forward prefix, compiled once per thread: a compiled expression is not meant to be
// shared between threads.
const QRegularExpression& replyPrefixExpression()
{
    thread_local const QRegularExpression compiled(QStringLiteral(R"(^(?:re|fwd?|aw|sv)\s*(?:\[\d+\])?:\s*)"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return compiled;
}

// Only a text that starts with the first letter of a prefix can start with a prefix.
bool mayStartWithPrefix(QStringView text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    for (const char letter : { 'r', 'f', 'a', 's' }) {
        if (sameFolded(first, letter))
            return true;
    }
    return false;
}

// The length of the reply or forward prefix that starts the text, or 0. A match costs time in the
// length of the text it is given, and a hostile subject may hold thousands of prefixes, so the
// expression reads a short head of the text first: a match that ends before the end of the head is
// the match in the whole text, since no quantifier of the prefix stopped at the cut.
qsizetype replyPrefixLength(const QRegularExpression& prefix, QStringView text)
{
    if (!mayStartWithPrefix(text))
        return 0;
    for (qsizetype window = 64;; window *= 4) {
        const QStringView head = text.first(std::min(window, text.size()));
        const QRegularExpressionMatch match = prefix.match(head);
        if (match.hasMatch() && match.capturedEnd(0) < head.size()) {
            return match.capturedLength(0);
        }
        if (head.size() == text.size()) {
            return match.hasMatch() ? match.capturedLength(0) : 0;
        }
    }
}

}  // namespace

// One pass over the text finds the first amount, the first reference and the first tray whose
// keywords occur; it ends early once nothing it could still find would change the result.
CorrespondenceAnalysis analyze(
    const QString& subject, const QString& snippet, const std::optional<QString>& textBody)
{
    CorrespondenceAnalysis analysis { QStringLiteral("in_tray"), std::nullopt, std::nullopt };
    thread_local Text text;
    const QString body = textBody.value_or(QString());
    if (!joinCodePoints(text, { &subject, &snippet, &body }))
        return analysis;

    const size_t noTray = trayKeywords().size();
    size_t tray = noTray;
    bool afterWord = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char32_t c = text[at];
        if (isWord(c)) {
            // Keywords and the references that begin with a letter begin at a word start.
            if (!afterWord) {
                if (tray > 0)
                    tray = trayOfKeywordAt(text, at, tray);
                if (!analysis.extractedReference)
                    analysis.extractedReference = referenceAt(text, at);
            }
            while (at + 1 < text.size() && isWord(text[at + 1]))
                ++at;
            afterWord = true;
            continue;
        }
        afterWord = false;
        if (c == u'#' && !analysis.extractedReference)
            analysis.extractedReference = referenceAt(text, at);
        else if ((c == u'$' || c == u'£' || c == u'€') && !analysis.extractedAmount)
            analysis.extractedAmount = amountAt(text, at);
        if (tray == 0 && analysis.extractedAmount && analysis.extractedReference)
            break;
    }
    if (tray != noTray)
        analysis.suggestedTrayID = QString::fromLatin1(trayKeywords()[tray].slug);
    return analysis;
}

QString normalizedThreadSubject(const QString& subject)
{
    const QRegularExpression& prefix = replyPrefixExpression();
    QStringView text = charclass::trimmedView(QStringView(subject), charclass::isSpaceOrLineBreak);
    if (prefix.isValid()) {
        for (;;) {
            const qsizetype length = replyPrefixLength(prefix, text);
            if (length == 0) {
                break;
            }
            text = charclass::trimmedView(text.sliced(length), charclass::isSpaceOrLineBreak);
        }
    }
    return text.toString().toLower();
}

}  // namespace kaplo::CorrespondenceAnalyzer
