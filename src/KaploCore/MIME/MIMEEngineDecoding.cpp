// Quoted-printable, base64, percent escapes and RFC 2047 encoded words.

#include "MIME/MIMEEngine.h"
#include "MIME/MIMEEngine_p.h"
#include "Models/CharacterClasses.h"

#include <array>
#include <cstring>

namespace kaplo::MIMEEngine {

namespace {

// Maps each byte to its six-bit value, or to -1 when it is outside the alphabet. The element type
// is explicitly signed because plain char may be unsigned, which would turn -1 into 255 and break
// the sign tests in decodeBase64.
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

// The views point into the searched string, which must outlive the word. The end lies one past the
// closing "?=", so start to end spans the raw token and the next search can resume at end.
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
    // A rejected candidate moves the search by one character only, so a real word that begins
    // inside a malformed one is still found.
    for (qsizetype start = value.indexOf(u"=?", from); start >= 0; start = value.indexOf(u"=?", start + 1)) {
        const qsizetype charsetStart = start + 2;
        const qsizetype charsetEnd = value.indexOf(u'?', charsetStart);
        // The first test covers both a missing "?" and an empty charset. The second guarantees
        // that the encoding letter and the "?" after it can be indexed.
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
        // The payload ends at the first "?", which must be followed by "=". In "=?utf-8?Q?a=3Fb?="
        // the payload runs from index 10 up to 15 and end is 17. An empty payload is accepted.
        const qsizetype payloadEnd = value.indexOf(u'?', payloadStart);
        if (payloadEnd < 0 || payloadEnd + 1 >= value.size() || value[payloadEnd + 1] != u'=') {
            continue;
        }
        return EncodedWord { start, payloadEnd + 2, value.sliced(charsetStart, charsetEnd - charsetStart),
            encoding, value.sliced(payloadStart, payloadEnd - payloadStart) };
    }
    return std::nullopt;
}

// The bytes one encoded word stands for, or none when its base64 payload is unreadable.
std::optional<QByteArray> encodedWordBytes(const EncodedWord& word)
{
    if (word.encoding == u'B' || word.encoding == u'b') {
        QByteArray payload = word.payload.toUtf8();
        // Padding cannot rescue a lone leftover character: "QUJDR" becomes "QUJDR===", where "R"
        // carries only six bits, so decoding reports it as incomplete.
        while (payload.size() % 4 != 0) {
            payload.append('=');
        }
        detail::Base64Result decoded = detail::decodeBase64(payload);
        if (!decoded.complete) {
            return std::nullopt;
        }
        // A member of a local is not moved implicitly on return, so the explicit move avoids
        // copying the byte array.
        return std::move(decoded.bytes);
    }
    QString payload = word.payload.toString();
    // Underscores must become spaces before the escapes are decoded, so that an escaped underscore
    // survives: "a_b=5Fc" gives "a b_c".
    payload.replace(u'_', u' ');
    return detail::decodeQuotedPrintableView(payload.toUtf8());
}

// Adjacent encoded words in one charset and encoding, read as one: senders split a multibyte
// character across two words, and only their joined bytes spell it.
class EncodedWordRun {
public:
    // False when no run is active, so a word after a flush needs start, not append.
    bool continues(const EncodedWord& word) const
    {
        return active_ && word.charset.compare(charset_, Qt::CaseInsensitive) == 0
            && QChar::toUpper(word.encoding) == QChar::toUpper(encoding_);
    }

    void start(const EncodedWord& word, QByteArray bytes)
    {
        active_ = true;
        charset_ = word.charset;
        encoding_ = word.encoding;
        bytes_ = std::move(bytes);
    }

    void append(const QByteArray& bytes) { bytes_.append(bytes); }

    // Charset decoding waits until here, when the bytes of the run are complete. Calling it again
    // without a new start adds nothing.
    void flushInto(QString& text)
    {
        if (active_) {
            text.append(detail::decodeBytesView(bytes_, charset_.toString()));
            active_ = false;
        }
    }

private:
    bool active_ = false;
    // Borrowed from the header value being decoded, so a run must not outlive that string.
    QStringView charset_;
    char16_t encoding_ = 0;
    QByteArray bytes_;
};

}  // namespace

namespace detail {

// Returns -1 for anything but a hex digit, so callers must test the sign before combining two
// digits.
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

// Lenient decoder: characters outside the alphabet, such as line breaks, are skipped, and "="
// closes a group without ending the input, so data after padding is still decoded. Bytes already
// produced are kept even when complete becomes false.
Base64Result decodeBase64(QByteArrayView text)
{
    Base64Result result;
    // Four characters yield at most three bytes, and the extra three cover a partial group at the
    // end. The raw output pointer depends on this bound, as nothing checks it while writing.
    result.bytes.resize(text.size() / 4 * 3 + 3);
    char* out = result.bytes.data();
    quint32 accumulator = 0;
    int pending = 0;
    // Writes the whole bytes held by a short group. "QQ" leaves 16 * 64 + 16 = 1040, and shifting
    // right by 4 gives 65, the letter A. One leftover character cannot form a byte and marks the
    // result incomplete; with nothing pending, as at a second "=", no output is made.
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
    // Bytes are read as unsigned because they index the table; a negative char would index before
    // its start.
    const auto* in = reinterpret_cast<const uchar*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Whole groups of four alphabet characters, the bulk of any encoded body, go at once.
        while (pending == 0 && i + 4 <= n) {
            const int a = base64Table[in[i]];
            const int b = base64Table[in[i + 1]];
            const int c = base64Table[in[i + 2]];
            const int d = base64Table[in[i + 3]];
            // The combined value is negative if any of the four is -1, so one test covers them
            // all. "QUJD" gives 16, 20, 9 and 3, which pack into 0x414243, the bytes "ABC".
            if ((a | b | c | d) < 0) {
                break;
            }
            const auto group = static_cast<quint32>((a << 18) | (b << 12) | (c << 6) | d);
            *out++ = static_cast<char>(group >> 16);
            *out++ = static_cast<char>(group >> 8);
            *out++ = static_cast<char>(group);
            i += 4;
        }
        // The fast loop may have consumed the last character, so the index must be checked again
        // before the next read.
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
    // Handles input that ends without padding; after proper padding nothing is pending and this
    // does nothing.
    flushGroup();
    result.bytes.resize(out - result.bytes.constData());
    return result;
}

QByteArray decodeQuotedPrintableView(QByteArrayView bytes)
{
    // No branch below writes more bytes than it consumes, so a buffer of the input's size
    // suffices. It starts uninitialized and is cut to the written length at the end.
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
        // "=" before a line break is a soft break, and both are dropped to join the lines. Bare LF
        // is accepted as well as CRLF.
        if (i + 2 < n && data[i + 1] == '\r' && data[i + 2] == '\n') {
            i += 3;
        } else if (i + 1 < n && data[i + 1] == '\n') {
            i += 2;
        } else {
            // An escape that is cut short or not hexadecimal keeps its "=" as text, and decoding
            // resumes at the next character, so malformed input loses nothing.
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

// Returns bytes, not text, because escapes may spell any charset; unescaped stretches are added as
// UTF-8. "a%C3%A9" gives 61 C3 A9. Unlike the quoted-printable decoder, one malformed escape
// rejects the whole input.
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
        // Together with the loop's own increment this passes all three characters of the escape,
        // and the next literal stretch starts right after them.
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
    EncodedWordRun run;
    qsizetype cursor = 0;
    bool first = true;
    while (word) {
        // White space alone between two encoded words is dropped, so that they join.
        const QStringView gap = view.sliced(cursor, word->start - cursor);
        // Text before the first word is kept even if it is only white space, because only a gap
        // between two words may vanish.
        const bool separatesWords
            = first || !charclass::trimmedView(gap, charclass::isSpaceOrLineBreak).isEmpty();
        std::optional<QByteArray> bytes = encodedWordBytes(*word);
        // Joining needs three things: readable bytes, nothing but white space between, and a
        // matching charset and encoding. Thus "=?utf-8?Q?=C3?= =?utf-8?Q?=A9?=" is decoded once
        // from C3 A9 and yields one character.
        if (bytes && !separatesWords && run.continues(*word)) {
            run.append(*bytes);
        } else {
            // The earlier run must be written before the gap and the new word, or the output would
            // be out of order.
            run.flushInto(result);
            if (separatesWords) {
                result.append(gap);
            }
            if (bytes) {
                run.start(*word, *std::move(bytes));
            } else {
                // An unreadable word is copied as written. No run is active after the flush, so
                // the following word starts a new one.
                result.append(view.sliced(word->start, word->end - word->start));
            }
        }
        cursor = word->end;
        first = false;
        word = findEncodedWord(view, cursor);
    }
    // The last run is still held back when the loop ends, and it has to precede the plain text
    // after the final word.
    run.flushInto(result);
    result.append(view.sliced(cursor));
    return result;
}

}  // namespace kaplo::MIMEEngine
