// Charsets, quoted-printable, base64 and RFC 2047 encoded words.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "MIME/MIMEText_p.h"

#include <QStringDecoder>
#include <QSysInfo>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace kaplo::MIMEEngine {

namespace {

enum class Encoding { utf8, ascii, latin1, other };

// The label as a charset lookup reads it: quotes and white space around it removed, lower case.
QString normalizedCharsetLabel(const QString& label)
{
    const auto isPadding = [](char16_t c) {
        return c == u'"' || c == u'\'' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    return mimetext::trimmedView(QStringView(label), isPadding).toString().toLower();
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

struct CharsetChoice {
    Encoding encoding = Encoding::utf8;
    QByteArray iconvName;  // for Encoding::other
};

CharsetChoice chooseCharset(const QString& normalizedLabel)
{
    const QString& l = normalizedLabel;
    if (l.isEmpty() || l == u"utf-8" || l == u"utf8") {
        return { Encoding::utf8, {} };
    }
    if (l == u"us-ascii" || l == u"ascii") {
        return { Encoding::ascii, {} };
    }
    if (l == u"iso-8859-1" || l == u"latin1" || l == u"latin-1") {
        return { Encoding::latin1, {} };
    }
    if (l == u"windows-1252" || l == u"cp1252") {
        return { Encoding::other, "WINDOWS-1252" };
    }
    // A bare "utf-16" label means little-endian here, whatever a byte-order mark says.
    if (l == u"utf-16" || l == u"utf-16le") {
        return { Encoding::other, "UTF-16LE" };
    }
    if (l == u"utf-16be") {
        return { Encoding::other, "UTF-16BE" };
    }
    if (!isPlainCharsetName(l)) {
        return { Encoding::utf8, {} };
    }
    return { Encoding::other, l.toLatin1() };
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

std::optional<QString> convertWithIconv(const QByteArray& charsetName, QByteArrayView bytes)
{
    thread_local ConverterCache cache;
    const iconv_t handle = cache.converter(charsetName);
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
        char* output = reinterpret_cast<char*>(text.data()) + written;
        const size_t capacity = static_cast<size_t>(text.size()) * 2;
        size_t outputLeft = capacity - written;
        const size_t result = flushing ? iconv(handle, nullptr, nullptr, &output, &outputLeft)
                                       : iconv(handle, &input, &inputLeft, &output, &outputLeft);
        written = capacity - outputLeft;
        if (result != static_cast<size_t>(-1)) {
            if (flushing) {
                break;
            }
            flushing = true;  // stateful charsets may still owe their final characters
            continue;
        }
        if (errno != E2BIG) {
            return std::nullopt;  // an invalid or incomplete sequence
        }
        text.resize(text.size() * 2);
    }
    text.resize(static_cast<qsizetype>(written / 2));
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

constexpr std::array<signed char, 256> makeBase64Table()
{
    std::array<signed char, 256> table {};
    for (auto& value : table) {
        value = -1;
    }
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uchar>(alphabet[i])] = static_cast<signed char>(i);
    }
    return table;
}

constexpr auto base64Table = makeBase64Table();

struct EncodedWord {
    qsizetype start = 0;
    qsizetype end = 0;
    QStringView charset;
    char16_t encoding = 0;
    QStringView payload;
};

// The next "=?charset?B|Q?payload?=" at or after the position, found the way a leftmost regular
// expression search finds it.
std::optional<EncodedWord> findEncodedWord(QStringView value, qsizetype from)
{
    for (qsizetype start = value.indexOf(u"=?", from); start >= 0; start = value.indexOf(u"=?", start + 1)) {
        const qsizetype charsetStart = start + 2;
        const qsizetype charsetEnd = value.indexOf(u'?', charsetStart);
        if (charsetEnd <= charsetStart || charsetEnd + 2 >= value.size()) {
            continue;
        }
        const char16_t encoding = value[charsetEnd + 1].unicode();
        const bool knownEncoding
            = encoding == u'B' || encoding == u'b' || encoding == u'Q' || encoding == u'q';
        if (!knownEncoding || value[charsetEnd + 2] != u'?') {
            continue;
        }
        const qsizetype payloadStart = charsetEnd + 3;
        const qsizetype payloadEnd = value.indexOf(u'?', payloadStart);
        if (payloadEnd < 0 || payloadEnd + 1 >= value.size() || value[payloadEnd + 1] != u'=') {
            continue;
        }
        return EncodedWord { start, payloadEnd + 2, value.sliced(charsetStart, charsetEnd - charsetStart),
            encoding, value.sliced(payloadStart, payloadEnd - payloadStart) };
    }
    return std::nullopt;
}

// The decoded text of one encoded word, or none when its base64 payload is unreadable.
std::optional<QString> decodeEncodedWord(const EncodedWord& word)
{
    const QString charset = word.charset.toString();
    if (word.encoding == u'B' || word.encoding == u'b') {
        QByteArray payload = word.payload.toUtf8();
        while (payload.size() % 4 != 0) {
            payload.append('=');
        }
        const detail::Base64Result decoded = detail::decodeBase64(payload);
        if (!decoded.complete) {
            return std::nullopt;
        }
        return decodeBytes(decoded.bytes, charset);
    }
    QString payload = word.payload.toString();
    payload.replace(u'_', u' ');
    return detail::decodeBytesView(detail::decodeQuotedPrintableView(payload.toUtf8()), charset);
}

}  // namespace

namespace detail {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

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
    const CharsetChoice choice = chooseCharset(normalizedCharsetLabel(charset));
    switch (choice.encoding) {
    case Encoding::utf8:
        return decodeUtf8Strictly(bytes);
    case Encoding::ascii:
        for (const char byte : bytes) {
            if (static_cast<uchar>(byte) >= 0x80) {
                return std::nullopt;
            }
        }
        return QString::fromLatin1(bytes);
    case Encoding::latin1:
        return QString::fromLatin1(bytes);
    case Encoding::other:
        return convertWithIconv(choice.iconvName, bytes);
    }
    return std::nullopt;
}

QString decodeBytesView(QByteArrayView bytes, const QString& charset)
{
    if (auto text = decodeStrictly(bytes, charset)) {
        return *std::move(text);
    }
    if (auto text = decodeUtf8Strictly(bytes)) {
        return *std::move(text);
    }
    return QString::fromUtf8(bytes);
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

Base64Result decodeBase64(QByteArrayView text)
{
    Base64Result result;
    result.bytes.resize(text.size() / 4 * 3 + 3);
    char* out = result.bytes.data();
    quint32 accumulator = 0;
    int pending = 0;
    const auto flushGroup = [&] {
        if (pending == 1) {
            result.complete = false;
        } else if (pending == 2) {
            *out++ = static_cast<char>(accumulator >> 4);
        } else if (pending == 3) {
            *out++ = static_cast<char>(accumulator >> 10);
            *out++ = static_cast<char>(accumulator >> 2);
        }
        accumulator = 0;
        pending = 0;
    };
    const auto* in = reinterpret_cast<const uchar*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Whole groups of four alphabet characters, the bulk of any encoded body, go at once.
        while (pending == 0 && i + 4 <= n) {
            const int a = base64Table[in[i]];
            const int b = base64Table[in[i + 1]];
            const int c = base64Table[in[i + 2]];
            const int d = base64Table[in[i + 3]];
            if ((a | b | c | d) < 0) {
                break;
            }
            const auto group = static_cast<quint32>((a << 18) | (b << 12) | (c << 6) | d);
            *out++ = static_cast<char>(group >> 16);
            *out++ = static_cast<char>(group >> 8);
            *out++ = static_cast<char>(group);
            i += 4;
        }
        if (i >= n) {
            break;
        }
        const uchar c = in[i];
        const signed char value = base64Table[c];
        if (value >= 0) {
            accumulator = (accumulator << 6) | static_cast<quint32>(value);
            if (++pending == 4) {
                *out++ = static_cast<char>(accumulator >> 16);
                *out++ = static_cast<char>(accumulator >> 8);
                *out++ = static_cast<char>(accumulator);
                accumulator = 0;
                pending = 0;
            }
        } else if (c == '=') {
            flushGroup();
        }
    }
    flushGroup();
    result.bytes.resize(out - result.bytes.constData());
    return result;
}

QByteArray decodeQuotedPrintableView(QByteArrayView bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    char* o = out.data();
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const char* equals = static_cast<const char*>(memchr(data + i, '=', static_cast<size_t>(n - i)));
        const qsizetype stop = equals ? equals - data : n;
        memcpy(o, data + i, static_cast<size_t>(stop - i));
        o += stop - i;
        i = stop;
        if (i >= n) {
            break;
        }
        if (i + 2 < n && data[i + 1] == '\r' && data[i + 2] == '\n') {
            i += 3;
        } else if (i + 1 < n && data[i + 1] == '\n') {
            i += 2;
        } else {
            const int high = i + 2 < n ? hexValue(static_cast<uchar>(data[i + 1])) : -1;
            const int low = i + 2 < n ? hexValue(static_cast<uchar>(data[i + 2])) : -1;
            if (high >= 0 && low >= 0) {
                *o++ = static_cast<char>(high * 16 + low);
                i += 3;
            } else {
                *o++ = '=';
                i += 1;
            }
        }
    }
    out.resize(o - out.constData());
    return out;
}

std::optional<QByteArray> percentDecode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        bytes.append(text.sliced(runStart, i - runStart).toUtf8());
        const int high = i + 2 < text.size() ? hexValue(text[i + 1].unicode()) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2].unicode()) : -1;
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
        runStart = i + 1;
    }
    bytes.append(text.sliced(runStart).toUtf8());
    return bytes;
}

}  // namespace detail

QString decodeBytes(const QByteArray& bytes, const QString& charset)
{
    return detail::decodeBytesView(bytes, charset);
}

QByteArray decodeQuotedPrintable(const QByteArray& bytes)
{
    return detail::decodeQuotedPrintableView(bytes);
}

QString decodeRFC2047(const QString& value)
{
    if (!value.contains(u"=?")) {
        return value;
    }
    const QStringView view(value);
    std::optional<EncodedWord> word = findEncodedWord(view, 0);
    if (!word) {
        return value;
    }
    QString result;
    result.reserve(value.size());
    qsizetype cursor = 0;
    bool first = true;
    while (word) {
        if (cursor < word->start) {
            const QStringView gap = view.sliced(cursor, word->start - cursor);
            if (first || !mimetext::trimmedView(gap, mimetext::isSpaceOrLineBreak).isEmpty()) {
                result.append(gap);
            }
        }
        if (std::optional<QString> decoded = decodeEncodedWord(*word)) {
            result.append(*decoded);
        } else {
            result.append(view.sliced(word->start, word->end - word->start));
        }
        cursor = word->end;
        first = false;
        word = findEncodedWord(view, cursor);
    }
    result.append(view.sliced(cursor));
    return result;
}

}  // namespace kaplo::MIMEEngine
