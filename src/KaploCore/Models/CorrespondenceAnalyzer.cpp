#include "Models/CorrespondenceAnalyzer.h"

#include "Models/CharacterClasses.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kaplo::CorrespondenceAnalyzer {

namespace {

// The analyzer's patterns are fixed, so they are matched by hand over the text's UTF-16 units, in one
// pass, with the meaning the regular-expression engine gives them with Unicode properties and
// without case (the keywords and references):
// - "\w" is a letter, a number or "_"; "\b" lies between a "\w" and anything else or an end;
// - "\d" is a decimal digit of any script, "\s" a separator, U+0009 to U+000D, U+0085 or U+180E;
// - without case an ASCII letter matches its other case, and "k" and "s" also match the Kelvin sign
//   and the long s, which fold to them.
// Every character a pattern spells out is a single unit, so literals compare units; the classes read
// whole code points, since digits and letters outside the first plane count as "\d" and "\w". Most
// mail is ASCII: the scan classifies those units by table and decodes only the others.
// The reply prefix of thread subjects stays a regular expression: it reads only a subject's head.
using Text = std::u16string_view;  // UTF-16 in which every surrogate half has its partner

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

// The code point that starts at the position, and the one that ends there.
char32_t codePointAt(Text text, size_t at)
{
    const char16_t c = text[at];
    return QChar::isHighSurrogate(c) ? QChar::surrogateToUcs4(c, text[at + 1]) : c;
}

char32_t codePointBefore(Text text, size_t at)
{
    const char16_t c = text[at - 1];
    return QChar::isLowSurrogate(c) ? QChar::surrogateToUcs4(text[at - 2], c) : c;
}

size_t unitsOf(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

// An ASCII letter, digit or other character given in lower case, matched without case.
bool sameFolded(char16_t c, char lower)
{
    if (c == static_cast<char16_t>(lower))
        return true;
    if (lower >= 'a' && lower <= 'z')
        return c == static_cast<char16_t>(lower - 'a' + 'A') || (lower == 'k' && c == 0x212A)
            || (lower == 's' && c == 0x017F);
    return false;
}

// "[A-Z0-9]" without case.
bool isLetterOrDigitClass(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == 0x212A
        || c == 0x017F;
}

bool boundaryAt(Text text, size_t at)
{
    const bool before = at > 0 && isWord(codePointBefore(text, at));
    const bool after = at < text.size() && isWord(codePointAt(text, at));
    return before != after;
}

// The end of the literal (lower case) matched without case at the position, or none.
std::optional<size_t> literalEnd(Text text, size_t at, std::string_view literal)
{
    if (text.size() - at < literal.size())
        return std::nullopt;
    for (const char lower : literal) {
        if (!sameFolded(text[at++], lower))
            return std::nullopt;
    }
    return at;
}

// The end of the run of single units of the class that starts at the position.
size_t skipUnits(Text text, size_t at, bool (*matches)(char16_t))
{
    while (at < text.size() && matches(text[at]))
        ++at;
    return at;
}

size_t skipSpaces(Text text, size_t at)
{
    return skipUnits(text, at, [](char16_t c) { return isSpace(c); });
}

// A run of at most `most` "\d" code points: where it ends and how many it holds.
struct DigitRun {
    size_t end;
    size_t count;
};

DigitRun digitsAt(Text text, size_t at, size_t most = SIZE_MAX)
{
    DigitRun run { at, 0 };
    while (run.end < text.size() && run.count < most) {
        const char32_t c = codePointAt(text, run.end);
        if (!isDigit(c))
            break;
        run.end += unitsOf(c);
        ++run.count;
    }
    return run;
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

bool tailMatches(Text text, size_t at, Tail tail)
{
    switch (tail) {
    case Tail::boundary:
        return boundaryAt(text, at);
    case Tail::optionalSThenBoundary:
        return (at < text.size() && sameFolded(text[at], 's') && boundaryAt(text, at + 1))
            || boundaryAt(text, at);
    case Tail::spacesHashBoundary:
        at = skipSpaces(text, at);
        return at < text.size() && text[at] == u'#' && boundaryAt(text, at + 1);
    case Tail::spaceDigits:
        return at + 1 < text.size() && text[at] == u' ' && isDigit(codePointAt(text, at + 1));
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

// The lower-case ASCII letter a unit folds to, or 0.
char16_t foldedLetter(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c;
    if (c >= u'A' && c <= u'Z')
        return c + (u'a' - u'A');
    if (c == 0x212A)
        return u'k';
    if (c == 0x017F)
        return u's';
    return 0;
}

// The first tray, before the given one, with a keyword that starts at the word start; else `before`.
size_t trayOfKeywordAt(Text text, size_t at, size_t before)
{
    const char16_t letter = foldedLetter(text[at]);
    if (letter == 0)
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

QString slice(Text text, size_t begin, size_t end)
{
    return QString(reinterpret_cast<const QChar*>(text.data() + begin), static_cast<qsizetype>(end - begin));
}

bool isCurrencySign(char32_t c)
{
    return c == u'$' || c == u'£' || c == u'€';
}

// "(?:£|\$|€)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?" at a currency sign.
std::optional<QString> amountAt(Text text, size_t at)
{
    size_t end = at + 1;
    if (end + 1 < text.size() && isSpace(text[end]) && isDigit(codePointAt(text, end + 1)))
        ++end;
    const DigitRun whole = digitsAt(text, end, 3);
    if (whole.count == 0)
        return std::nullopt;
    end = whole.end;
    while (end < text.size() && text[end] == u',') {
        const DigitRun group = digitsAt(text, end + 1, 3);
        if (group.count < 3)
            break;
        end = group.end;
    }
    if (end < text.size() && text[end] == u'.') {
        const DigitRun cents = digitsAt(text, end + 1, 2);
        if (cents.count == 2)
            end = cents.end;
    }
    return slice(text, at, end);
}

// "\bINV[-#]?\d{3,}\b" and "\bORD[-#]?\d{3,}\b" at a word start: the end of the match, or none.
std::optional<size_t> numberedReferenceEnd(Text text, size_t at, std::string_view prefix)
{
    std::optional<size_t> end = literalEnd(text, at, prefix);
    if (!end)
        return std::nullopt;
    if (*end < text.size() && (text[*end] == u'-' || text[*end] == u'#'))
        ++*end;
    const DigitRun digits = digitsAt(text, *end);
    if (digits.count < 3 || !boundaryAt(text, digits.end))
        return std::nullopt;
    return digits.end;
}

// "#[A-Z0-9-]{4,14}\b": the longest run that ends at a boundary.
std::optional<size_t> hashReferenceEnd(Text text, size_t at)
{
    size_t run = at + 1;
    while (run < text.size() && run < at + 15 && (isLetterOrDigitClass(text[run]) || text[run] == u'-'))
        ++run;
    for (size_t end = run; end >= at + 5; --end) {
        if (boundaryAt(text, end))
            return end;
    }
    return std::nullopt;
}

// "\bBooking\s*+(?:ref|code)\s*+[:#]?\s*+[A-Z0-9]{5,10}\b" at a word start.
std::optional<size_t> bookingReferenceEnd(Text text, size_t at)
{
    std::optional<size_t> end = literalEnd(text, at, "booking");
    if (!end)
        return std::nullopt;
    *end = skipSpaces(text, *end);
    std::optional<size_t> label = literalEnd(text, *end, "ref");
    if (!label)
        label = literalEnd(text, *end, "code");
    if (!label)
        return std::nullopt;
    size_t code = skipSpaces(text, *label);
    if (code < text.size() && (text[code] == u':' || text[code] == u'#'))
        code = skipSpaces(text, code + 1);
    const size_t run = skipUnits(text, code, isLetterOrDigitClass);
    if (run - code < 5 || run - code > 10 || !boundaryAt(text, run))
        return std::nullopt;
    return run;
}

// The alternatives of the reference that can start at a word start or a "#".
std::optional<QString> referenceAt(Text text, size_t at)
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

// A unit's class for the scan: 1 to 26 the letters a to z in either case, then the other ASCII word
// characters, the signs that start a reference or an amount, the hyphen of "e-ticket", every unit
// from U+0080 on (decoded on a visit), and 0 everything else.
enum UnitClass : quint8 {
    otherWordCharacter = 27,
    hashClass = 28,
    dollarClass = 29,
    hyphenClass = 30,
    beyondAsciiClass = 31,
    unitClassCount = 32,
};

constexpr std::array<quint8, 129> unitClasses = [] {
    std::array<quint8, 129> table {};
    for (char16_t c = 0; c < 128; ++c) {
        if (c >= u'a' && c <= u'z')
            table[c] = static_cast<quint8>(c - u'a' + 1);
        else if (c >= u'A' && c <= u'Z')
            table[c] = static_cast<quint8>(c - u'A' + 1);
        else if ((c >= u'0' && c <= u'9') || c == u'_')
            table[c] = otherWordCharacter;
    }
    table[u'#'] = hashClass;
    table[u'$'] = dollarClass;
    table[u'-'] = hyphenClass;
    table[128] = beyondAsciiClass;
    return table;
}();

quint8 classOf(char16_t unit)
{
    return unitClasses[std::min<char16_t>(unit, 128)];
}

bool isAsciiWordClass(quint8 unitClass)
{
    return unitClass >= 1 && unitClass <= otherWordCharacter;
}

// What a unit can start, judged with the unit after it, as bits: a keyword of tray t (bit t) or a
// reference when it starts a word, a reference or an amount wherever it stands, or, beyond ASCII,
// anything (it is decoded). A letter followed by a unit beyond ASCII may start anything its letter
// starts.
enum UnitRole : quint16 {
    keywordOfAnyTray = 0x0F,
    startsReference = 1 << 4,
    hashSign = 1 << 5,
    dollarSign = 1 << 6,
    beyondAscii = 1 << 7,
};

using RolesOfPairs = std::array<quint16, unitClassCount * unitClassCount>;

const RolesOfPairs& rolesOfPairs()
{
    static const RolesOfPairs roles = [] {
        RolesOfPairs table {};
        const auto addToPairs = [&table](quint8 first, std::initializer_list<quint8> seconds, quint16 role) {
            for (const quint8 second : seconds)
                table[first * unitClassCount + second] |= role;
        };
        const auto addStart = [&addToPairs](std::string_view literal, quint16 role) {
            addToPairs(classOf(literal[0]), { classOf(literal[1]), beyondAsciiClass }, role);
        };
        for (size_t tray = 0; tray < trayKeywords().size(); ++tray) {
            for (const Keyword& keyword : trayKeywords()[tray].keywords)
                addStart(keyword.literal, static_cast<quint16>(1 << tray));
        }
        for (const std::string_view prefix : { "inv", "ord", "booking" })
            addStart(prefix, startsReference);
        for (quint8 second = 0; second < unitClassCount; ++second) {
            addToPairs(hashClass, { second }, hashSign);
            addToPairs(dollarClass, { second }, dollarSign);
            addToPairs(beyondAsciiClass, { second }, beyondAscii);
        }
        return table;
    }();
    return roles;
}

// The units of a block of at most 64 that may need a visit, as bits: ASCII word characters after a unit
// that is none (word starts, and the units after a letter beyond ASCII, which the visit tells apart),
// "#", "$" and every unit beyond ASCII.
quint64 candidatesOf(const char16_t* units, size_t count, bool afterAsciiWord)
{
    quint64 candidates = 0;
    for (size_t index = 0; index < count; ++index) {
        const quint8 unitClass = classOf(units[index]);
        const bool word = isAsciiWordClass(unitClass);
        const bool sign = unitClass == hashClass || unitClass == dollarClass || unitClass == beyondAsciiClass;
        candidates |= quint64((word && !afterAsciiWord) || sign) << index;
        afterAsciiWord = word;
    }
    return candidates;
}

#if defined(__SSE2__)
// The same for 16 units at once.
quint64 candidatesOf16(const char16_t* units, bool afterAsciiWord)
{
    const auto classify = [](__m128i unit, __m128i& word, __m128i& sign) {
        const auto equal = [&unit](short value) { return _mm_cmpeq_epi16(unit, _mm_set1_epi16(value)); };
        const auto within = [](__m128i value, short low, short high) {
            return _mm_and_si128(_mm_cmpgt_epi16(value, _mm_set1_epi16(low - 1)),
                _mm_cmplt_epi16(value, _mm_set1_epi16(high + 1)));
        };
        // Units from U+0080 on; below that, signed comparisons are safe.
        const __m128i beyond = _mm_xor_si128(
            _mm_cmpeq_epi16(_mm_and_si128(unit, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128()),
            _mm_set1_epi16(-1));
        const __m128i letter = within(_mm_or_si128(unit, _mm_set1_epi16(0x20)), 'a', 'z');
        word = _mm_andnot_si128(
            beyond, _mm_or_si128(_mm_or_si128(letter, within(unit, '0', '9')), equal('_')));
        sign = _mm_or_si128(_mm_or_si128(equal('#'), equal('$')), beyond);
    };
    __m128i lowWord, lowSign, highWord, highSign;
    classify(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units)), lowWord, lowSign);
    classify(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8)), highWord, highSign);
    const auto bits = [](__m128i low, __m128i high) {
        return static_cast<quint32>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    };
    const quint32 word = bits(lowWord, highWord);
    const quint32 afterWord = (word << 1 | quint32(afterAsciiWord)) & 0xFFFF;
    return (word & ~afterWord) | bits(lowSign, highSign);
}
#endif

constexpr size_t blockSize = 64;

quint64 candidatesOfBlock(const char16_t* units, size_t count, bool afterAsciiWord)
{
#if defined(__SSE2__)
    if (count == blockSize) {
        quint64 candidates = 0;
        for (size_t part = 0; part < blockSize; part += 16) {
            const bool afterWord = part == 0 ? afterAsciiWord : isAsciiWordClass(classOf(units[part - 1]));
            candidates |= candidatesOf16(units + part, afterWord) << part;
        }
        return candidates;
    }
#endif
    return candidatesOf(units, count, afterAsciiWord);
}

// One pass over the text finds the first amount, the first reference and the first tray whose
// keywords occur; it ends once nothing it could still find would change the result.
class Scan {
public:
    // The text lies in a string, which ends in a null unit the scan reads as the end.
    explicit Scan(const std::u16string& text)
        : text_(text)
    {
    }

    CorrespondenceAnalysis run()
    {
        // Most units start nothing the scan still looks for. Blocks of units are read at once for the
        // few that may (word starts, signs, units beyond ASCII); each of those is judged by the roles
        // of its class and the next unit's, and visited when the scan still wants one of them.
        const RolesOfPairs& roles = rolesOfPairs();
        const char16_t* const units = text_.data();
        const size_t size = text_.size();
        for (size_t block = 0; block < size; block += blockSize) {
            const size_t count = std::min(blockSize, size - block);
            const bool afterAsciiWord = block > 0 && isAsciiWordClass(classOf(units[block - 1]));
            for (quint64 candidates = candidatesOfBlock(units + block, count, afterAsciiWord);
                 candidates != 0; candidates &= candidates - 1) {
                const size_t at = block + static_cast<size_t>(std::countr_zero(candidates));
                const quint16 role = roles[classOf(units[at]) * unitClassCount + classOf(units[at + 1])];
                if ((role & (wantedAnywhere_ | wantedAtWordStart_)) && visitAt(at))
                    return result();
            }
        }
        return result();
    }

private:
    static constexpr size_t noTray = 4;

    CorrespondenceAnalysis result()
    {
        if (tray_ != noTray)
            analysis_.suggestedTrayID = QString::fromLatin1(trayKeywords()[tray_].slug);
        return std::move(analysis_);
    }

    // Whether the scan is finished after the visit: nothing it could still find would change the
    // result. The low half of a surrogate pair, visited on its own, is none of what a visit looks for.
    bool visitAt(size_t at)
    {
        const char32_t c = codePointAt(text_, at);
        if (isWord(c))
            return !(at > 0 && isWord(codePointBefore(text_, at))) && visitWordStart(at);
        if (c == u'#' && !analysis_.extractedReference)
            return foundReference(referenceAt(text_, at));
        if (isCurrencySign(c) && !analysis_.extractedAmount)
            return foundAmount(amountAt(text_, at));
        return false;
    }

    bool finished() const { return tray_ == 0 && analysis_.extractedAmount && analysis_.extractedReference; }

    bool visitWordStart(size_t at)
    {
        if (tray_ > 0) {
            tray_ = trayOfKeywordAt(text_, at, tray_);
            wantedAtWordStart_
                = static_cast<quint16>((wantedAtWordStart_ & startsReference) | ((1 << tray_) - 1));
        }
        if (!analysis_.extractedReference)
            return foundReference(referenceAt(text_, at));
        return finished();
    }

    bool foundReference(std::optional<QString> reference)
    {
        if (reference) {
            analysis_.extractedReference = std::move(reference);
            wantedAnywhere_ &= ~hashSign;
            wantedAtWordStart_ &= ~startsReference;
        }
        return finished();
    }

    bool foundAmount(std::optional<QString> amount)
    {
        if (amount) {
            analysis_.extractedAmount = std::move(amount);
            wantedAnywhere_ &= ~dollarSign;
        }
        return finished();
    }

    Text text_;
    CorrespondenceAnalysis analysis_ { QStringLiteral("in_tray"), std::nullopt, std::nullopt };
    size_t tray_ = noTray;
    // The roles of a unit that ask for a visit: wherever it stands, and at a word start.
    quint16 wantedAnywhere_ = hashSign | dollarSign | beyondAscii;
    quint16 wantedAtWordStart_ = startsReference | keywordOfAnyTray;
};

// Whether the text holds a surrogate half without its partner: no Unicode text, in which the regular
// expressions these patterns stand for find nothing. A first pass without branches looks for any
// surrogate at all, which most mail has none of.
bool hasLoneSurrogate(Text text)
{
    unsigned surrogates = 0;
    for (const char16_t c : text)
        surrogates |= (c & 0xF800) == 0xD800;
    if (surrogates == 0)
        return false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!QChar::isSurrogate(text[at]))
            continue;
        if (!QChar::isHighSurrogate(text[at]) || at + 1 == text.size()
            || !QChar::isLowSurrogate(text[at + 1]))
            return true;
        ++at;
    }
    return false;
}

// The subject, snippet and body joined by single spaces, in a buffer each thread keeps.
const std::u16string& joined(std::initializer_list<const QString*> parts)
{
    thread_local std::u16string buffer;
    buffer.clear();
    for (const QString* part : parts) {
        if (!buffer.empty())
            buffer += u' ';
        buffer.append(
            reinterpret_cast<const char16_t*>(part->constData()), static_cast<size_t>(part->size()));
    }
    return buffer;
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
    const QString body = textBody.value_or(QString());
    const std::u16string& text = joined({ &subject, &snippet, &body });
    if (hasLoneSurrogate(text))
        return { QStringLiteral("in_tray"), std::nullopt, std::nullopt };
    return Scan(text).run();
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
