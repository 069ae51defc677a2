/*
 * Checks how raw bytes become text: by charset label, through quoted-printable, and through
 * encoded words in headers, which combine a transfer encoding with a charset. The tables fix the
 * fallbacks as well as the normal results, since damaged input must keep as much readable text as
 * possible. The last test runs the charset decoder on several threads and compares the results
 * with those of a single thread.
 */
#include "MIME/MIMEEngine.h"

#include "MIMETestSupport.h"

#include <thread>
#include <vector>

namespace kaplo {
namespace {

using namespace MIMEEngine;

struct CharsetCase {
    const char* name;
    QByteArray bytes;
    QString label;
    QString expected;
};

// The label is cleaned of quotes and spaces and chooses the decoder. If the bytes are invalid
// there, the whole text is tried as UTF-8, and if that fails too, just the bad sequences are
// replaced: D6 D0 FF CE C4 in gb2312 keeps both characters around one U+FFFD.
TEST(MIMEDecodingTest, DecodesBytesByCharsetLabelWithFallbacks)
{
    // The UTF-16 rows pass a length because a QByteArray made from a plain literal ends at the
    // first zero byte. "\xC9" stands apart from "A" because A is a hexadecimal digit and would
    // join the escape.
    const std::vector<CharsetCase> cases = {
        { "utf-16-means-little-endian", QByteArray("H\0i\0", 4), u"UTF-16"_qs, u"Hi"_qs },
        { "utf-16be", QByteArray("H\0i\0", 4), u"utf-16be"_qs, QString(QChar(0x4800)) + QChar(0x6900) },
        { "quoted-label-with-spaces", "\xE9", u" \"ISO-8859-1\" "_qs, u"é"_qs },
        { "latin1-alias", "caf\xE9", u"latin1"_qs, u"café"_qs },
        { "windows-1252-quotes-and-euro", "\x93\x80\x94", u"cp1252"_qs, u"\u201C\u20AC\u201D"_qs },
        { "ascii-invalid-then-utf8-invalid-gives-replacement", "\xE9", u"us-ascii"_qs, u"\uFFFD"_qs },
        { "invalid-in-latin2-falls-back-to-utf8", "ok", u"iso-8859-2"_qs, u"ok"_qs },
        { "iso-8859-2-through-iconv", "\xB1", u"ISO-8859-2"_qs, u"ą"_qs },
        { "koi8-r-through-iconv", "\xF0\xD2\xC9", u"koi8-r"_qs, u"При"_qs },
        { "shift-jis-through-iconv", "\x82\xA0", u"shift_jis"_qs, u"あ"_qs },
        { "unknown-label-is-utf8", "caf\xC3\xA9", u"x-nonsense"_qs, u"café"_qs },
        { "empty-label-is-utf8", "caf\xC3\xA9", u""_qs, u"café"_qs },
        { "iconv-option-suffix-is-not-passed-on", "caf\xC3\xA9", u"utf-8//TRANSLIT"_qs, u"café"_qs },
        { "bytes-invalid-in-charset-read-as-utf8", "caf\xC3\xA9", u"utf-16le"_qs, u"café"_qs },
        { "rfc2231-language-suffix-is-unknown", "caf\xC3\xA9", u"utf-8*en"_qs, u"café"_qs },
        // Labels read by the decoder of the charset senders really use under them.
        { "euc-kr-reads-code-page-949", "\x8C\x63", u"euc-kr"_qs, u"똠"_qs },
        { "gb2312-reads-gbk", "\x88\xD2", u"GB2312"_qs, u"堃"_qs },
        { "shift-jis-reads-code-page-932", "\x87\x40", u"shift_jis"_qs, u"①"_qs },
        { "euc-jp-reads-vendor-rows", "\xAD\xA1", u"euc-jp"_qs, u"①"_qs },
        { "windows-1252-undefined-byte-is-its-control", "a\x81", u"windows-1252"_qs, u"a\u0081"_qs },
        // Bytes invalid in the charset and in UTF-8: only the invalid sequence is replaced.
        { "one-bad-byte-in-chinese", "\xD6\xD0\xFF\xCE\xC4", u"gb2312"_qs, u"中\uFFFD文"_qs },
        { "bad-pair-in-korean-is-one-replacement", "\xC7\xD1\xC9\xA1\xB1\xDB", u"ks_c_5601-1987"_qs,
            u"한\uFFFD글"_qs },
        { "bad-lead-before-ascii-keeps-the-ascii",
            "\xC7\xD1\xC9"
            "A",
            u"euc-kr"_qs, u"한\uFFFDA"_qs },
        { "character-cut-off-at-the-end", "\xC7\xD1\xB1", u"euc-kr"_qs, u"한\uFFFD"_qs },
        { "seven-bit-charset-is-not-read-as-utf8", "\x1B$BF|\x1B(Ba\x1B", u"iso-2022-jp"_qs,
            u"日a\uFFFD"_qs },
    };
    for (const CharsetCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeBytes(row.bytes, row.label), row.expected);
    }
}

// Soft line breaks vanish with either line ending, and broken or cut escapes stay as written.
// Spaces at the end are kept, so "x =\r\n" gives "x " with its space.
TEST(MIMEDecodingTest, DecodesQuotedPrintable)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        { "a=3Db", "a=b" },
        { "a=3db", "a=b" },
        { "a=\r\nb", "ab" },
        { "a=\nb", "ab" },
        { "a=ZZb", "a=ZZb" },
        { "a=", "a=" },
        { "a=4", "a=4" },
        { "=C3=A9t=C3=A9 ", "\xC3\xA9t\xC3\xA9 " },
        { "x =\r\n", "x " },
    };
    testing::expectEachRow(cases, decodeQuotedPrintable);
}

// White space between two adjacent encoded words is dropped, but it is kept beside ordinary text.
// A word that cannot be decoded stays as written.
TEST(MIMEDecodingTest, DecodesEncodedWords)
{
    // Joining happens on the bytes, before the charset is applied: "5pc=" is E6 97 and "pQ==" is
    // A5, together the UTF-8 form of 日. Words that differ in charset or encoding are decoded
    // separately, so each half character becomes its own U+FFFD.
    const std::vector<std::pair<QString, QString>> cases = {
        { u"=?UTF-8?Q?Caf=C3=A9?= =?UTF-8?Q?_au_lait?="_qs, u"Café au lait"_qs },
        { u"Re: =?iso-8859-1?q?J=F6rg?= says"_qs, u"Re: Jörg says"_qs },
        { u"=?utf-8?b?SGk?="_qs, u"Hi"_qs },
        { u"=?utf-8?b?S?="_qs, u"=?utf-8?b?S?="_qs },
        { u"plain text"_qs, u"plain text"_qs },
        { u"=?utf-8?q?unterminated"_qs, u"=?utf-8?q?unterminated"_qs },
        { u"=?UTF-8?B?SsO8cmdlbg==?=  \r\n =?UTF-8?B?IE3DvGxsZXI=?= x"_qs, u"Jürgen Müller x"_qs },
        { u"a =?utf-8?q?b?= c =?utf-8?q?d?="_qs, u"a b c d"_qs },
        { u"=?=?utf-8?q?x?="_qs, u"=?x"_qs },
        { u"=?windows-1252?Q?=80_5?="_qs, u"€ 5"_qs },
        { u"=?utf-8*en?Q?caf=C3=A9?="_qs, u"café"_qs },
        // A character split across adjacent words of one charset and encoding is joined.
        { u"=?UTF-8?Q?caf=C3?= =?utf-8?q?=A9?="_qs, u"café"_qs },
        { u"=?utf-8?b?5pc=?=\r\n =?UTF-8?B?pQ==?="_qs, u"日"_qs },
        { u"=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwbKEI=?="_qs, u"日本語"_qs },
        { u"=?utf-8?q?=C3?= =?iso-8859-1?q?=A9?="_qs, u"\uFFFD©"_qs },
        { u"=?utf-8?q?=C3?= =?utf-8?b?qQ==?="_qs, u"\uFFFD\uFFFD"_qs },
        { u"=?utf-8?q?=C3?= x =?utf-8?q?=A9?="_qs, u"\uFFFD x \uFFFD"_qs },
        { u"=?utf-8?b?S?= =?utf-8?q?=C3?= =?utf-8?q?=A9?="_qs, u"=?utf-8?b?S?=é"_qs },
    };
    testing::expectEachRow(cases, decodeRFC2047);
}

// Each thread keeps its own charset converters; parsing on several threads at once must give each
// the same text.
TEST(MIMEDecodingTest, DecodesCharsetsOnSeveralThreadsAtOnce)
{
    const QList<QString> labels = { u"koi8-r"_qs, u"shift_jis"_qs, u"iso-8859-2"_qs, u"cp1252"_qs };
    // These two bytes read differently under the labels, for example ¤ą in iso-8859-2 and ¤± in
    // cp1252, so a mixed-up converter shows.
    const QByteArray bytes = "\xA4\xB1";
    // Filled before the threads start and just read by them afterwards, so it needs no lock.
    QList<QString> expected;
    for (const QString& label : labels) {
        expected.append(decodeBytes(bytes, label));
    }
    std::vector<std::thread> threads;
    // Each thread writes its own element, and the vector keeps its size, so the counters need no
    // lock either.
    std::vector<int> mismatches(4, 0);
    for (size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Thread 1 goes through labels 1, 2, 3, 0 and so on. Each thread changes its
                // converter at each step while the others start from different labels.
                const qsizetype label = (qsizetype(t) + i) % labels.size();
                mismatches[t] += decodeBytes(bytes, labels[label]) != expected[label];
            }
        });
    }
    // The counters may be read only after the joins, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kaplo
