#include "MIME/MIMEEngine.h"

#include "MIMETestSupport.h"

#include <vector>

namespace kaplo {
namespace {

using namespace MIMEEngine;

TEST(MIMETextTest, StripsHTMLToText)
{
    const std::vector<std::pair<QString, QString>> cases = {
        { u"<p>Hello</p><p>World</p>"_qs, u"\nHello\n\nWorld\n"_qs },
        { u"<b>x</b>"_qs, u" x "_qs },
        { u"<style>p{color:red}</style>Hi"_qs, u" Hi"_qs },
        { u"<SCRIPT type=x>alert(1)</script>after"_qs, u" after"_qs },
        { u"<head><title>t</title></head><body>b</body>"_qs, u"  b "_qs },
        { u"<pre>code</pre><BR/><h2>T</h2><hr>"_qs, u"\ncode\n\n\nT\n "_qs },
        { u"a < b and c > d"_qs, u"a   d"_qs },
        { u"<>no tag<"_qs, u"<>no tag<"_qs },
        { u"<script>never closed"_qs, u" never closed"_qs },
        { u"<a <p>"_qs, u"<a \n"_qs },
    };
    testing::expectEachRow(cases, stripHTMLToText);
}

TEST(MIMETextTest, DecodesEachCharacterReferenceOnce)
{
    const std::vector<std::pair<QString, QString>> cases = {
        { u"a&amp;b &lt;tag&gt; &#169; &#x263A; &#X41;"_qs, u"a&b <tag> © ☺ A"_qs },
        // Escaped references stay escaped: each reference is replaced once.
        { u"&amp;lt; &amp;amp; &amp;#39; &amp;#169;"_qs, u"&lt; &amp; &#39; &#169;"_qs },
        { u"&nbsp;&quot;&#39;&apos;&mdash;&ndash;&hellip;"_qs, u"\u00A0\"''\u2014\u2013\u2026"_qs },
        // Every named reference, not only the common few: French, German, typography, mathematics.
        { u"Caf&eacute; cr&egrave;me br&ucirc;l&eacute;e, Stra&szlig;e &euro;5 &rarr; &forall;x"_qs,
            u"Café crème brûlée, Straße €5 → ∀x"_qs },
        { u"&#233; &#xE9; &#XE9; &#x000E9;"_qs, u"é é é é"_qs },
        // Two code points, and names that differ in letter case only.
        { u"&NotEqualTilde; &phi;&Phi; &AMP;"_qs, u"\u2242\u0338 φΦ &"_qs },
        // As browsers read text: a legacy name needs no ";", even with letters after it; any other does.
        { u"&eacute without &notit; &hellip without"_qs, u"é without ¬it; &hellip without"_qs },
        { u"&NotANamedEntity; &; &#x; & alone &&amp;"_qs, u"&NotANamedEntity; &; &#x; & alone &&"_qs },
        // Numbers: a ";" is optional; none names a surrogate, NUL or anything past Unicode; 128 to 159
        // are the Windows characters their senders meant.
        { u"&#65&#66; &#128512; &#1f;"_qs, u"AB 😀 \u0001f;"_qs },
        { u"&#0; &#xD800; &#x110000; &#99999999999999999999;"_qs, u"\uFFFD \uFFFD \uFFFD \uFFFD"_qs },
        { u"&#150; &#x80; &#x81;"_qs, u"\u2013 € \u0081"_qs },
    };
    testing::expectEachRow(cases, stripHTMLToText);
}

TEST(MIMETextTest, MakesSnippets)
{
    const QString word220 = QString(219, u'a') + u' ';
    const std::vector<std::pair<QString, QString>> cases = {
        { u"  Hello \n\n  world  "_qs, u"Hello world"_qs },
        { u""_qs, u""_qs },
        { u"a\u00A0\u00A0b\u200Bc\uFEFF d"_qs, u"a bc d"_qs },
        { QString(221, u'x'), QString(220, u'x') + u'\u2026' },
        { QString(220, u'x'), QString(220, u'x') },
        { word220 + u"next"_qs, QString(219, u'a') + u'\u2026' },
        { u"\u000B text \u0085"_qs, u"text"_qs },
    };
    testing::expectEachRow(cases, [](const QString& text) { return makeSnippet(text, 220); });
}

TEST(MIMETextTest, SnippetCountsUserPerceivedCharacters)
{
    const QString accented = u"e\u0301"_qs;  // e with a combining acute accent
    const QString family = u"👨\u200D👩\u200D👧"_qs;  // one emoji made of five code points
    EXPECT_EQ(makeSnippet(accented.repeated(220), 220), accented.repeated(220));
    EXPECT_EQ(makeSnippet(accented.repeated(221), 220), accented.repeated(220) + u'\u2026');
    EXPECT_EQ(makeSnippet(family.repeated(300), 220), family.repeated(220) + u'\u2026');
    // Plain Latin text up to the cut, and a mark joining the last letter right after it.
    EXPECT_EQ(
        makeSnippet(QString(220, u'x') + u"\u0301 more"_qs, 220), QString(220, u'x') + u"\u0301\u2026"_qs);
    // Clusters far longer than the first look-ahead window still count as one character each.
    const QString heavy = u"a"_qs + QString(40, QChar(0x0301));
    EXPECT_EQ(makeSnippet(heavy.repeated(10), 3), heavy.repeated(3) + u'\u2026');
    EXPECT_EQ(makeSnippet(u"abc"_qs, 0), u"\u2026"_qs);
}

TEST(MIMETextTest, ThousandsOfUnclosedTagsStayText)
{
    // Thousands of unclosed elements and tags: each would rescan the rest of the text if the scanner
    // forgot what it had already searched.
    const QString unclosed = u"<script"_qs.repeated(200000) + u"<p"_qs.repeated(200000);
    const QString stripped = stripHTMLToText(unclosed);
    EXPECT_EQ(stripped.size(), unclosed.size());
}

}  // namespace
}  // namespace kaplo
