// Bytes to text by MIME charset label.
//
// Labels go through one table first, so that the names mail really carries reach the decoder that
// reads what senders write under them: the labels of the WHATWG Encoding Standard with its superset
// decoders (a "gb2312" part is read as GB18030, "ks_c_5601-1987" and "euc-kr" as code page 949,
// "shift_jis" as code page 932), plus UTF-7 and HZ. Labels outside the table go to iconv as written.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "Models/CharacterClasses.h"

#include <QHash>
#include <QStringDecoder>
#include <QSysInfo>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace kaplo::MIMEEngine {

namespace {

enum class Decoder { utf8, ascii, latin1, windows1252, iconv, iso2022jp, hz };

struct CharsetChoice {
    Decoder decoder = Decoder::utf8;
    QByteArray iconvName;  // for Decoder::iconv
    // Two bytes make most characters: a bad pair is replaced as one character.
    bool doubleByte = false;
    // Seven-bit text with shift sequences is always valid UTF-8, so reading it as UTF-8 gains nothing.
    bool sevenBit = false;
};

enum class InvalidBytes { fail, replace };

constexpr char16_t replacementCharacter = 0xFFFD;

// The label as a charset lookup reads it: quotes and white space around it removed, lower case.
QString normalizedCharsetLabel(const QString& label)
{
    const auto isPadding = [](char16_t c) {
        return c == u'"' || c == u'\'' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    return detail::toLowerCase(charclass::trimmedView(QStringView(label), isPadding));
}

// iconv names a charset by a plain name; anything else (a "//TRANSLIT" suffix, control bytes) must
// not reach iconv_open from a message.
bool isPlainCharsetName(const QString& label)
{
    constexpr qsizetype maxLength = 40;
    if (label.isEmpty() || label.size() > maxLength) {
        return false;
    }
    for (const QChar c : label) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_'
            || u == u'.' || u == u':' || u == u'(' || u == u')' || u == u'+';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

struct LabelGroup {
    std::initializer_list<const char16_t*> labels;
    CharsetChoice choice;
};

CharsetChoice builtIn(Decoder decoder, bool sevenBit = false)
{
    return { decoder, {}, false, sevenBit };
}

CharsetChoice viaIconv(const char* name)
{
    return { Decoder::iconv, name, false, false };
}

CharsetChoice doubleByteViaIconv(const char* name)
{
    return { Decoder::iconv, name, true, false };
}

CharsetChoice sevenBitViaIconv(const char* name)
{
    return { Decoder::iconv, name, false, true };
}

// Every label the table knows, lower case, to the decoder that reads it.
QHash<QString, CharsetChoice> makeLabelTable()
{
    const std::initializer_list<LabelGroup> groups = {
        { { u"", u"utf-8", u"utf8", u"unicode-1-1-utf-8", u"unicode11utf8", u"unicode20utf8",
              u"x-unicode20utf8" },
            builtIn(Decoder::utf8) },
        { { u"us-ascii", u"ascii", u"ansi_x3.4-1968" }, builtIn(Decoder::ascii) },
        { { u"iso-8859-1", u"latin1", u"latin-1", u"cp819", u"csisolatin1", u"ibm819", u"iso-ir-100",
              u"iso8859-1", u"iso88591", u"iso_8859-1", u"iso_8859-1:1987", u"l1" },
            builtIn(Decoder::latin1) },
        { { u"windows-1252", u"cp1252", u"x-cp1252" }, builtIn(Decoder::windows1252) },
        // A bare "utf-16" label means little-endian here, whatever a byte-order mark says.
        { { u"utf-16", u"utf-16le", u"csunicode", u"iso-10646-ucs-2", u"ucs-2", u"unicode", u"unicodefeff" },
            viaIconv("UTF-16LE") },
        { { u"utf-16be", u"unicodefffe" }, viaIconv("UTF-16BE") },
        { { u"utf-7", u"utf7", u"csutf7", u"unicode-1-1-utf-7", u"csunicode11utf7" },
            sevenBitViaIconv("UTF-7") },
        { { u"866", u"cp866", u"csibm866", u"ibm866" }, viaIconv("IBM866") },
        { { u"csisolatin2", u"iso-8859-2", u"iso-ir-101", u"iso8859-2", u"iso88592", u"iso_8859-2",
              u"iso_8859-2:1987", u"l2", u"latin2" },
            viaIconv("ISO-8859-2") },
        { { u"csisolatin3", u"iso-8859-3", u"iso-ir-109", u"iso8859-3", u"iso88593", u"iso_8859-3",
              u"iso_8859-3:1988", u"l3", u"latin3" },
            viaIconv("ISO-8859-3") },
        { { u"csisolatin4", u"iso-8859-4", u"iso-ir-110", u"iso8859-4", u"iso88594", u"iso_8859-4",
              u"iso_8859-4:1988", u"l4", u"latin4" },
            viaIconv("ISO-8859-4") },
        { { u"csisolatincyrillic", u"cyrillic", u"iso-8859-5", u"iso-ir-144", u"iso8859-5", u"iso88595",
              u"iso_8859-5", u"iso_8859-5:1988" },
            viaIconv("ISO-8859-5") },
        { { u"arabic", u"asmo-708", u"csiso88596e", u"csiso88596i", u"csisolatinarabic", u"ecma-114",
              u"iso-8859-6", u"iso-8859-6-e", u"iso-8859-6-i", u"iso-ir-127", u"iso8859-6", u"iso88596",
              u"iso_8859-6", u"iso_8859-6:1987" },
            viaIconv("ISO-8859-6") },
        { { u"csisolatingreek", u"ecma-118", u"elot_928", u"greek", u"greek8", u"iso-8859-7", u"iso-ir-126",
              u"iso8859-7", u"iso88597", u"iso_8859-7", u"iso_8859-7:1987", u"sun_eu_greek" },
            viaIconv("ISO-8859-7") },
        // Visual and logical Hebrew differ in the order of the characters, not in their bytes.
        { { u"csiso88598e", u"csisolatinhebrew", u"hebrew", u"iso-8859-8", u"iso-8859-8-e", u"iso-ir-138",
              u"iso8859-8", u"iso88598", u"iso_8859-8", u"iso_8859-8:1988", u"visual", u"csiso88598i",
              u"iso-8859-8-i", u"logical" },
            viaIconv("ISO-8859-8") },
        { { u"csisolatin6", u"iso-8859-10", u"iso-ir-157", u"iso8859-10", u"iso885910", u"l6", u"latin6" },
            viaIconv("ISO-8859-10") },
        { { u"iso-8859-13", u"iso8859-13", u"iso885913" }, viaIconv("ISO-8859-13") },
        { { u"iso-8859-14", u"iso8859-14", u"iso885914" }, viaIconv("ISO-8859-14") },
        { { u"csisolatin9", u"iso-8859-15", u"iso8859-15", u"iso885915", u"iso_8859-15", u"l9" },
            viaIconv("ISO-8859-15") },
        { { u"iso-8859-16" }, viaIconv("ISO-8859-16") },
        { { u"cskoi8r", u"koi", u"koi8", u"koi8-r", u"koi8_r" }, viaIconv("KOI8-R") },
        { { u"koi8-ru", u"koi8-u" }, viaIconv("KOI8-U") },
        { { u"csmacintosh", u"mac", u"macintosh", u"x-mac-roman" }, viaIconv("MACINTOSH") },
        { { u"x-mac-cyrillic", u"x-mac-ukrainian" }, viaIconv("MAC-CYRILLIC") },
        { { u"dos-874", u"iso-8859-11", u"iso8859-11", u"iso885911", u"tis-620", u"windows-874" },
            viaIconv("CP874") },
        { { u"cp1250", u"windows-1250", u"x-cp1250" }, viaIconv("CP1250") },
        { { u"cp1251", u"windows-1251", u"x-cp1251" }, viaIconv("CP1251") },
        { { u"cp1253", u"windows-1253", u"x-cp1253" }, viaIconv("CP1253") },
        { { u"cp1254", u"csisolatin5", u"iso-8859-9", u"iso-ir-148", u"iso8859-9", u"iso88599", u"iso_8859-9",
              u"iso_8859-9:1989", u"l5", u"latin5", u"windows-1254", u"x-cp1254" },
            viaIconv("CP1254") },
        { { u"cp1255", u"windows-1255", u"x-cp1255" }, viaIconv("CP1255") },
        { { u"cp1256", u"windows-1256", u"x-cp1256" }, viaIconv("CP1256") },
        { { u"cp1257", u"windows-1257", u"x-cp1257" }, viaIconv("CP1257") },
        { { u"cp1258", u"windows-1258", u"x-cp1258" }, viaIconv("CP1258") },
        { { u"chinese", u"csgb2312", u"csiso58gb231280", u"gb2312", u"gb_2312", u"gb_2312-80", u"gbk",
              u"iso-ir-58", u"x-gbk", u"gb18030" },
            doubleByteViaIconv("GB18030") },
        { { u"big5", u"big5-hkscs", u"cn-big5", u"csbig5", u"x-x-big5" }, doubleByteViaIconv("BIG5-HKSCS") },
        { { u"cseucpkdfmtjapanese", u"euc-jp", u"x-euc-jp" }, doubleByteViaIconv("EUC-JP-MS") },
        { { u"csshiftjis", u"ms932", u"ms_kanji", u"shift-jis", u"shift_jis", u"sjis", u"windows-31j",
              u"x-sjis" },
            doubleByteViaIconv("CP932") },
        { { u"cseuckr", u"csksc56011987", u"euc-kr", u"iso-ir-149", u"korean", u"ks_c_5601-1987",
              u"ks_c_5601-1989", u"ksc5601", u"ksc_5601", u"windows-949" },
            doubleByteViaIconv("CP949") },
        { { u"csiso2022jp", u"iso-2022-jp" }, builtIn(Decoder::iso2022jp, true) },
        { { u"hz-gb-2312", u"hz" }, builtIn(Decoder::hz, true) },
        // The web refuses these seven-bit encodings; mail still carries them.
        { { u"csiso2022kr", u"iso-2022-kr" }, sevenBitViaIconv("ISO-2022-KR") },
        { { u"iso-2022-cn" }, sevenBitViaIconv("ISO-2022-CN") },
        { { u"iso-2022-cn-ext" }, sevenBitViaIconv("ISO-2022-CN-EXT") },
    };
    QHash<QString, CharsetChoice> table;
    for (const LabelGroup& group : groups) {
        for (const char16_t* label : group.labels) {
            table.insert(QString::fromUtf16(label), group.choice);
        }
    }
    return table;
}

CharsetChoice chooseCharset(const QString& normalizedLabel)
{
    static const QHash<QString, CharsetChoice> table = makeLabelTable();
    const auto known = table.constFind(normalizedLabel);
    if (known != table.constEnd()) {
        return *known;
    }
    if (!isPlainCharsetName(normalizedLabel)) {
        return builtIn(Decoder::utf8);
    }
    return viaIconv(normalizedLabel.toLatin1().constData());
}

// Opening a converter costs a module lookup; each thread keeps the few it has used. Names iconv does
// not know are remembered too, as a null handle.
class ConverterCache {
public:
    ConverterCache() = default;
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    ~ConverterCache()
    {
        for (const Entry& entry : entries_) {
            if (entry.handle != invalidHandle()) {
                iconv_close(entry.handle);
            }
        }
    }

    // The converter from the named charset to UTF-16 in host order, or the invalid handle.
    iconv_t converter(const QByteArray& name)
    {
        for (const Entry& entry : entries_) {
            if (entry.name == name) {
                return entry.handle;
            }
        }
        const char* target = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
        const iconv_t handle = iconv_open(target, name.constData());
        constexpr qsizetype maxEntries = 32;
        if (entries_.size() >= maxEntries) {
            const Entry& oldest = entries_.front();
            if (oldest.handle != invalidHandle()) {
                iconv_close(oldest.handle);
            }
            entries_.removeFirst();
        }
        entries_.append({ name, handle });
        return handle;
    }

    static iconv_t invalidHandle() { return reinterpret_cast<iconv_t>(-1); }

private:
    struct Entry {
        QByteArray name;
        iconv_t handle;
    };
    QList<Entry> entries_;
};

// How many bytes a replacement character stands for when iconv stops at the byte at `at`: a lead
// byte of a two-byte charset takes a non-ASCII byte after it along, so that a bad pair becomes one
// character and the text after it stays in step; an ASCII byte after it is read again.
qsizetype invalidSequenceLength(const CharsetChoice& choice, QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<uchar>(bytes[at]);
    const bool pair = choice.doubleByte && lead >= 0x81 && lead <= 0xFE && at + 1 < bytes.size()
        && static_cast<uchar>(bytes[at + 1]) >= 0x80;
    return pair ? 2 : 1;
}

// None when the charset is unknown to iconv, or when a sequence is invalid and invalid bytes fail.
std::optional<QString> convertWithIconv(
    const CharsetChoice& choice, QByteArrayView bytes, InvalidBytes invalid)
{
    thread_local ConverterCache cache;
    const iconv_t handle = cache.converter(choice.iconvName);
    if (handle == ConverterCache::invalidHandle()) {
        return std::nullopt;
    }
    iconv(handle, nullptr, nullptr, nullptr, nullptr);

    QString text(bytes.size() + 8, Qt::Uninitialized);
    char* input = const_cast<char*>(bytes.data());
    size_t inputLeft = static_cast<size_t>(bytes.size());
    size_t written = 0;
    bool flushing = false;
    for (;;) {
        const size_t capacity = static_cast<size_t>(text.size()) * 2;
        if (capacity - written < 2 * sizeof(char16_t)) {
            text.resize(text.size() * 2);
            continue;
        }
        char* output = reinterpret_cast<char*>(text.data()) + written;
        size_t outputLeft = capacity - written;
        const size_t result = flushing ? iconv(handle, nullptr, nullptr, &output, &outputLeft)
                                       : iconv(handle, &input, &inputLeft, &output, &outputLeft);
        const int error = errno;
        written = capacity - outputLeft;
        if (result != static_cast<size_t>(-1)) {
            if (flushing) {
                break;
            }
            flushing = true;  // stateful charsets may still owe their final characters
            continue;
        }
        if (error == E2BIG) {
            text.resize(text.size() * 2);
            continue;
        }
        // An invalid sequence, or one cut off at the end (EINVAL).
        const qsizetype at = input - bytes.data();
        const bool atBadInput = (error == EILSEQ || error == EINVAL) && at < bytes.size();
        if (invalid == InvalidBytes::fail || !atBadInput) {
            return std::nullopt;
        }
        text[static_cast<qsizetype>(written / 2)] = QChar(replacementCharacter);
        written += sizeof(char16_t);
        const auto skipped = static_cast<size_t>(
            error == EINVAL ? bytes.size() - at : invalidSequenceLength(choice, bytes, at));
        input += skipped;
        inputLeft -= skipped;
    }
    text.resize(static_cast<qsizetype>(written / 2));
    return text;
}

// Reads one run of two-byte characters; when a pair in it is invalid, the run is read pair by pair so
// that only the bad pair is replaced.
bool appendDoubleByteRun(QString& text, QByteArrayView run, const CharsetChoice& choice, InvalidBytes invalid)
{
    if (run.isEmpty()) {
        return true;
    }
    if (auto decoded = convertWithIconv(choice, run, InvalidBytes::fail)) {
        text.append(*decoded);
        return true;
    }
    if (invalid == InvalidBytes::fail) {
        return false;
    }
    for (qsizetype i = 0; i + 1 < run.size(); i += 2) {
        const std::optional<QString> pair = convertWithIconv(choice, run.sliced(i, 2), InvalidBytes::fail);
        text.append(pair ? *pair : QString(QChar(replacementCharacter)));
    }
    return true;
}

// A JIS X 0208 row and cell (both 0x21 to 0x7E) as the Shift_JIS pair code page 932 reads: the vendor
// rows (NEC symbols, IBM kanji) of ISO-2022-JP mail are only in that table.
std::array<char, 2> shiftJISPair(uchar row, uchar cell)
{
    const int lead = ((row - 0x21) >> 1) + 0x81;
    int trail = 0;
    if (row % 2 == 1) {
        trail = cell + 0x1F;
        if (trail >= 0x7F) {
            ++trail;
        }
    } else {
        trail = cell + 0x7E;
    }
    return { static_cast<char>(lead > 0x9F ? lead + 0x40 : lead), static_cast<char>(trail) };
}

// ISO-2022-JP (RFC 1468) with the JIS X 0201 Roman and katakana sets and the vendor extensions of the
// two-byte set, as the Encoding Standard reads it. None when invalid bytes fail and one occurs.
std::optional<QString> decodeISO2022JP(QByteArrayView bytes, InvalidBytes invalid)
{
    enum class Set { ascii, roman, katakana, jis0208 };
    static const CharsetChoice shiftJIS = doubleByteViaIconv("CP932");
    QString text;
    text.reserve(bytes.size());
    QByteArray run;
    Set set = Set::ascii;
    const auto flushRun = [&] {
        const bool ok = appendDoubleByteRun(text, run, shiftJIS, invalid);
        run.clear();
        return ok;
    };
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar byte = data[i];
        if (byte == 0x1B && i + 2 < n) {
            const uchar first = data[i + 1];
            const uchar second = data[i + 2];
            std::optional<Set> next;
            if (first == '(' && second == 'B') {
                next = Set::ascii;
            } else if (first == '(' && second == 'J') {
                next = Set::roman;
            } else if (first == '(' && second == 'I') {
                next = Set::katakana;
            } else if (first == '$' && (second == '@' || second == 'B')) {
                next = Set::jis0208;
            }
            if (next) {
                if (!flushRun()) {
                    return std::nullopt;
                }
                set = *next;
                i += 2;
                continue;
            }
        }
        const bool pairInSet = set == Set::jis0208 && byte >= 0x21 && byte <= 0x7E && i + 1 < n
            && data[i + 1] >= 0x21 && data[i + 1] <= 0x7E;
        if (pairInSet) {
            const std::array<char, 2> pair = shiftJISPair(byte, data[i + 1]);
            run.append(pair.data(), 2);
            ++i;
            continue;
        }
        if (!flushRun()) {
            return std::nullopt;
        }
        // Line breaks and other controls stand for themselves in every set.
        const bool valid = byte < 0x21
            ? byte != 0x1B && byte != 0x0E && byte != 0x0F
            : byte < 0x80 && set != Set::jis0208 && (set != Set::katakana || byte <= 0x5F);
        if (!valid) {
            if (invalid == InvalidBytes::fail) {
                return std::nullopt;
            }
            text.append(QChar(replacementCharacter));
        } else if (byte < 0x21 || set == Set::ascii) {
            text.append(QChar(byte));
        } else if (set == Set::roman) {
            text.append(QChar(byte == 0x5C ? u'\u00A5' : byte == 0x7E ? u'\u203E' : char16_t(byte)));
        } else {
            text.append(QChar(char16_t(0xFF61 + byte - 0x21)));
        }
    }
    if (!flushRun()) {
        return std::nullopt;
    }
    return text;
}

// HZ (RFC 1843): ASCII, with GB 2312 between "~{" and "~}" written as pairs of seven-bit bytes.
std::optional<QString> decodeHZ(QByteArrayView bytes, InvalidBytes invalid)
{
    static const CharsetChoice gb = doubleByteViaIconv("GB18030");
    QString text;
    text.reserve(bytes.size());
    QByteArray run;
    bool inGB = false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar byte = data[i];
        if (byte == '~' && i + 1 < n) {
            const uchar next = data[i + 1];
            const bool shift = inGB ? next == '}' : next == '{';
            const bool lineContinuation = next == '\n';
            if (shift || lineContinuation || (!inGB && next == '~')) {
                if (!appendDoubleByteRun(text, run, gb, invalid)) {
                    return std::nullopt;
                }
                run.clear();
                if (shift) {
                    inGB = !inGB;
                } else if (next == '~') {
                    text.append(u'~');
                }
                ++i;
                continue;
            }
        }
        if (inGB && byte >= 0x21 && byte <= 0x7E && i + 1 < n && data[i + 1] >= 0x21 && data[i + 1] <= 0x7E) {
            run.append(static_cast<char>(byte | 0x80));
            run.append(static_cast<char>(data[i + 1] | 0x80));
            ++i;
            continue;
        }
        if (!appendDoubleByteRun(text, run, gb, invalid)) {
            return std::nullopt;
        }
        run.clear();
        const bool valid = byte < 0x80 && (byte < 0x21 || !inGB) && byte != '~';
        if (!valid) {
            if (invalid == InvalidBytes::fail) {
                return std::nullopt;
            }
            text.append(QChar(replacementCharacter));
            continue;
        }
        text.append(QChar(byte));
    }
    if (!appendDoubleByteRun(text, run, gb, invalid)) {
        return std::nullopt;
    }
    return text;
}

constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char16_t windows1252Character(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        return windows1252High[byte - 0x80];
    }
    return byte;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(windows1252Character(static_cast<uchar>(byte)));
    }
    return text;
}

QString decodeASCII(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80) {
            c = QChar(replacementCharacter);
        }
    }
    return text;
}

bool isASCII(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (static_cast<uchar>(byte) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The text in the chosen charset; none when the charset is unknown, or when the bytes are invalid in
// it and invalid bytes fail. Replacing never fails for a charset that is known.
std::optional<QString> decodeWith(const CharsetChoice& choice, QByteArrayView bytes, InvalidBytes invalid)
{
    switch (choice.decoder) {
    case Decoder::utf8:
        return invalid == InvalidBytes::fail ? detail::decodeUtf8Strictly(bytes) : QString::fromUtf8(bytes);
    case Decoder::ascii:
        if (invalid == InvalidBytes::fail && !isASCII(bytes)) {
            return std::nullopt;
        }
        return decodeASCII(bytes);
    case Decoder::latin1:
        return QString::fromLatin1(bytes);
    case Decoder::windows1252:
        return decodeWindows1252(bytes);
    case Decoder::iconv:
        return convertWithIconv(choice, bytes, invalid);
    case Decoder::iso2022jp:
        return decodeISO2022JP(bytes, invalid);
    case Decoder::hz:
        return decodeHZ(bytes, invalid);
    }
    return std::nullopt;
}

// Length of the well-formed UTF-8 sequence at the start of the bytes, or 0.
qsizetype utf8SequenceLength(const uchar* p, qsizetype remaining)
{
    const uchar lead = p[0];
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (remaining < length) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

namespace detail {

std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> decodeStrictly(QByteArrayView bytes, const QString& charset)
{
    return decodeWith(chooseCharset(normalizedCharsetLabel(charset)), bytes, InvalidBytes::fail);
}

QString decodeBytesView(QByteArrayView bytes, const QString& charset)
{
    const CharsetChoice choice = chooseCharset(normalizedCharsetLabel(charset));
    if (auto text = decodeWith(choice, bytes, InvalidBytes::fail)) {
        return *std::move(text);
    }
    if (!choice.sevenBit) {
        if (auto text = decodeUtf8Strictly(bytes)) {
            return *std::move(text);
        }
    }
    if (auto text = decodeWith(choice, bytes, InvalidBytes::replace)) {
        return *std::move(text);
    }
    return QString::fromUtf8(bytes);  // a label iconv does not know, or a converter that failed
}

QString decodeHeaderBlock(QByteArrayView bytes)
{
    if (auto text = decodeUtf8Strictly(bytes)) {
        return *std::move(text);
    }
    QString text;
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceLength(data + i, bytes.size() - i);
        if (length > 0) {
            i += length;
            continue;
        }
        text.append(QString::fromUtf8(bytes.sliced(runStart, i - runStart)));
        text.append(QChar(windows1252Character(data[i])));
        ++i;
        runStart = i;
    }
    text.append(QString::fromUtf8(bytes.sliced(runStart)));
    return text;
}

}  // namespace detail

}  // namespace kaplo::MIMEEngine
