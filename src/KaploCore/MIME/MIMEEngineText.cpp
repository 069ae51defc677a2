// HTML to text, character references and snippets.
//
// The HTML passes are hand-written scanners rather than regular expressions: each keeps the position
// of the next ">" (and of the next closing tag) it has found, so hostile input with thousands of
// unclosed tags costs linear time instead of a rescan per tag.

#include "MIME/HTMLEntityTable_p.h"
#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "Models/CharacterClasses.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace kaplo::MIMEEngine {

namespace {

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Whether the text at the position starts with the lower-case ASCII word, in any letter case.
bool startsWithAsciiInsensitive(QStringView text, qsizetype position, QStringView lowerWord)
{
    if (position + lowerWord.size() > text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        if (asciiLower(text[position + i].unicode()) != lowerWord[i].unicode()) {
            return false;
        }
    }
    return true;
}

// Finds the next occurrence of one character or text at or after a position that only grows, and
// remembers it, so that repeated questions cost linear time in all.
class ForwardFinder {
public:
    ForwardFinder(QStringView text, QStringView needle, Qt::CaseSensitivity sensitivity)
        : text_(text)
        , needle_(needle)
        , sensitivity_(sensitivity)
    {
    }

    qsizetype nextFrom(qsizetype position)
    {
        if (exhausted_) {
            return -1;
        }
        if (found_ < position) {
            found_ = text_.indexOf(needle_, position, sensitivity_);
            exhausted_ = found_ < 0;
        }
        return found_;
    }

private:
    QStringView text_;
    QStringView needle_;
    Qt::CaseSensitivity sensitivity_;
    qsizetype found_ = -1;
    bool exhausted_ = false;
};

// head, style and script elements with their content become one space.
QString removeInvisibleElements(const QString& html)
{
    const QStringView text(html);
    constexpr std::array<QStringView, 3> names = { u"head", u"style", u"script" };
    constexpr std::array<QStringView, 3> closings = { u"</head>", u"</style>", u"</script>" };
    ForwardFinder closingTag(text, u">", Qt::CaseSensitive);
    std::array<ForwardFinder, 3> closingElements = {
        ForwardFinder(text, closings[0], Qt::CaseInsensitive),
        ForwardFinder(text, closings[1], Qt::CaseInsensitive),
        ForwardFinder(text, closings[2], Qt::CaseInsensitive),
    };
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i)) {
        qsizetype matchEnd = -1;
        for (size_t n = 0; n < names.size() && matchEnd < 0; ++n) {
            if (!startsWithAsciiInsensitive(text, i + 1, names[n])) {
                continue;
            }
            const qsizetype tagEnd = closingTag.nextFrom(i + 1 + names[n].size());
            const qsizetype elementEnd = tagEnd < 0 ? -1 : closingElements[n].nextFrom(tagEnd + 1);
            if (elementEnd >= 0) {
                matchEnd = elementEnd + closings[n].size();
            }
        }
        if (matchEnd < 0) {
            ++i;
            continue;
        }
        out.append(text.sliced(copied, i - copied));
        out.append(u' ');
        copied = matchEnd;
        i = matchEnd;
    }
    if (copied == 0) {
        return html;
    }
    out.append(text.sliced(copied));
    return out;
}

// Opening and closing br, p, div, li, tr and h1 to h6 tags (and longer names starting so) become a
// line feed.
bool isBlockTagStart(QStringView text, qsizetype nameStart)
{
    constexpr std::array<QStringView, 5> prefixes = { u"br", u"p", u"div", u"li", u"tr" };
    for (const QStringView prefix : prefixes) {
        if (startsWithAsciiInsensitive(text, nameStart, prefix)) {
            return true;
        }
    }
    return startsWithAsciiInsensitive(text, nameStart, u"h") && nameStart + 1 < text.size()
        && text[nameStart + 1] >= u'1' && text[nameStart + 1] <= u'6';
}

enum class TagRule { blockTags, anyTag };

QString replaceTags(const QString& html, TagRule rule, QChar replacement)
{
    const QStringView text(html);
    ForwardFinder closingTag(text, u">", Qt::CaseSensitive);
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i)) {
        qsizetype tagEnd = -1;
        if (rule == TagRule::blockTags) {
            const qsizetype nameStart = (i + 1 < text.size() && text[i + 1] == u'/') ? i + 2 : i + 1;
            if (isBlockTagStart(text, nameStart)) {
                tagEnd = closingTag.nextFrom(nameStart + 1);
            }
        } else if (i + 1 < text.size() && text[i + 1] != u'>') {
            tagEnd = closingTag.nextFrom(i + 2);
        }
        if (tagEnd < 0) {
            ++i;
            continue;
        }
        out.append(text.sliced(copied, i - copied));
        out.append(replacement);
        copied = tagEnd + 1;
        i = tagEnd + 1;
    }
    if (copied == 0) {
        return html;
    }
    out.append(text.sliced(copied));
    return out;
}

// A character reference read at an "&": how many units it spans and the text it stands for; a length
// of 0 when none starts there.
struct CharacterReference {
    qsizetype length = 0;
    QString text;
};

// What numeric references to 0x80 to 0x9F stand for: windows-1252's characters, as browsers read
// them, since that is what the senders meant; 0 where that code page has none.
constexpr std::array<char16_t, 32> windows1252Controls = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character a numeric reference names: U+FFFD for zero, surrogates and numbers past Unicode.
char32_t numericReferenceCharacter(char32_t value)
{
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    if (value >= 0x80 && value <= 0x9F && windows1252Controls[value - 0x80] != 0) {
        return windows1252Controls[value - 0x80];
    }
    return value;
}

// "&#" decimal digits or "&#x" hex digits, with a ";" after them when there is one (browsers read
// the number without it too).
CharacterReference readNumericReference(QStringView text, qsizetype position)
{
    const qsizetype afterHash = position + 2;
    const bool hexadecimal = afterHash < text.size() && (text[afterHash] == u'x' || text[afterHash] == u'X');
    const qsizetype digitsStart = hexadecimal ? afterHash + 1 : afterHash;
    const int base = hexadecimal ? 16 : 10;
    char32_t value = 0;
    qsizetype end = digitsStart;
    for (; end < text.size(); ++end) {
        const int digit = detail::hexValue(text[end].unicode());
        if (digit < 0 || digit >= base) {
            break;
        }
        // Saturates past Unicode, so that a long run of digits cannot wrap into a valid character.
        value = std::min<char32_t>(value * base + char32_t(digit), 0x110000);
    }
    if (end == digitsStart) {
        return {};
    }
    if (end < text.size() && text[end] == u';') {
        ++end;
    }
    const char32_t character = numericReferenceCharacter(value);
    return { end - position, QString::fromUcs4(&character, 1) };
}

const detail::NamedCharacterReference* findNamedReference(std::string_view name)
{
    const auto& table = detail::namedCharacterReferences;
    const auto found = std::lower_bound(table.begin(), table.end(), name,
        [](const detail::NamedCharacterReference& entry, std::string_view key) { return entry.name < key; });
    return found != table.end() && found->name == name ? &*found : nullptr;
}

// The longest name of the table that the letters and digits after the "&" start with, as browsers
// read text: with its ";", or a legacy name such as "&eacute" without one.
CharacterReference readNamedReference(QStringView text, qsizetype position)
{
    std::array<char, detail::kLongestReferenceName> name {};
    std::size_t length = 0;
    for (qsizetype i = position + 1; i < text.size() && length < name.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool alphanumeric
            = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alphanumeric && c != u';') {
            break;
        }
        name[length++] = char(c);
        if (c == u';') {
            break;
        }
    }
    for (; length > 0; --length) {
        if (const auto* reference = findNamedReference(std::string_view(name.data(), length))) {
            const char32_t characters[] = { reference->first, reference->second };
            return { qsizetype(length) + 1, QString::fromUcs4(characters, reference->second != 0 ? 2 : 1) };
        }
    }
    return {};
}

// Whether the character forms a grapheme cluster of its own whatever stands beside it: Latin letters
// with their precomposed accents, general punctuation and currency signs, but neither a carriage
// return (CR LF is one cluster) nor the joiners. Combining marks, Hangul jamo, prepended signs and
// surrogates all lie outside these ranges.
bool isStandaloneCluster(char16_t c)
{
    if (c < 0x0300) {
        return c != u'\r';
    }
    return c >= 0x2000 && c <= 0x20CF && c != 0x200C && c != 0x200D;
}

// The end of the maxLength-th grapheme cluster of the text, when it ends before the text does.
std::optional<qsizetype> endOfClusters(QStringView text, int maxLength)
{
    // Where every unit up to the one after the cut is a cluster of its own, the cut lies after
    // maxLength units: most mail in Latin script needs no boundary analysis.
    if (text.size() > maxLength) {
        const QStringView head = text.first(qsizetype(maxLength) + 1);
        if (std::all_of(head.begin(), head.end(), [](QChar c) { return isStandaloneCluster(c.unicode()); })) {
            return maxLength;
        }
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (int count = 0; count < maxLength; ++count) {
        position = finder.toNextBoundary();
        if (position < 0 || position >= text.size()) {
            return std::nullopt;
        }
    }
    return position;
}

// Collapses white space for the snippet, producing the normalised text lazily: a long body needs
// only as much as the snippet can show.
class SnippetNormalizer {
public:
    explicit SnippetNormalizer(QStringView text)
        : text_(text)
    {
    }

    // Normalises until the output holds at least the given number of units and visible text follows
    // it, or until the input ends. Returns whether visible text follows the output.
    bool fill(qsizetype units)
    {
        // The output grows by at most a space and one character past `units`, so that it is written
        // in place, without a call per character.
        if (out_.size() < units + 1) {
            out_.resize(units + 1);
        }
        QChar* out = out_.data();
        while (position_ < text_.size()) {
            char16_t c = text_[position_].unicode();
            if (c == 0x200B || c == 0xFEFF) {
                ++position_;
                continue;
            }
            if (c == 0x00A0) {
                c = u' ';
            }
            if (charclass::isRegexSpace(c)) {
                pendingSpace_ = length_ > 0;
                ++position_;
                continue;
            }
            if (length_ == 0 && charclass::isSpaceOrLineBreak(c)) {
                ++position_;  // leading white space is trimmed
                continue;
            }
            if (length_ >= units) {
                if (!charclass::isSpaceOrLineBreak(c)) {
                    return true;
                }
                // White space past the cut takes no room: a later, longer fill writes it as one space.
                pendingSpace_ = true;
                ++position_;
                continue;
            }
            if (pendingSpace_) {
                out[length_++] = u' ';
                pendingSpace_ = false;
            }
            out[length_++] = QChar(c);
            ++position_;
        }
        trimEnd();
        return false;
    }

    QStringView text() const { return QStringView(out_).first(length_); }

    // The normalised text, a null string when it is empty; the normaliser is spent.
    QString take()
    {
        if (length_ == 0) {
            return {};
        }
        out_.truncate(length_);
        return std::move(out_);
    }

private:
    void trimEnd()
    {
        while (length_ > 0 && charclass::isSpaceOrLineBreak(out_.at(length_ - 1).unicode())) {
            --length_;
        }
    }

    QStringView text_;
    QString out_;  // its first length_ units are the output
    qsizetype length_ = 0;
    qsizetype position_ = 0;
    bool pendingSpace_ = false;
};

}  // namespace

namespace detail {

QString decodeHTMLEntities(const QString& input)
{
    const QStringView text(input);
    qsizetype i = text.indexOf(u'&');
    if (i < 0) {
        return input;
    }
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (; i >= 0; i = text.indexOf(u'&', i)) {
        const bool numeric = i + 1 < text.size() && text[i + 1] == u'#';
        const CharacterReference reference
            = numeric ? readNumericReference(text, i) : readNamedReference(text, i);
        if (reference.length == 0) {
            ++i;  // an "&" that starts no reference is text
            continue;
        }
        out.append(text.sliced(copied, i - copied));
        out.append(reference.text);
        i += reference.length;
        copied = i;
    }
    out.append(text.sliced(copied));
    return out;
}

}  // namespace detail

QString stripHTMLToText(const QString& html)
{
    QString text = removeInvisibleElements(html);
    text = replaceTags(text, TagRule::blockTags, u'\n');
    text = replaceTags(text, TagRule::anyTag, u' ');
    return detail::decodeHTMLEntities(text);
}

QString makeSnippet(const QString& text, int maxLength)
{
    maxLength = std::max(maxLength, 0);
    SnippetNormalizer normalizer(text);
    // The first window holds one unit more than the snippet shows: enough where each character is a
    // cluster of its own, as in most mail. It grows when clusters of several units fill it.
    qsizetype window = qsizetype(maxLength) + 1;
    for (;;) {
        const bool moreFollows = normalizer.fill(window);
        const QStringView normalized = normalizer.text();
        if (!moreFollows && normalized.size() <= maxLength) {
            return normalizer.take();
        }
        // A boundary found before the end of the window stands in the whole text too: the cluster
        // rules look only at the characters before a position and the one after it.
        if (const std::optional<qsizetype> cut = endOfClusters(normalized, maxLength)) {
            QStringView head = normalized.first(*cut);
            while (!head.isEmpty() && charclass::isSpaceOrTab(head.back().unicode())) {
                head.chop(1);
            }
            return head.toString() + QChar(u'\u2026');
        }
        if (!moreFollows) {
            return normalizer.take();  // the whole text has at most maxLength clusters
        }
        window *= 2;
    }
}

}  // namespace kaplo::MIMEEngine
