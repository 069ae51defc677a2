#include "MIME/MailtoLink.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace kaplo {
namespace {

QStringList formatted(const QList<EmailAddress>& addresses)
{
    QStringList texts;
    for (const EmailAddress& address : addresses)
        texts.append(address.formatted());
    return texts;
}

MailtoLink parse(const QString& text)
{
    return parseMailtoLink(QUrl(text, QUrl::StrictMode));
}

TEST(MailtoLinkTest, ReadsTheLinksOfTheStandardAndOfTheWild)
{
    struct Row {
        const char* name;
        QString link;
        QStringList to;
        QStringList cc;
        QStringList bcc;
        QString subject;
        QString body;
    };
    const std::vector<Row> rows = {
        { "rfc6068-plain-address", "mailto:chris@example.com", { "chris@example.com" }, {}, {}, {}, {} },
        { "rfc6068-subject", "mailto:infobot@example.com?subject=current-issue", { "infobot@example.com" },
            {}, {}, "current-issue", {} },
        { "rfc6068-body-with-line-break",
            "mailto:infobot@example.com?body=send%20current-issue%0D%0Asend%20index",
            { "infobot@example.com" }, {}, {}, {}, "send current-issue\nsend index" },
        { "rfc6068-unknown-header-ignored",
            "mailto:list@example.org?In-Reply-To=%3C3469A91.D10AF4C@example.com%3E", { "list@example.org" },
            {}, {}, {}, {} },
        { "rfc6068-cc-and-body", "mailto:joe@example.com?cc=bob@example.com&body=hello",
            { "joe@example.com" }, { "bob@example.com" }, {}, {}, "hello" },
        { "rfc6068-percent-in-address", "mailto:gorby%25kremvax@example.com", { "gorby%kremvax@example.com" },
            {}, {}, {}, {} },
        { "rfc6068-question-mark-in-address", "mailto:unlikely%3Faddress@example.com?blat=foop",
            { "unlikely?address@example.com" }, {}, {}, {}, {} },
        { "rfc6068-ampersand-in-address", "mailto:Mike%26family@example.org", { "Mike&family@example.org" },
            {}, {}, {}, {} },
        { "rfc6068-utf8-subject", "mailto:user@example.org?subject=caf%C3%A9", { "user@example.org" }, {}, {},
            QStringLiteral("café"), {} },
        { "rfc6068-encoded-word-subject",
            "mailto:user@example.org?subject=%3D%3Futf-8%3FQ%3Fcaf%3DC3%3DA9%3F%3D", { "user@example.org" },
            {}, {}, QStringLiteral("café"), {} },
        { "rfc6068-latin1-encoded-word",
            "mailto:user@example.org?subject=%3D%3Fiso-8859-1%3FQ%3Fcaf%3DE9%3F%3D", { "user@example.org" },
            {}, {}, QStringLiteral("café"), {} },
        { "rfc6068-encoded-word-lookalike-in-body",
            "mailto:user@example.org?body=%3D%3Futf-8%3FQ%3Fcaf%3DC3%3DA9%3F%3D", { "user@example.org" }, {},
            {}, {}, "=?utf-8?Q?caf=C3=A9?=" },
        { "several-recipients-in-path-and-fields",
            "mailto:a@example.com,b@example.com?to=c@example.com&cc=d@example.com,e@example.com&bcc=f@"
            "example.com"
            "&CC=g@example.com",
            { "a@example.com", "b@example.com", "c@example.com" },
            { "d@example.com", "e@example.com", "g@example.com" }, { "f@example.com" }, {}, {} },
        { "no-path-only-fields", "mailto:?to=a@example.com&subject=Hi", { "a@example.com" }, {}, {}, "Hi",
            {} },
        { "encoded-word-name-with-comma",
            "mailto:?to=%3D%3Futf-8%3FQ%3FDo%3DC3%3DA9%3D2C_Jos%3DC3%3DA9%3F%3D%20%3Cjose@example.com%3E",
            { QStringLiteral("Doé, José <jose@example.com>") }, {}, {}, {}, {} },
        { "plus-is-a-plus", "MAILTO:user+tag@example.com?subject=1+1", { "user+tag@example.com" }, {}, {},
            "1+1", {} },
        { "first-subject-and-body-win", "mailto:a@example.com?subject=one&subject=two&body=x&body=y",
            { "a@example.com" }, {}, {}, "one", "x" },
        { "escaped-delimiters-in-values", "mailto:a@example.com?subject=a%26b%3Dc&body=100%25",
            { "a@example.com" }, {}, {}, "a&b=c", "100%" },
        { "from-and-reply-to-not-taken", "mailto:a@example.com?from=boss@example.com&reply-to=x@example.com",
            { "a@example.com" }, {}, {}, {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MailtoLink link = parse(row.link);
        EXPECT_EQ(formatted(link.to), row.to);
        EXPECT_EQ(formatted(link.cc), row.cc);
        EXPECT_EQ(formatted(link.bcc), row.bcc);
        EXPECT_EQ(link.subject, row.subject);
        EXPECT_EQ(link.body, row.body);
    }
}

// A line break in a header field would let a link add headers of its own (a Bcc to a stranger).
TEST(MailtoLinkTest, RefusesWhatALinkMustNotDo)
{
    struct Row {
        const char* name;
        QString link;
        MailtoLinkError expected;
    };
    const std::vector<Row> rows = {
        { "crlf-in-subject", "mailto:a@example.com?subject=Hi%0D%0ABcc:%20evil@example.com",
            MailtoLinkError::lineBreakInHeader("subject") },
        { "crlf-in-path", "mailto:a@example.com%0D%0ABcc:evil@example.com",
            MailtoLinkError::lineBreakInHeader("to") },
        { "lf-in-cc", "mailto:a@example.com?Cc=x@example.com%0ABcc:evil@example.com",
            MailtoLinkError::lineBreakInHeader("Cc") },
        { "cr-in-bcc", "mailto:a@example.com?bcc=x@example.com%0D",
            MailtoLinkError::lineBreakInHeader("bcc") },
        { "line-break-in-encoded-word", "mailto:a@example.com?subject=%3D%3Futf-8%3FQ%3Fa%3D0D%3D0Ab%3F%3D",
            MailtoLinkError::lineBreakInHeader("subject") },
        { "overlong", "mailto:a@example.com?body=" + QString(maximumMailtoLinkBytes, u'x'),
            MailtoLinkError::tooLong() },
        { "another-scheme", "https://example.com/?to=a@example.com", MailtoLinkError::notAMailtoLink() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            static_cast<void>(parse(row.link));
            ADD_FAILURE() << "the link was taken";
        } catch (const MailtoLinkError& error) {
            EXPECT_EQ(error, row.expected);
            EXPECT_FALSE(error.userMessage().isEmpty());
        }
    }
}

}  // namespace
}  // namespace kaplo
