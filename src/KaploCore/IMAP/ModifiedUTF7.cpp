/*
 * Rewrites a mailbox name from left to right, copying plain characters and replacing each encoded
 * run between "&" and "-". A run passes through two stages, base64 digits to bytes and then bytes
 * to UTF-16. Either stage can reject it with nullopt, and the scan then copies that run unchanged
 * and carries on behind it.
 */
#include "IMAP/ModifiedUTF7.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace kaplo::ModifiedUTF7 {

namespace {

int base64DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+')
        return 62;
    if (u == u'/' || u == u',')
        return 63;
    return -1;
}

// Strict base64 of a run padded to a multiple of four: every character in the alphabet ("," standing for
// "/"), at most two padding characters and only at the end.
std::optional<QByteArray> decodeBase64Run(QStringView run)
{
    // A remainder of 1 would need three padding characters: a lone digit carries 6 bits, too few
    // for a byte.
    const qsizetype padding = (4 - run.size() % 4) % 4;
    if (padding > 2)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(run.size() * 3 / 4 + 1);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (const QChar c : run) {
        const int value = base64DigitValue(c);
        if (value < 0)
            return std::nullopt;
        accumulator = (accumulator << 6) | std::uint32_t(value);
        bits += 6;
        // At most 12 bits are pending here, and older ones left in the accumulator are masked off.
        // "AOk" (0, 14, 36) gives 0x00, then 932 >> 2 = 0xE9, which is "é"; the last 2 bits are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((accumulator >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Big-endian UTF-16 with every surrogate paired.
std::optional<QString> decodeUtf16BigEndian(const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        text.append(QChar(char16_t((quint8(bytes[i]) << 8) | quint8(bytes[i + 1]))));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the low half of a pair, which would otherwise be rejected as unpaired on the
        // next turn.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

std::optional<QString> decodeRun(QStringView run)
{
    const auto bytes = decodeBase64Run(run);
    if (!bytes)
        return std::nullopt;
    return decodeUtf16BigEndian(*bytes);
}

}  // namespace

QString decode(const QString& name)
{
    if (!name.contains(u'&'))
        return name;
    QString result;
    result.reserve(name.size());
    qsizetype position = 0;
    while (position < name.size()) {
        const QChar c = name[position];
        // An "&" as the last character opens nothing and is kept literally.
        if (c != u'&' || position + 1 == name.size()) {
            result.append(c);
            ++position;
            continue;
        }
        if (name[position + 1] == u'-') {
            result.append(u'&');
            position += 2;
            continue;
        }
        const qsizetype runEnd = name.indexOf(u'-', position + 1);
        if (runEnd < 0) {
            result.append(QStringView(name).sliced(position));
            break;
        }
        // Keeps both delimiters so that a failed run can be restored whole; only the digits
        // between them are decoded.
        const QStringView sequence = QStringView(name).sliced(position, runEnd + 1 - position);
        const auto decoded = decodeRun(sequence.sliced(1, sequence.size() - 2));
        result.append(decoded ? QStringView(*decoded) : sequence);
        position = runEnd + 1;
    }
    return result;
}

}  // namespace kaplo::ModifiedUTF7
