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

bool isWord(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    return QChar::isLetterOrNumber(c);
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

bool anyKeyword(const Text& text, const std::vector<Keyword>& keywords)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isWord(text[at]) || (at > 0 && isWord(text[at - 1])))
            continue;
        for (const Keyword& keyword : keywords) {
            const std::optional<size_t> end = literalEnd(text, at, keyword.literal);
            if (end && tailMatches(text, *end, keyword.tail))
                return true;
        }
    }
    return false;
}

QString slice(const Text& text, size_t begin, size_t end)
{
    return QString::fromUcs4(text.data() + begin, static_cast<qsizetype>(end - begin));
}

// "(?:£|\$|€)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?", the first match.
std::optional<QString> firstAmount(const Text& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'£' && text[at] != u'$' && text[at] != u'€')
            continue;
        size_t end = at + 1;
        if (end < text.size() && isSpace(text[end]) && end + 1 < text.size() && isDigit(text[end + 1]))
            ++end;
        const size_t digits = skip(text, end, isDigit, 3);
        if (digits == end)
            continue;
        end = digits;
        while (end + 3 < text.size() && text[end] == u',' && skip(text, end + 1, isDigit, 3) == end + 4)
            end += 4;
        if (end + 2 < text.size() && text[end] == u'.' && skip(text, end + 1, isDigit, 2) == end + 3)
            end += 3;
        return slice(text, at, end);
    }
    return std::nullopt;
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

std::optional<QString> firstReference(const Text& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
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
    }
    return std::nullopt;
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

CorrespondenceAnalysis analyze(
    const QString& subject, const QString& snippet, const std::optional<QString>& textBody)
{
    const QString joined = subject + u' ' + snippet + u' ' + textBody.value_or(QString());
    CorrespondenceAnalysis analysis { QStringLiteral("in_tray"), std::nullopt, std::nullopt };
    // Text with a lone surrogate half is no Unicode text: no pattern finds anything in it.
    if (!joined.isValidUtf16())
        return analysis;
    const Text text = joined.toStdU32String();
    analysis.extractedAmount = firstAmount(text);
    analysis.extractedReference = firstReference(text);
    for (const TrayKeywords& tray : trayKeywords()) {
        if (anyKeyword(text, tray.keywords)) {
            analysis.suggestedTrayID = QString::fromLatin1(tray.slug);
            break;
        }
    }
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
