#include "MIME/PlainTextMail.h"

#include "MIME/MIMEEngine.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(PlainTextMailTest, FlowedTextIsJoinedAsItsWriterMeantIt)
{
    struct Row {
        const char* name;
        QString flowed;
        bool deleteSpace;
        QString unflowed;
    };
    const Row rows[] = {
        { "soft breaks joined, hard break kept", u"The quick brown \nfox jumps.\nNext line."_qs, false,
            u"The quick brown fox jumps.\nNext line."_qs },
        { "DelSp drops the space before each soft break", u"Donau\ndampf \nschiff"_qs, true,
            u"Donau\ndampfschiff"_qs },
        { "space-stuffing undone", u"  indented \n From the start"_qs, false,
            u" indented From the start"_qs },
        { "quotes keep their depth", u">> deep \n>> quote\n> shallow \n> quote\nreply"_qs, false,
            u">> deep quote\n> shallow quote\nreply"_qs },
        { "a soft break never joins another depth", u"> quoted soft \nnot quoted"_qs, false,
            u"> quoted soft \nnot quoted"_qs },
        { "the signature separator never flows", u"Bye\n-- \nAnn"_qs, false, u"Bye\n-- \nAnn"_qs },
        { "a blank line ends a paragraph", u"one \ntwo\n\nthree"_qs, false, u"one two\n\nthree"_qs },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(unflowText(row.flowed, row.deleteSpace), row.unflowed);
    }
}

TEST(PlainTextMailTest, AFlowedPartIsReadUnflowedAndAFixedOneAsItStands)
{
    const QByteArray body = "A long paragraph that \r\nwas wrapped by the sender.\r\n";
    const auto parsed = [&](const QByteArray& contentType) {
        return MIMEEngine::parseMessage("Content-Type: " + contentType + "\r\n\r\n" + body, QDateTime())
            .textBody.value_or(QString());
    };
    EXPECT_EQ(parsed("text/plain; charset=utf-8; format=flowed"),
        u"A long paragraph that was wrapped by the sender.\r\n"_qs);
    EXPECT_EQ(parsed("text/plain; charset=utf-8; format=flowed; delsp=yes"),
        u"A long paragraph thatwas wrapped by the sender.\r\n"_qs);
    EXPECT_EQ(
        parsed("text/plain; charset=utf-8"), u"A long paragraph that \r\nwas wrapped by the sender.\r\n"_qs);
}

TEST(PlainTextMailTest, PlainTextBecomesEscapedParagraphsQuotesAndLinks)
{
    struct Row {
        const char* name;
        QString text;
        QString html;
    };
    const QString p = QStringLiteral("<p dir=\"auto\" style=\"white-space: pre-wrap\">");
    const Row rows[] = {
        { "markup is text", u"<b>bold</b> & <script>x</script>"_qs,
            p + u"&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;x&lt;/script&gt;</p>"_qs },
        { "paragraphs at blank lines, lines kept", u"one\ntwo\n\nthree"_qs,
            p + u"one<br>two</p>"_qs + p + u"three</p>"_qs },
        { "a web address at the end of a sentence", u"See https://example.com/a?b=1&c=2."_qs,
            p + u"See <a href=\"https://example.com/a?b=1&amp;c=2\">https://example.com/a?b=1&amp;c=2</a>.</p>"_qs },
        { "www without a scheme, in brackets", u"(www.example.org)"_qs,
            p + u"(<a href=\"https://www.example.org\">www.example.org</a>)</p>"_qs },
        { "an address with brackets of its own, in brackets",
            u"(see https://en.wikipedia.org/wiki/Foo_(bar))"_qs,
            p + u"(see <a href=\"https://en.wikipedia.org/wiki/Foo_(bar)\">https://en.wikipedia.org/wiki/Foo_(bar)</a>)</p>"_qs },
        { "an address with brackets of its own", u"https://example.com/a_(b)_c[1]"_qs,
            p + u"<a href=\"https://example.com/a_(b)_c[1]\">https://example.com/a_(b)_c[1]</a></p>"_qs },
        { "a mail address", u"Write to ann.lee+news@example.co.uk, please"_qs,
            p + u"Write to <a href=\"mailto:ann.lee+news@example.co.uk\">ann.lee+news@example.co.uk</a>, please</p>"_qs },
        { "an address cannot break out of its attribute", u"http://x.example/\"onmouseover=\"y"_qs,
            p + u"<a href=\"http://x.example/\">http://x.example/</a>&quot;onmouseover=&quot;y</p>"_qs },
        { "nested quotes, both ways of writing them", u"> > deep\n>> deeper still\n> shallow\nreply"_qs,
            u"<blockquote><blockquote>"_qs + p + u"deep<br>deeper still</p></blockquote>"_qs + p
                + u"shallow</p></blockquote>"_qs + p + u"reply</p>"_qs },
        { "a right-to-left paragraph", u"שלום עולם\n\nHello"_qs,
            p + u"שלום עולם</p>"_qs + p + u"Hello</p>"_qs },
        { "an ASCII table keeps its spaces", u"| a  | bb |\n|----|----|"_qs,
            p + u"| a  | bb |<br>|----|----|</p>"_qs },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(plainTextMailHTML(row.text), row.html);
    }
    // A long run of characters that could start a mail address is read once, not once from each.
    EXPECT_TRUE(plainTextMailHTML(QString(300'000, u'a') + u" bo@example.com"_qs)
                    .endsWith(u"<a href=\"mailto:bo@example.com\">bo@example.com</a></p>"_qs));
}

}  // namespace
}  // namespace kaplo
